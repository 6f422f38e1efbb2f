#include "link/PingNetThread.h"

#include "link/NetSocket.h"

CPing_Net_Thread::CPing_Net_Thread(CNet_Socket& owner)
    : m_owner(owner), m_thread([this] { Run(); }) {}

CPing_Net_Thread::~CPing_Net_Thread() { Quit(); }

void CPing_Net_Thread::StartTimer(std::chrono::milliseconds elapse) {
  {
    std::lock_guard lock(m_mutex);
    m_elapse = elapse;
    m_bTimerOn = true;
    m_bRunning.Start();
  }
  m_cv.notify_all();
}

void CPing_Net_Thread::StopTimer() {
  std::unique_lock lock(m_mutex);
  m_bTimerOn = false;
  m_bRunning.Stop();
  m_cv.notify_all();
  ++m_nStopsWaiting;
  m_cv.wait(lock, [this] { return !m_bBusy; });
  --m_nStopsWaiting;
}

void CPing_Net_Thread::Quit() {
  StopTimer();
  {
    std::lock_guard lock(m_mutex);
    m_bQuit = true;
  }
  m_cv.notify_all();
  if (m_thread.joinable() && m_thread.get_id() != std::this_thread::get_id()) m_thread.join();
}

bool CPing_Net_Thread::IsBusy() const {
  std::lock_guard lock(m_mutex);
  return m_bBusy;
}

bool CPing_Net_Thread::IsAtRest() const {
  // Seen only while the thread sleeps in that wait: it holds the mutex from setting the flag until
  // then, and clears it as it wakes.
  std::lock_guard lock(m_mutex);
  return m_bAtRest;
}

bool CPing_Net_Thread::IsStopWaiting() const {
  // Seen only while the stop sleeps in its wait: it holds the mutex from its start until then.
  std::lock_guard lock(m_mutex);
  return m_nStopsWaiting > 0;
}

void CPing_Net_Thread::Run() {
  std::unique_lock lock(m_mutex);
  while (!m_bQuit) {
    m_bAtRest = true;
    m_cv.wait(lock, [this] { return m_bQuit || m_bTimerOn; });
    m_bAtRest = false;
    if (m_bQuit) break;
    // One period, then a check, unless the timer stops meanwhile.
    if (m_cv.wait_for(lock, m_elapse, [this] { return m_bQuit || !m_bTimerOn; })) continue;
    m_bBusy = true;
    lock.unlock();
    m_owner.CheckLink(m_bRunning);
    lock.lock();
    m_bBusy = false;
    m_cv.notify_all();
  }
}
