#include "controls/core/Gb2312Text.h"

#include <iconv.h>

#include <cerrno>

namespace {
std::optional<std::string> Convert(const char* to, const char* from, std::string_view in) {
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
  std::string out(in.size() * 2 + 8, '\0');
  char* src = const_cast<char*>(in.data());
  std::size_t srcLeft = in.size();
  char* dst = out.data();
  std::size_t dstLeft = out.size();
  const std::size_t rc = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
  iconv_close(cd);
  // Any unconvertible or truncated sequence refuses the whole text rather than dropping a part.
  if (rc == static_cast<std::size_t>(-1) || srcLeft != 0) return std::nullopt;
  out.resize(out.size() - dstLeft);
  return out;
}
}  // namespace

std::optional<std::string> Utf8ToGb2312Bytes(std::string_view utf8) {
  return Convert("GB2312", "UTF-8", utf8);
}

std::optional<std::string> Gb2312BytesToUtf8(std::string_view gb) {
  return Convert("UTF-8", "GB2312", gb);
}

std::optional<std::size_t> Gb2312ByteCount(std::string_view utf8) {
  const auto gb = Utf8ToGb2312Bytes(utf8);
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
