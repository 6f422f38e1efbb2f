// The time the firmware transfer reads and lets pass: a tick clock that can also be slept on and
// waited on. The program uses the steady clock; a test hands in a clock of its own, so the
// device's real waits cost it nothing and no step depends on how quickly the machine gets round
// to it.
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "platform/TickClock.h"

namespace lumora::link {

class LinkClock : public platform::TickClock {
 public:
  // Lets d pass.
  virtual void SleepFor(std::chrono::milliseconds d) = 0;
  // Waits on cv (whose mutex lock holds) until t or a notify.
  virtual void WaitUntil(std::unique_lock<std::mutex>& lock, std::condition_variable& cv,
                         TimePoint t) = 0;
};

class SteadyLinkClock : public LinkClock {
 public:
  TimePoint Now() const override { return std::chrono::steady_clock::now(); }
  void SleepFor(std::chrono::milliseconds d) override { std::this_thread::sleep_for(d); }
  void WaitUntil(std::unique_lock<std::mutex>& lock, std::condition_variable& cv,
                 TimePoint t) override {
    cv.wait_until(lock, t);
  }
};

// The one real clock, shared by everything that is not handed another.
inline LinkClock& SteadyClock() {
  static SteadyLinkClock clock;
  return clock;
}

}  // namespace lumora::link
