#pragma once
// Byte-level rules of the fixed-width name fields, which hold GB2312 text: a double-byte
// character must start at an even byte offset. Conversion itself is the platform's device text.
#include <optional>
#include <string>
#include <string_view>

// Length of UTF-8 text in GB2312 bytes, or nothing when it cannot be stored.
std::optional<std::size_t> Gb2312ByteCount(std::string_view utf8);

// Pads GB2312 bytes with spaces so that every double-byte character starts at an even offset:
// a run of single-byte characters before a double-byte one is padded to an even length.
std::string PadDoubleByteAlign(std::string_view gb);

// The same on UTF-8 text; nothing when the text cannot be stored in GB2312.
std::optional<std::string> PadDoubleByteAlignUtf8(std::string_view utf8);

// True when the byte belongs to a double-byte character (bytes above 128 do).
constexpr bool IsDoubleByteLead(unsigned char c) { return c > 128; }
