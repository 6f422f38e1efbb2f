#pragma once
// From the processor's answer to bytes on a wire: the replies to one request, the fault taken for
// it and what the device itself does afterwards become timed chunks and a link action, which the
// TCP server and the fake USB device carry out each in their own way.
#include <cstdint>
#include <optional>
#include <vector>

#include "tools/sim/SimFault.h"
#include "tools/sim/SimFrame.h"

namespace lumora::sim {

// Close, Reset: a TCP connection ends (the fake USB device ignores them, so they act as a drop).
// Unplug: the USB device disappears (a TCP connection is closed instead).
// Restart: the device restarts (into or out of its loader, after a factory reset); USB
// re-enumerates, TCP stays.
// WifiRestart: the WiFi module restarts; TCP ends, USB stays.
enum class SimLinkAction { None, Close, Reset, Unplug, Restart, WifiRestart };

struct SimOutcome {
  std::vector<SimFrame> replies;
  std::optional<SimFault> fault;
  // What the device does after answering: restart (into or out of its loader, after a factory
  // reset; USB re-enumerates), or restart its WiFi module (the TCP connection ends).
  bool bReenumerate = false;
  bool bCloseNetwork = false;
};

struct SimChunk {
  int nDelayMs = 0;  // wait before this chunk, counted from the previous one
  std::vector<std::uint8_t> bytes;
};

struct SimDelivery {
  std::vector<SimChunk> chunks;
  SimLinkAction action = SimLinkAction::None;
  int nActionDelayMs = 0;   // wait after the last chunk before the action
  int nReplugAfterMs = -1;  // Unplug, Restart: back after this long; below 0 it stays away
};

// Pause between the pieces of a split reply, so that a TCP reader gets them in separate receives.
inline constexpr int kSplitGapMs = 20;
// Pause between a reply and the device's own restart, so that the reply can be read first.
inline constexpr int kRestartGapMs = 20;

// nReenumerateMs: how long a restarting USB device stays away.
SimDelivery PlanDelivery(const SimOutcome& outcome, int nReenumerateMs);

}  // namespace lumora::sim
