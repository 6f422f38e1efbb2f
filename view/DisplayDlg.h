// The small topmost window that shows a bulk transfer: a blinking status text and the bar the
// reply parser moves. It disables the window that started the transfer and gives the input back
// once g_bShowTransfer drops (at the transfer's reported end, or seen by its 200 ms timer) or the
// link closes (HideProgress).
#pragma once

#include <QBasicTimer>
#include <QDialog>
#include <QPointer>

#include "controls/FontStatic.h"
#include "controls/GradientProgressCtrl.h"

class CDisplayDlg : public QDialog {
  Q_OBJECT
 public:
  static constexpr int kTimerMs = 200;
  static constexpr int kFixedUpper = 110;

  // The owner is the view; it is disabled during a transfer that was not started from a dialog.
  explicit CDisplayDlg(QWidget* pOwner);

  void ShowProgress(bool bFromDialog);
  void StartFixedProgress();
  void HideProgress();
  // The link reported the end of a transfer: a normal display ends now instead of at its next
  // tick, so the window it disabled takes the next request at once. The WiFi module's reset
  // keeps its own ending.
  void OnTransferEnded();
  bool IsTimerRunning() const { return m_timer.isActive(); }

  CGradientProgressCtrl m_progress;
  CFontStatic m_status;
  QString m_strBusyCn;
  QString m_strBusyEn;
  bool m_bBlink = false;
  bool m_bFromDialog = false;
  bool m_bFixed = false;
  int m_nFixedPos = 0;

 protected:
  void OnInitDialog();
  void OnTimer();
  void timerEvent(QTimerEvent* e) override;
  // The user cannot close it; Enter and Escape only give it the focus.
  void closeEvent(QCloseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;

 private:
  // The window disabled by the running display.
  QWidget* Disabled() const;

  QPointer<QWidget> m_pOwner;
  QBasicTimer m_timer;
};
