/*
 * Converts UTF-8 to GB2312 through the platform's device text in order to count bytes or to pad
 * single-byte runs; text that does not convert gives nothing.
 */
#include "controls/core/Gb2312Text.h"

#include "platform/DeviceText.h"

using lumora::platform::DeviceTextToUtf8;
using lumora::platform::Utf8ToDeviceText;

std::optional<std::size_t> Gb2312ByteCount(std::string_view utf8) {
  const auto gb = Utf8ToDeviceText(utf8);
  if (!gb) return std::nullopt;
  return gb->size();
}

std::string PadDoubleByteAlign(std::string_view gb) {
  std::string out;
  out.reserve(gb.size() + gb.size() / 2);
  int nSingle = 0;
  for (const char ch : gb) {
    const auto c = static_cast<unsigned char>(ch);
    if (!IsDoubleByteLead(c)) {
      ++nSingle;
    } else if (nSingle % 2 == 1) {
      out.push_back(' ');
      nSingle = 0;
    }
    out.push_back(ch);
  }
  return out;
}

std::optional<std::string> PadDoubleByteAlignUtf8(std::string_view utf8) {
  const auto gb = Utf8ToDeviceText(utf8);
  if (!gb) return std::nullopt;
  return DeviceTextToUtf8(PadDoubleByteAlign(*gb));
}
