#include "tools/sim/ModelFactory.h"

#include <cstring>

#include "model/DeviceImage.h"
#include "model/InitData.h"

namespace lumora::sim {

void LoadModelFactoryImage(SimDevice& device) {
  InitData();
  // InitData leaves most EQ bands of the outputs to the output objects; a device has them all.
  LoadDefaultOutputBlocks();

  SimPresetImage current{};
  SimPresetImage stored{};
  SimSystemBlock system{};
  std::memcpy(current.data(), g_CurPreset.data(), current.size());
  // A slot never written holds the factory preset under a blank name, as a processor leaves it:
  // its output 1 name field is spaces, so it reads as open (a zero there would count as locked).
  std::memcpy(stored.data(), g_CurPreset.data(), stored.size());
  std::memcpy(stored.data(), g_StoredPreset[0].data(), PresetImage::kNameSize);
  std::memcpy(system.data(), g_DevSys.data(), system.size());
  const std::string strVersion = device.Version();

  device.SetFactoryImage(current, stored, system);
  device.SetCurrent(current);
  for (int p = 1; p <= kStoredPresets; ++p) device.SetStored(p, stored);
  device.SetSystem(system);
  device.SetVersion(strVersion);
}

}  // namespace lumora::sim
