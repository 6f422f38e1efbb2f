// A little-endian byte archive in the manner of the program's binary files: storing appends to a
// buffer, loading reads a buffer it knows the length of. A read past the end fails, leaves its
// argument alone and marks the archive failed, so a short file never yields made-up values.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace lumora::platform {

class Archive {
 public:
  // Storing into pOut (appends).
  explicit Archive(std::vector<std::uint8_t>& out) : m_pOut(&out) {}
  // Loading from nSize bytes at pData; the bytes must outlive the archive.
  Archive(const std::uint8_t* pData, std::size_t nSize) : m_pIn(pData), m_nSize(nSize) {}

  bool IsStoring() const { return m_pOut != nullptr; }
  bool IsLoading() const { return m_pOut == nullptr; }
  bool Failed() const { return m_bFailed; }
  // Bytes left to load.
  std::size_t Remaining() const { return m_nSize - m_nPos; }

  void WriteInt32(std::int32_t v);
  void WriteDouble(double v);
  bool ReadInt32(std::int32_t& v);
  bool ReadDouble(double& v);
  void WriteByte(std::uint8_t v) { WriteBytes(&v, 1); }
  bool ReadByte(std::uint8_t& v) { return ReadBytes(&v, 1); }
  void WriteWord(std::uint16_t v);
  bool ReadWord(std::uint16_t& v);
  // A text of raw bytes behind its length: one byte below 255, else 255 and a 16-bit length
  // below 65535, else 255, 65535 and a 32-bit length.
  void WriteString(const std::string& s);
  bool ReadString(std::string& s);

 private:
  void WriteBytes(const std::uint8_t* p, std::size_t n);
  bool ReadBytes(std::uint8_t* p, std::size_t n);

  std::vector<std::uint8_t>* m_pOut = nullptr;
  const std::uint8_t* m_pIn = nullptr;
  std::size_t m_nSize = 0;
  std::size_t m_nPos = 0;
  bool m_bFailed = false;
};

}  // namespace lumora::platform
