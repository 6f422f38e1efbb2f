// Bytes that arrive from a device or a file: eight speaker-role bytes, then a text field. Roles
// go through the steps the view applies after a device read; the text is decoded for display.
// Neither may read or write out of bounds, and the decoded text must be valid UTF-8.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "model/Conversions.h"
#include "model/SpeakerGroups.h"
#include "model/SpeakerRoles.h"
#include "platform/DeviceText.h"

namespace {

bool IsUtf8(std::string_view s) {
  for (std::size_t i = 0; i < s.size();) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    const std::size_t n = c < 0x80         ? 1
                          : (c >> 5) == 6  ? 2
                          : (c >> 4) == 14 ? 3
                          : (c >> 3) == 30 ? 4
                                           : 0;
    if (n == 0 || i + n > s.size()) return false;
    for (std::size_t k = 1; k < n; ++k)
      if ((static_cast<unsigned char>(s[i + k]) >> 6) != 2) return false;
    i += n;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 8) return 0;
  ResetRoleStates();
  for (int k = 0; k < 8; ++k) g_byRoleState[kRoleOfOutput + k] = data[k];
  RemoveDuplicateRoles();
  RecalcRoleStates();
  g_SpeakerGroups.Resolve(nullptr);
  BuildLinkPairs();
  BuildOrderedLinkPairs();
  for (int k = 0; k < 8; ++k) {
    ReleaseRole(data[k], k);
    TakeRole(data[k], k);
  }

  const std::string_view text(reinterpret_cast<const char*>(data + 8), size - 8);
  if (!IsUtf8(lumora::platform::DeviceTextToUtf8(text))) std::abort();
  const std::string field =
      BytesToString(data + 8, static_cast<int>(std::min<std::size_t>(size - 8, 16)));
  if (field.size() > 15) std::abort();
  return 0;
}
