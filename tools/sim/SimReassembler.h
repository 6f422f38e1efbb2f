#pragma once
// Gathers request frames from whatever pieces the transport delivers (64-byte report payloads with
// zero padding, or TCP chunks) and reports each complete frame, each corrupt one, and the firmware
// enter pattern (64 bytes of the pairs 43 11), which is not a frame at all.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "tools/sim/SimFrame.h"

namespace lumora::sim {

// Longest frame accepted: a whole output block (312) with room to spare; a longer stated length
// cannot be a request of this protocol and restarts the hunt.
inline constexpr std::size_t kMaxFrameSize = 400;

enum class SimParseResult { Frame, BadCheck, BadEnd, Oversized, EnterPattern };

struct SimParsed {
  SimParseResult result = SimParseResult::Frame;
  SimFrame frame;  // header fields are set for every result but EnterPattern
};

class SimReassembler {
 public:
  std::vector<SimParsed> Feed(std::span<const std::uint8_t> bytes);
  void Reset();

 private:
  void Hunt(std::uint8_t by, std::vector<SimParsed>& out);
  void Gather(std::uint8_t by, std::vector<SimParsed>& out);
  SimFrame DecodeHeader() const;

  std::uint32_t m_nWindow = 0;  // the last four bytes seen while hunting
  std::size_t m_nEnterRun = 0;  // length of the current run of 43 11 pairs
  bool m_bSynced = false;
  std::vector<std::uint8_t> m_frame;  // the frame being gathered, from its first sync byte
  std::size_t m_nExpected = 0;        // its total length once the header is in
};

}  // namespace lumora::sim
