// The thread that runs the reachability check: while its timer runs it calls CheckLink of its
// owner every period, one check at a time; a check that takes longer just delays the next.
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "link/RunFlag.h"

class CNet_Socket;

class CPing_Net_Thread {
 public:
  explicit CPing_Net_Thread(CNet_Socket& owner);
  // Stops the timer and ends the thread.
  ~CPing_Net_Thread();
  CPing_Net_Thread(const CPing_Net_Thread&) = delete;
  CPing_Net_Thread& operator=(const CPing_Net_Thread&) = delete;

  void StartTimer(std::chrono::milliseconds elapse);
  // Returns once a check in progress has ended.
  void StopTimer();
  // Ends the thread; the timer stops first.
  void Quit();
  bool IsBusy() const;
  // The thread sleeps until the next StartTimer or Quit: no check comes before either.
  bool IsAtRest() const;
  // A StopTimer is blocked until the check in progress ends.
  bool IsStopWaiting() const;

 private:
  void Run();

  CNet_Socket& m_owner;
  CRunFlag m_bRunning;
  mutable std::mutex m_mutex;
  std::condition_variable m_cv;
  std::chrono::milliseconds m_elapse{0};
  bool m_bTimerOn = false;
  bool m_bBusy = false;
  bool m_bQuit = false;
  bool m_bAtRest = false;
  int m_nStopsWaiting = 0;
  std::thread m_thread;
};
