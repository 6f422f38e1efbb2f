#pragma once
// Byte-level rules of the fixed-width name fields, which hold GB2312 text: a double-byte
// character must start at an even byte offset.
#include <optional>
#include <string>
#include <string_view>

// GB2312 bytes of UTF-8 text, or nothing when a character has no GB2312 form.
std::optional<std::string> Utf8ToGb2312Bytes(std::string_view utf8);
// UTF-8 of GB2312 bytes, or nothing when the bytes are not valid GB2312.
std::optional<std::string> Gb2312BytesToUtf8(std::string_view gb);

// Length of UTF-8 text in GB2312 bytes, or nothing when it cannot be stored.
std::optional<std::size_t> Gb2312ByteCount(std::string_view utf8);

// Pads GB2312 bytes with spaces so that every double-byte character starts at an even offset:
// a run of single-byte characters before a double-byte one is padded to an even length.
std::string PadDoubleByteAlign(std::string_view gb);

// True when the byte starts a double-byte character (bytes above 128 belong to one).
constexpr bool IsDoubleByteLead(unsigned char c) { return c > 128; }
