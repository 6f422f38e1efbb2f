// Bytes as a speaker-map file. Refused: nothing changed. Read: every role, characteristic and
// slope lies in its table.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "model/DeviceImage.h"
#include "view/core/LumoraDoc.h"
#include "view/core/PresetChecks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  g_DevSys.system_spk_type = {1, 2, 3, 4, 5, 6, 7, 8};
  std::memset(g_OutMapXover, 0, sizeof g_OutMapXover);
  CLumoraDoc doc;
  const auto r = doc.ReadTableFile({data, size});
  if (!r) {
    const std::array<std::uint8_t, 8> roles = {1, 2, 3, 4, 5, 6, 7, 8};
    if (g_DevSys.system_spk_type != roles || g_OutMapXover[7].lp_freq != 0) std::abort();
    return 0;
  }
  if (!lumora::view::RolesInTable(g_DevSys.system_spk_type.data(), 8)) std::abort();
  for (const XoverRec& x : g_OutMapXover)
    if (!lumora::view::XoverInTable(x.hp_char, x.hp_slope) ||
        !lumora::view::XoverInTable(x.lp_char, x.lp_slope))
      std::abort();
  return 0;
}
