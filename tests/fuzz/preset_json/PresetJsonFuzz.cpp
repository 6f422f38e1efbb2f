// Bytes as a JSON preset file: bit 0 of the first byte picks the single or the all-presets
// reader; with bit 1 set the rest is plain JSON, scrambled here as a file holds it, so that the
// fuzzer and its dictionary of keys work on the text itself. A file is either refused with the
// image untouched, or loaded with the lock state and the marker in step.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>
#include <vector>

#include "model/DeviceImage.h"
#include "model/Globals.h"
#include "model/PresetLock.h"
#include "tests/fuzz/PresetFuzzSupport.h"
#include "view/core/JsonPresetFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Its texts are converted once; each input starts from a copy.
  static const CJsonPresetFile fresh;
  if (size < 1) return 0;
  const PresetImage& before = OpenPreset();

  g_CurPreset = before;
  g_bDataLocked = false;
  CJsonPresetFile file = fresh;
  std::vector<std::uint8_t> bytes(data + 1, data + size);
  if (data[0] & 2) CJsonPresetFile::Scramble(bytes, file.m_nBlockSize);
  const auto r = (data[0] & 1) ? file.ReadAllPresetsFile(bytes)
                               : file.ReadPresetFile(g_DevSys, g_CurPreset, bytes);
  if (!r) {
    if (std::memcmp(&g_CurPreset, &before, sizeof before) != 0 || g_bDataLocked) std::abort();
  } else if (g_bDataLocked != lumora::model::HasLockMarker(g_CurPreset)) {
    std::abort();
  }
  return 0;
}
