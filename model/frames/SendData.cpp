/*
 * Holds one queued frame's bytes and its send cursor. SetBuffer resets the cursor, and TakeBytes
 * hands the frame out in slices as large as the writer's space. The done checks wait for the
 * cursor only while no link type is set.
 */
#include "model/frames/SendData.h"

#include <algorithm>

#include "model/Globals.h"

void CSendData::SetBuffer(std::vector<std::uint8_t> data) {
  m_pData = std::move(data);
  m_nSize = static_cast<int>(m_pData.size());
  m_nSent = 0;
}

bool CSendData::IsLastReadDone() const {
  if (g_nLinkType != 0) return m_bLastOfRead;
  return m_bLastOfRead && m_nSent == m_nSize;
}

bool CSendData::IsLastWriteDone() const {
  if (g_nLinkType != 0) return m_bLastOfWrite;
  return m_bLastOfWrite && m_nSent >= m_nSize;
}

std::size_t CSendData::TakeBytes(std::span<std::uint8_t> dest) {
  // Example: a 60-byte frame with 40 bytes sent and a 64-byte dest copies 20 bytes and leaves the
  // cursor at 60.
  const std::size_t left = static_cast<std::size_t>(m_nSize - m_nSent);
  const std::size_t n = std::min(left, dest.size());
  std::copy_n(m_pData.begin() + m_nSent, n, dest.begin());
  m_nSent += static_cast<int>(n);
  return n;
}
