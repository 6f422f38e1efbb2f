#pragma once
// Faults the simulated processor injects on demand. Each is queued with a match and a count and
// changes the next matching reply(s); the front-ends turn the outcome into bytes on their wire.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "tools/sim/SimFrame.h"

namespace lumora::sim {

enum class SimFaultKind {
  Drop,           // no reply at all (a write is still applied)
  Reject,         // reply 0x52 and leave the state alone
  BadCheck,       // the reply's check byte is wrong
  BadEnd,         // the reply's end byte is not AA
  Split,          // the reply leaves in pieces, cut at the given offsets
  Prefix,         // the given bytes (garbage, a false sync) go just before the reply
  TwoInOneChunk,  // the reply and a copy of it leave in one piece
  Slow,           // the reply leaves after nDelayMs
  EmptyData,      // a data reply without payload in place of the reply
  Oversized,      // the reply states the length nLength
  BadChannel,     // the reply carries channel byChannel
  Close,          // the connection is closed instead of the reply (TCP; USB: as Drop)
  Reset,          // the connection is reset instead of the reply (TCP; USB: as Drop)
  Unplug,         // the USB device disappears instead of the reply, back after nDelayMs (<0 never)
  Ignore,         // the request is neither applied nor answered
};

// Which requests a fault waits for; an empty field matches anything.
struct SimMatch {
  std::optional<std::uint8_t> kind;
  std::optional<std::uint8_t> type;
  std::optional<std::uint8_t> code;

  bool Matches(const SimFrame& request) const;
};

struct SimFault {
  SimFaultKind kind = SimFaultKind::Drop;
  int nCount = 1;
  SimMatch match;
  std::vector<std::size_t> offsets;  // Split
  std::vector<std::uint8_t> bytes;   // Prefix
  int nDelayMs = 0;                  // Slow, Unplug
  std::uint16_t nLength = 0;         // Oversized
  std::uint8_t byChannel = 0;        // BadChannel

  static SimFault Of(SimFaultKind kind, int nCount = 1);
  static SimFault Split(std::vector<std::size_t> offsets);
  static SimFault Garbage();
  static SimFault FalseSync();
  static SimFault Slow(int nDelayMs);
  static SimFault Oversized(std::uint16_t nLength = 1000);
  static SimFault BadChannel(std::uint8_t byChannel = 8);
  static SimFault Unplug(int nReplugAfterMs = -1);
  SimFault& When(SimMatch m) {
    match = m;
    return *this;
  }
};

}  // namespace lumora::sim
