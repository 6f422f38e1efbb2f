// Bounds-checked little-endian reading of bytes that came from outside (a file, a device). Every
// read says whether the bytes were there; a read past the end takes nothing and leaves the
// reader failed, so a caller can read a whole layout and test once at the end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>

namespace lumora::platform {

class ByteReader {
 public:
  explicit ByteReader(std::span<const std::uint8_t> bytes) : m_bytes(bytes) {}

  std::size_t Remaining() const { return m_bFailed ? 0 : m_bytes.size() - m_nPos; }
  bool Failed() const { return m_bFailed; }

  bool Read(void* pOut, std::size_t n) {
    if (n > Remaining()) {
      m_bFailed = true;
      return false;
    }
    if (n > 0) std::memcpy(pOut, m_bytes.data() + m_nPos, n);
    m_nPos += n;
    return true;
  }
  bool U8(std::uint8_t& v) { return Read(&v, 1); }
  bool U16(std::uint16_t& v) {
    std::uint8_t b[2];
    if (!Read(b, 2)) return false;
    v = static_cast<std::uint16_t>(b[0] | (b[1] << 8));
    return true;
  }
  bool U32(std::uint32_t& v) {
    std::uint8_t b[4];
    if (!Read(b, 4)) return false;
    v = std::uint32_t{b[0]} | (std::uint32_t{b[1]} << 8) | (std::uint32_t{b[2]} << 16) |
        (std::uint32_t{b[3]} << 24);
    return true;
  }

 private:
  std::span<const std::uint8_t> m_bytes;
  std::size_t m_nPos = 0;
  bool m_bFailed = false;
};

}  // namespace lumora::platform
