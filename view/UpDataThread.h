// The update window's poll thread: while the link cannot be entered at once it tries again on
// every tick, 20 times, then makes a last attempt, and posts the result to the window once.
// The ticks come from a timer on the GUI thread; the attempts run on this thread.
#pragma once

#include <QObject>
#include <QThread>
#include <QTimer>
#include <atomic>

#include "platform/qt/ThreadMailbox.h"

class UpgradeHost;

class CUpData_Thread : public QObject {
  Q_OBJECT
 public:
  static constexpr int kRetries = 20;

  // pOwner receives OnPollResult(bool) as a queued call.
  CUpData_Thread(UpgradeHost& host, QObject* pOwner);
  ~CUpData_Thread() override;

  // GUI thread.
  void StartTimer(int nElapseMs);
  void StopTimer();
  // Ends the thread's loop (the window closes).
  void Quit();
  bool IsRunning() const { return m_bRunning; }
  int Ticks() const { return m_nTicks; }

 private:
  // Runs on the poll thread.
  void OnTimer(int nTimerId);

  UpgradeHost& m_host;
  QObject* m_pOwner;
  QThread m_thread;
  lumora::platform::ThreadMailbox m_worker;  // lives on m_thread; the attempts are queued to it
  lumora::platform::ThreadMailbox m_gui;     // the poll thread's hand-overs to the GUI thread
  QTimer m_timer;                            // GUI thread
  std::atomic<bool> m_bRunning{false};
  std::atomic<int> m_nTimerId{0};
  std::atomic<int> m_nTicks{0};
  bool m_bResult = false;
};
