// Bytes as an older binary all-presets file. Refused: nothing changed. Read: the lock follows
// the marker and the older-file flag is not left set.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "model/DeviceImage.h"
#include "model/Globals.h"
#include "model/PresetLock.h"
#include "tests/fuzz/PresetFuzzSupport.h"
#include "view/core/LumoraDoc.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const PresetImage& before = OpenPreset();

  g_CurPreset = before;
  g_bDataLocked = false;
  CLumoraDoc doc;
  const auto r = doc.ReadAllPresets({data, size});
  if (g_bOldAllPresets) std::abort();
  if (!r && (std::memcmp(&g_CurPreset, &before, sizeof before) != 0 || g_bDataLocked)) std::abort();
  if (r && g_bDataLocked != lumora::model::HasLockMarker(g_CurPreset)) std::abort();
  return 0;
}
