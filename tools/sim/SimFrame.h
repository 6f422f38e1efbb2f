#pragma once
// The simulated processor's own frame codec, written from the wire table so that a mistake in the
// program's builders cannot hide behind a shared helper.
//   0..2 sync 7D 7D 7D | 3 start EE | 4 kind | 5 device id | 6 preset | 7 block type
//   8 channel or system item | 9 item | 10 link flag | 11 reserved | 12..13 payload length (LE)
//   14.. payload | check = XOR of bytes 4 .. 13+N | end AA
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace lumora::sim {

inline constexpr std::uint8_t kSync = 0x7D;
inline constexpr std::uint8_t kStart = 0xEE;
inline constexpr std::uint8_t kEnd = 0xAA;
inline constexpr std::size_t kHeaderSize = 14;
inline constexpr std::size_t kFrameOverhead = 16;  // header, check byte and end byte

// Kind byte.
inline constexpr std::uint8_t kKindWrite = 0xA1;
inline constexpr std::uint8_t kKindRequest = 0xA2;
inline constexpr std::uint8_t kKindAck = 0x51;
inline constexpr std::uint8_t kKindReject = 0x52;
inline constexpr std::uint8_t kKindData = 0x53;

// Block types.
inline constexpr std::uint8_t kTypeMic = 1;
inline constexpr std::uint8_t kTypeEffect = 2;
inline constexpr std::uint8_t kTypeMusic = 3;
inline constexpr std::uint8_t kTypeOutput = 4;
inline constexpr std::uint8_t kTypeSystem = 9;

// Item byte of a block request that reads a stored preset into its own slot.
inline constexpr std::uint8_t kItemStored = 0x77;

struct SimFrame {
  std::uint8_t byKind = 0;
  std::uint8_t byDevice = 1;
  std::uint8_t byPreset = 0;
  std::uint8_t byType = 0;
  std::uint8_t byCode = 0;  // channel, or system item
  std::uint8_t byItem = 0;
  std::uint8_t byLink = 0;
  std::uint8_t byReserved = 0;
  std::vector<std::uint8_t> payload;

  bool operator==(const SimFrame&) const = default;
};

// The status request the program sends whenever its queue is empty and nothing is left to send
// (one logged after an action may have been asked before it: tests/support/SentWait.h).
inline bool IsStatusRequest(const SimFrame& f) {
  return f.byKind == kKindRequest && f.byType == kTypeSystem && f.byCode == 3;
}

// XOR of the given bytes, starting from 0.
std::uint8_t XorBytes(std::span<const std::uint8_t> bytes);

// The complete wire bytes of a frame: N + 16 bytes.
std::vector<std::uint8_t> EncodeFrame(const SimFrame& frame);

// Recomputes the check byte of encoded wire bytes after a header field was patched.
void RefreshCheck(std::vector<std::uint8_t>& wire);

}  // namespace lumora::sim
