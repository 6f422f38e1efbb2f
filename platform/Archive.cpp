/*
 * Implements the archive's reads and writes as little-endian bytes, built by shifting so the
 * layout never depends on the host's byte order. Every typed write goes through WriteBytes, which
 * appends only when storing. Every typed read goes through ReadBytes, which refuses when too few
 * bytes remain and keeps the failure for later reads.
 */
#include "platform/Archive.h"

#include <bit>
#include <cstring>

namespace lumora::platform {

namespace {
template <typename U>
void ToLittle(U v, std::uint8_t* p) {
  // The lowest byte comes first: 0x01020304 is written as 04 03 02 01.
  for (std::size_t i = 0; i < sizeof(U); ++i) p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}
template <typename U>
U FromLittle(const std::uint8_t* p) {
  U v = 0;
  for (std::size_t i = 0; i < sizeof(U); ++i) v |= static_cast<U>(p[i]) << (8 * i);
  return v;
}
}  // namespace

void Archive::WriteBytes(const std::uint8_t* p, std::size_t n) {
  if (m_pOut) m_pOut->insert(m_pOut->end(), p, p + n);
}

bool Archive::ReadBytes(std::uint8_t* p, std::size_t n) {
  // Once failed, every later read fails too. A storing archive also refuses to read.
  if (m_pOut || m_bFailed || Remaining() < n) {
    m_bFailed = true;
    return false;
  }
  std::memcpy(p, m_pIn + m_nPos, n);
  m_nPos += n;
  return true;
}

void Archive::WriteInt32(std::int32_t v) {
  std::uint8_t b[4];
  ToLittle(static_cast<std::uint32_t>(v), b);
  WriteBytes(b, 4);
}

void Archive::WriteDouble(double v) {
  std::uint8_t b[8];
  // A double travels as its raw 64-bit pattern, so the value comes back bit for bit.
  ToLittle(std::bit_cast<std::uint64_t>(v), b);
  WriteBytes(b, 8);
}

bool Archive::ReadInt32(std::int32_t& v) {
  std::uint8_t b[4];
  if (!ReadBytes(b, 4)) return false;
  v = static_cast<std::int32_t>(FromLittle<std::uint32_t>(b));
  return true;
}

bool Archive::ReadDouble(double& v) {
  std::uint8_t b[8];
  if (!ReadBytes(b, 8)) return false;
  v = std::bit_cast<double>(FromLittle<std::uint64_t>(b));
  return true;
}

void Archive::WriteWord(std::uint16_t v) {
  std::uint8_t b[2];
  ToLittle(v, b);
  WriteBytes(b, 2);
}

bool Archive::ReadWord(std::uint16_t& v) {
  std::uint8_t b[2];
  if (!ReadBytes(b, 2)) return false;
  v = FromLittle<std::uint16_t>(b);
  return true;
}

void Archive::WriteString(const std::string& s) {
  const std::size_t n = s.size();
  // 255 itself is the escape byte, so a text of exactly 255 bytes needs the word: FF FF 00. A text
  // of 300 bytes gives FF 2C 01.
  if (n < 0xFF) {
    WriteByte(static_cast<std::uint8_t>(n));
  } else {
    WriteByte(0xFF);
    if (n < 0xFFFF) {
      WriteWord(static_cast<std::uint16_t>(n));
    } else {
      WriteWord(0xFFFF);
      WriteInt32(static_cast<std::int32_t>(n));
    }
  }
  WriteBytes(reinterpret_cast<const std::uint8_t*>(s.data()), n);
}

bool Archive::ReadString(std::string& s) {
  std::uint8_t b = 0;
  if (!ReadByte(b)) return false;
  std::size_t n = b;
  if (b == 0xFF) {
    std::uint16_t w = 0;
    if (!ReadWord(w)) return false;
    n = w;
    if (w == 0xFFFF) {
      std::int32_t d = 0;
      if (!ReadInt32(d)) return false;
      n = static_cast<std::uint32_t>(d);
    }
  }
  // The length is checked against the bytes left before anything is copied. An oversized length
  // fails and leaves s as it was.
  if (Remaining() < n) {
    m_bFailed = true;
    return false;
  }
  s.assign(reinterpret_cast<const char*>(m_pIn + m_nPos), n);
  m_nPos += n;
  return true;
}

}  // namespace lumora::platform
