/*
 * Polls for the update link on a worker thread, with ticks from a timer on the GUI thread. Each
 * tick posts OnTimer to the worker with the timer id current at that moment. StartTimer issues a
 * fresh id and StopTimer sets it to zero, so ticks queued before a stop or restart are dropped.
 * The result goes back through m_gui to the owner's OnPollResult.
 */
#include "view/UpDataThread.h"

#include "view/UpgradeHost.h"

CUpData_Thread::CUpData_Thread(UpgradeHost& host, QObject* pOwner)
    : m_host(host), m_pOwner(pOwner) {
  m_worker.moveToThread(&m_thread);
  m_thread.start();
  QObject::connect(&m_timer, &QTimer::timeout, &m_timer, [this] {
    const int nId = m_nTimerId;
    if (nId != 0) m_worker.Post([this, nId] { OnTimer(nId); });
  });
}

CUpData_Thread::~CUpData_Thread() { Quit(); }

void CUpData_Thread::StartTimer(int nElapseMs) {
  m_bRunning = true;
  m_nTicks = 0;
  static std::atomic<int> s_nNextId{1};
  m_nTimerId = s_nNextId++;
  m_timer.start(nElapseMs);
}

void CUpData_Thread::StopTimer() {
  m_bRunning = false;
  m_nTimerId = 0;
  // The timer belongs to the GUI thread; an attempt on the poll thread stops it through it.
  if (QThread::currentThread() == m_timer.thread())
    m_timer.stop();
  else
    m_gui.Post([this] { m_timer.stop(); });
}

void CUpData_Thread::Quit() {
  if (!m_thread.isRunning()) return;
  StopTimer();
  m_thread.quit();
  m_thread.wait();
}

void CUpData_Thread::OnTimer(int nTimerId) {
  if (nTimerId != m_nTimerId) return;  // a tick of a stopped timer
  // Ticks with m_nTicks from 0 to 19 retry, and the tick that finds 20 makes the last attempt.
  // That is at most 21 attempts, the last about 10.5 s after the start at 500 ms.
  if (m_nTicks == kRetries) {
    StopTimer();
    m_bResult = m_host.ReconnectForUpdate(false);
  } else if (m_host.ReconnectForUpdate(true)) {
    StopTimer();
    m_bResult = true;
  } else {
    ++m_nTicks;
    return;
  }
  const bool bResult = m_bResult;
  m_gui.Post([this, bResult] {
    QMetaObject::invokeMethod(m_pOwner, "OnPollResult", Qt::DirectConnection, Q_ARG(bool, bResult));
  });
  ++m_nTicks;
}
