#include "platform/DeviceText.h"

#include <iconv.h>

#include <cerrno>

namespace lumora::platform {
namespace {

// One conversion descriptor per call: iconv_t keeps shift state and must not be shared between
// threads, and these conversions are rare and short.
class Converter {
 public:
  Converter(const char* to, const char* from) : m_cd(iconv_open(to, from)) {}
  ~Converter() {
    if (Valid()) iconv_close(m_cd);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;
  bool Valid() const { return m_cd != reinterpret_cast<iconv_t>(-1); }

  // Converts as much as it can. On an invalid or incomplete sequence it stops and reports how
  // many input bytes were used, so the caller may skip or refuse.
  struct Result {
    std::string out;
    size_t used = 0;
    bool complete = false;
  };
  Result Run(std::string_view in) {
    Result r;
    char* src = const_cast<char*>(in.data());
    size_t srcLeft = in.size();
    // A small fixed chunk, so that skipping bad bytes one by one stays linear in the input.
    char buf[256];
    while (true) {
      char* dst = buf;
      size_t dstLeft = sizeof buf;
      const size_t rc = iconv(m_cd, &src, &srcLeft, &dst, &dstLeft);
      r.out.append(buf, sizeof buf - dstLeft);
      if (rc != static_cast<size_t>(-1)) {
        r.complete = true;
        break;
      }
      if (errno != E2BIG) break;
    }
    r.used = in.size() - srcLeft;
    iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
    return r;
  }

 private:
  iconv_t m_cd;
};

// The bytes of a UTF-8 character that starts with this byte; 1 for a byte that cannot start one.
std::size_t Utf8Length(unsigned char lead) {
  if (lead >= 0xF8 || lead < 0xC0) return 1;
  if (lead >= 0xF0) return 4;
  return lead >= 0xE0 ? 3 : 2;
}

}  // namespace

std::string DeviceTextToUtf8(std::string_view bytes) {
  Converter conv("UTF-8", "GB18030");
  if (!conv.Valid()) return {};
  std::string out;
  while (!bytes.empty()) {
    Converter::Result r = conv.Run(bytes);
    out += r.out;
    if (r.complete) break;
    out += "\xEF\xBF\xBD";
    bytes.remove_prefix(r.used + 1);
  }
  return out;
}

std::optional<std::string> Utf8ToDeviceText(std::string_view utf8) {
  Converter conv("GB2312", "UTF-8");
  if (!conv.Valid()) return std::nullopt;
  Converter::Result r = conv.Run(utf8);
  if (!r.complete) return std::nullopt;
  return std::move(r.out);
}

std::string Utf8ToDeviceTextMarked(std::string_view utf8) {
  std::string out;
  while (!utf8.empty()) {
    // One character: its lead byte and the continuation bytes that follow, as many as the lead
    // asks for; a stray byte goes alone.
    const std::size_t nWant = Utf8Length(static_cast<unsigned char>(utf8.front()));
    std::size_t n = 1;
    while (n < nWant && n < utf8.size() && (static_cast<unsigned char>(utf8[n]) & 0xC0) == 0x80)
      ++n;
    const std::string_view ch = utf8.substr(0, n);
    out += Utf8ToDeviceText(ch).value_or(std::string("?"));
    utf8.remove_prefix(ch.size());
  }
  return out;
}

}  // namespace lumora::platform
