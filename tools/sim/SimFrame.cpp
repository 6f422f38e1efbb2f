/*
 * Encodes a SimFrame into wire bytes: sync and start bytes, the eight header fields, a
 * little-endian payload length, the payload, an XOR check and the end byte. RefreshCheck
 * recomputes the check, so a caller that patches header bytes can keep the check valid.
 */
#include "tools/sim/SimFrame.h"

#include <algorithm>

namespace lumora::sim {

std::uint8_t XorBytes(std::span<const std::uint8_t> bytes) {
  std::uint8_t x = 0;
  for (std::uint8_t b : bytes) x ^= b;
  return x;
}

std::vector<std::uint8_t> EncodeFrame(const SimFrame& frame) {
  const std::size_t n = frame.payload.size();
  std::vector<std::uint8_t> wire(n + kFrameOverhead, 0);
  wire[0] = wire[1] = wire[2] = kSync;
  wire[3] = kStart;
  wire[4] = frame.byKind;
  wire[5] = frame.byDevice;
  wire[6] = frame.byPreset;
  wire[7] = frame.byType;
  wire[8] = frame.byCode;
  wire[9] = frame.byItem;
  wire[10] = frame.byLink;
  wire[11] = frame.byReserved;
  // An 8-byte payload gives length bytes 08 00 and a 24-byte frame.
  wire[12] = static_cast<std::uint8_t>(n & 0xFF);
  wire[13] = static_cast<std::uint8_t>((n >> 8) & 0xFF);
  std::copy(frame.payload.begin(), frame.payload.end(), wire.begin() + kHeaderSize);
  wire.back() = kEnd;
  RefreshCheck(wire);
  return wire;
}

void RefreshCheck(std::vector<std::uint8_t>& wire) {
  // A buffer shorter than the overhead has no place for a check byte and is left alone.
  if (wire.size() < kFrameOverhead) return;
  const std::size_t nCheck = wire.size() - 2;
  // The check sits two bytes from the end and covers byte 4 up to the byte before it, so a 16-byte
  // frame uses bytes 4..13.
  wire[nCheck] = XorBytes(std::span(wire).subspan(4, nCheck - 4));
}

}  // namespace lumora::sim
