// Device text: fixed-width fields of the device image and of preset files hold raw bytes in the
// processor's code page (GB2312). These two helpers are the only place where such bytes meet
// UTF-8, the encoding the rest of the program shows and edits.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace lumora::platform {

// Decodes device bytes for display. Reads as GB18030, a superset of GB2312, so text written by
// newer firmware still shows; a byte sequence that is not valid there becomes U+FFFD and decoding
// goes on with the next byte.
std::string DeviceTextToUtf8(std::string_view bytes);

// Encodes UTF-8 text in the device's code page. Returns nothing when the input is not valid UTF-8
// or holds a character that GB2312 cannot carry: such text must not reach the device garbled.
std::optional<std::string> Utf8ToDeviceText(std::string_view utf8);

// Encodes UTF-8 text a user named something by (a file title, a preset name) character by
// character: one that GB2312 cannot carry, or a broken sequence, becomes "?", as the system's own
// conversion to a code page does, and the rest of the text stays.
std::string Utf8ToDeviceTextMarked(std::string_view utf8);

}  // namespace lumora::platform
