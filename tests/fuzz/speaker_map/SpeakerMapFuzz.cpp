// Bytes as a speaker-map file. Refused (a wrong layout or a value out of range): nothing changed.
// Read: the map written again reads back to the same roles and crossovers.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "model/DeviceImage.h"
#include "view/core/LumoraDoc.h"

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
  const auto roles = g_DevSys.system_spk_type;
  XoverRec xovers[8];
  std::memcpy(xovers, g_OutMapXover, sizeof xovers);
  if (!doc.ReadTableFile(doc.BuildTableFile())) std::abort();
  if (g_DevSys.system_spk_type != roles || std::memcmp(xovers, g_OutMapXover, sizeof xovers) != 0)
    std::abort();
  return 0;
}
