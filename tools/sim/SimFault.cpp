#include "tools/sim/SimFault.h"

namespace lumora::sim {

bool SimMatch::Matches(const SimFrame& request) const {
  return (!kind || *kind == request.byKind) && (!type || *type == request.byType) &&
         (!code || *code == request.byCode);
}

SimFault SimFault::Of(SimFaultKind kind, int nCount) {
  SimFault f;
  f.kind = kind;
  f.nCount = nCount;
  return f;
}

SimFault SimFault::Split(std::vector<std::size_t> offsets) {
  SimFault f = Of(SimFaultKind::Split);
  f.offsets = std::move(offsets);
  return f;
}

SimFault SimFault::Garbage() {
  SimFault f = Of(SimFaultKind::Prefix);
  f.bytes = {0x00, 0x13, 0xAA, 0x7D, 0x51, 0xEE, 0x00};
  return f;
}

SimFault SimFault::FalseSync() {
  // Two sync bytes and a start byte, then four and a start byte: neither starts a frame, and a
  // reader that takes one for a start swallows the real reply.
  SimFault f = Of(SimFaultKind::Prefix);
  f.bytes = {kSync, kSync, kStart, kKindAck, kSync, kSync, kSync, kSync, kStart};
  return f;
}

SimFault SimFault::Slow(int nDelayMs) {
  SimFault f = Of(SimFaultKind::Slow);
  f.nDelayMs = nDelayMs;
  return f;
}

SimFault SimFault::Oversized(std::uint16_t nLength) {
  SimFault f = Of(SimFaultKind::Oversized);
  f.nLength = nLength;
  return f;
}

SimFault SimFault::BadChannel(std::uint8_t byChannel) {
  SimFault f = Of(SimFaultKind::BadChannel);
  f.byChannel = byChannel;
  return f;
}

SimFault SimFault::Unplug(int nReplugAfterMs) {
  SimFault f = Of(SimFaultKind::Unplug);
  f.nDelayMs = nReplugAfterMs;
  return f;
}

}  // namespace lumora::sim
