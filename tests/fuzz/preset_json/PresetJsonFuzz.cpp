// Bytes as a JSON preset file: the first byte picks the single or the all-presets reader. A file
// is either refused with the image untouched, or loaded with the lock state and the marker in step.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>

#include "model/DeviceImage.h"
#include "model/Globals.h"
#include "model/PresetLock.h"
#include "tests/fuzz/PresetFuzzSupport.h"
#include "view/core/JsonPresetFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const PresetImage& before = OpenPreset();

  g_CurPreset = before;
  g_bDataLocked = false;
  CJsonPresetFile file;
  const std::span<const std::uint8_t> bytes(data + 1, size - 1);
  const auto r = (data[0] & 1) ? file.ReadAllPresetsFile(bytes)
                               : file.ReadPresetFile(g_DevSys, g_CurPreset, bytes);
  if (!r) {
    if (std::memcmp(&g_CurPreset, &before, sizeof before) != 0 || g_bDataLocked) std::abort();
  } else if (g_bDataLocked != lumora::model::HasLockMarker(g_CurPreset)) {
    std::abort();
  }
  return 0;
}
