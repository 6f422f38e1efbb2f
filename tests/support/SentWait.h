// The end of what an action sent to the simulated processor, for the tests that read the frames
// it logged. The worker asks its change walk only with its queue empty, and the walk asks for
// the status only when nothing is left to send; a status request may have been asked before the
// action and still be logged after it, but the second one logged after the action was asked
// later: by then every frame the action queued or marked had reached the processor. No state is
// taken as the end because it holds: an idle log may already be idle before the action sends.
#pragma once

#include <QTest>
#include <cstddef>

#include "model/Globals.h"
#include "tools/sim/SimDevice.h"
#include "tools/sim/SimFrame.h"

namespace lumora::test {

inline constexpr int kSentWait = 30000;

// Status requests the processor logged from entry nMark on (a test's device keeps its whole log).
inline int StatusRequestsFrom(const lumora::sim::SimDevice& device, std::size_t nMark) {
  const auto log = device.Log();
  int n = 0;
  for (std::size_t i = nMark; i < log.size(); ++i) n += lumora::sim::IsStatusRequest(log[i].frame);
  return n;
}

// Waits until everything the program queued or changed before the call has reached the
// processor. A transfer in progress ends on the GUI thread, whose handler may send more (the
// input type after a preset transfer): it is waited for first. False on time-out; the program
// must be linked, or no status request comes.
inline bool WaitUntilSent(const lumora::sim::SimDevice& device) {
  if (!QTest::qWaitFor([] { return !g_bShowTransfer; }, kSentWait)) return false;
  const std::size_t nMark = device.LogCount();
  return QTest::qWaitFor([&] { return StatusRequestsFrom(device, nMark) >= 2; }, kSentWait);
}

}  // namespace lumora::test
