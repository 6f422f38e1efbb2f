// A running flag that threads can wait on: a pause ends early when the flag drops, so stopping a
// thread never waits out its sleeps.
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>

class CRunFlag {
 public:
  explicit CRunFlag(bool bRunning = false) : m_bRunning(bRunning) {}

  bool IsRunning() const {
    std::lock_guard lock(m_mutex);
    return m_bRunning;
  }
  void Start() {
    std::lock_guard lock(m_mutex);
    m_bRunning = true;
  }
  // Drops the flag and wakes every pause.
  void Stop() {
    {
      std::lock_guard lock(m_mutex);
      m_bRunning = false;
    }
    m_cv.notify_all();
  }
  // Sleeps for the duration or until the flag drops; returns whether it still runs.
  template <class Rep, class Period>
  bool Pause(std::chrono::duration<Rep, Period> duration) {
    std::unique_lock lock(m_mutex);
    m_cv.wait_for(lock, duration, [this] { return !m_bRunning; });
    return m_bRunning;
  }

 private:
  mutable std::mutex m_mutex;
  std::condition_variable m_cv;
  bool m_bRunning;
};
