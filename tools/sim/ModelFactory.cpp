#include "tools/sim/ModelFactory.h"

#include <cstring>

#include "model/DeviceImage.h"
#include "model/FactoryPreset.h"
#include "model/InitData.h"

namespace lumora::sim {

void LoadModelFactoryImage(SimDevice& device) {
  InitData();
  lumora::model::LoadFactoryPresets();

  SimPresetImage current{};
  SimSystemBlock system{};
  std::memcpy(current.data(), g_CurPreset.data(), current.size());
  std::memcpy(system.data(), g_DevSys.data(), system.size());
  // A slot never written holds the factory preset under a blank name, as a processor leaves it:
  // its output 1 name field is spaces, so it reads as open (a zero there would count as locked).
  SimPresetImage stored{};
  std::memcpy(stored.data(), g_StoredPreset[0].data(), stored.size());
  const std::string strVersion = device.Version();

  device.SetFactoryImage(current, stored, system);
  device.SetCurrent(current);
  for (int p = 1; p <= kStoredPresets; ++p) device.SetStored(p, stored);
  device.SetSystem(system);
  device.SetVersion(strVersion);
}

}  // namespace lumora::sim
