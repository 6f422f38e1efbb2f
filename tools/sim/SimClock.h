#pragma once
// A clock the test moves: sleeping and waiting move it on at once, so the simulated processor's
// restarts and the transfer's waits happen in the same order however loaded the machine is. For
// tests that drive every step on one thread.
#include <atomic>
#include <functional>

#include "link/LinkClock.h"

namespace lumora::sim {

class SimClock : public link::LinkClock {
 public:
  TimePoint Now() const override { return m_now.load(); }
  void SleepFor(std::chrono::milliseconds d) override { MoveTo(m_now.load() + d); }
  // Nobody else can notify on the one thread this clock serves: the wait ends at t.
  void WaitUntil(std::unique_lock<std::mutex>&, std::condition_variable&, TimePoint t) override {
    MoveTo(t);
  }
  // Runs after each move, on the moving thread: lets a test act at a point of simulated time.
  void OnMove(std::function<void()> f) { m_onMove = std::move(f); }

 private:
  // Never backwards, even when another thread only reads the time meanwhile.
  void MoveTo(TimePoint t) {
    TimePoint now = m_now.load();
    while (now < t && !m_now.compare_exchange_weak(now, t)) {
    }
    if (m_onMove) m_onMove();
  }

  // Starts well away from zero so that "now minus a wait" never underflows.
  std::atomic<TimePoint> m_now{TimePoint{} + std::chrono::hours(1)};
  std::function<void()> m_onMove;
};

}  // namespace lumora::sim
