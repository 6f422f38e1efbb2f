/*
 * Turns a simulated outcome into a delivery plan: a link action with its timing, plus byte chunks
 * with their delays. Replies are encoded, optionally patched by a fault, and concatenated. The
 * whole stream may then be prefixed, doubled, split or delayed.
 */
#include "tools/sim/SimDelivery.h"

#include <algorithm>

namespace lumora::sim {
namespace {

// Patch edits fixed byte positions. BadCheck flips the second-to-last byte, and BadEnd replaces
// the last. Oversized writes the length little-endian at 12–13, so 0x1234 becomes 0x34 then 0x12.
// The length and channel edits call RefreshCheck, so only the intended fault shows.
void Patch(std::vector<std::uint8_t>& wire, const SimFault& fault) {
  switch (fault.kind) {
    case SimFaultKind::BadCheck:
      wire[wire.size() - 2] ^= 0xFF;
      break;
    case SimFaultKind::BadEnd:
      wire.back() = 0x55;
      break;
    case SimFaultKind::Oversized:
      wire[12] = static_cast<std::uint8_t>(fault.nLength & 0xFF);
      wire[13] = static_cast<std::uint8_t>(fault.nLength >> 8);
      RefreshCheck(wire);
      break;
    case SimFaultKind::BadChannel:
      wire[8] = fault.byChannel;
      RefreshCheck(wire);
      break;
    default:
      break;
  }
}

std::vector<SimChunk> Cut(const std::vector<std::uint8_t>& bytes,
                          std::vector<std::size_t> offsets) {
  // Offsets at or before the previous cut, or at or past the end, are skipped; so 10 bytes with
  // {7, 3, 3} give chunks [0,3), [3,7), [7,10).
  std::sort(offsets.begin(), offsets.end());
  std::vector<SimChunk> chunks;
  std::size_t nFrom = 0;
  for (std::size_t at : offsets) {
    if (at <= nFrom || at >= bytes.size()) continue;
    // Only the first chunk goes out at once; each later one waits kSplitGapMs.
    chunks.push_back(
        {chunks.empty() ? 0 : kSplitGapMs, {bytes.begin() + nFrom, bytes.begin() + at}});
    nFrom = at;
  }
  chunks.push_back({chunks.empty() ? 0 : kSplitGapMs, {bytes.begin() + nFrom, bytes.end()}});
  return chunks;
}

}  // namespace

SimDelivery PlanDelivery(const SimOutcome& outcome, int nReenumerateMs) {
  SimDelivery d;
  // Re-enumeration takes precedence over closing the network.
  if (outcome.bReenumerate) {
    d.action = SimLinkAction::Restart;
    d.nActionDelayMs = kRestartGapMs;
    d.nReplugAfterMs = nReenumerateMs;
  } else if (outcome.bCloseNetwork) {
    d.action = SimLinkAction::WifiRestart;
  }

  const SimFault* pFault = outcome.fault ? &*outcome.fault : nullptr;
  auto is = [pFault](SimFaultKind k) { return pFault && pFault->kind == k; };
  // A dropped reply keeps the link action but sends no bytes.
  if (is(SimFaultKind::Drop)) return d;
  if (is(SimFaultKind::Close) || is(SimFaultKind::Reset) || is(SimFaultKind::Unplug)) {
    // These faults replace any action set above, with no delay, and replug after the fault's
    // delay.
    d.action = is(SimFaultKind::Close)   ? SimLinkAction::Close
               : is(SimFaultKind::Reset) ? SimLinkAction::Reset
                                         : SimLinkAction::Unplug;
    d.nActionDelayMs = 0;
    d.nReplugAfterMs = pFault->nDelayMs;
    return d;
  }

  std::vector<std::uint8_t> bytes;
  for (const SimFrame& reply : outcome.replies) {
    std::vector<std::uint8_t> wire = EncodeFrame(reply);
    if (pFault) Patch(wire, *pFault);
    bytes.insert(bytes.end(), wire.begin(), wire.end());
  }
  // With no replies, the plan carries only its link action.
  if (bytes.empty()) return d;

  if (is(SimFaultKind::Prefix))
    bytes.insert(bytes.begin(), pFault->bytes.begin(), pFault->bytes.end());
  // Doubling happens after the prefix, so the prefix appears twice.
  if (is(SimFaultKind::TwoInOneChunk)) {
    const std::vector<std::uint8_t> once = bytes;
    bytes.insert(bytes.end(), once.begin(), once.end());
  }
  if (is(SimFaultKind::Split))
    d.chunks = Cut(bytes, pFault->offsets);
  else
    d.chunks.push_back({0, std::move(bytes)});
  // The byte stream is non-empty here, so a first chunk exists, and only it is delayed.
  if (is(SimFaultKind::Slow)) d.chunks.front().nDelayMs = pFault->nDelayMs;
  return d;
}

}  // namespace lumora::sim
