// The time a widget's own timer measures against. The program reads the steady clock; a test
// hands in a clock it moves itself, so what a widget does in a burst of events never depends on
// how quickly a busy machine gets round to the next timer tick.
#pragma once

#include <chrono>

namespace lumora::platform {

class TickClock {
 public:
  using TimePoint = std::chrono::steady_clock::time_point;
  virtual ~TickClock() = default;
  virtual TimePoint Now() const = 0;
};

class SteadyTickClock : public TickClock {
 public:
  TimePoint Now() const override { return std::chrono::steady_clock::now(); }
};

// The one real clock, shared by everything that is not handed another.
inline const TickClock& SteadyClock() {
  static const SteadyTickClock clock;
  return clock;
}

}  // namespace lumora::platform
