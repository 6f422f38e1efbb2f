/*
 * Runs the transfer progress window. ShowProgress disables the window chosen by Disabled, shows
 * itself and starts a 200 ms timer. Each tick blinks the status text while g_bShowTransfer is set.
 * Once the flag drops, a normal display ends at once, while the fixed mode started by
 * StartFixedProgress first fills the bar and holds it. HideProgress stops the timer, enables the
 * same window again and clears both modes.
 */
#include "view/DisplayDlg.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QPalette>

#include "controls/dialogs/DialogUnits.h"
#include "controls/dialogs/MessageBox.h"
#include "model/Globals.h"
#include "view/ViewGlobals.h"

using lumora::dialogs::DluRect;

namespace {
// The window's template font.
constexpr lumora::dialogs::DialogFont kArial10{"Arial", 10};
const QColor kBackground(229, 229, 229);
const QColor kTextNormal(0, 0, 128);
const QColor kTextBlink(255, 0, 0);
constexpr unsigned kCentred = 0x21;
constexpr int kTextHeight = 18;
}  // namespace

CDisplayDlg::CDisplayDlg(QWidget* pOwner)
    : QDialog(pOwner,
              Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      m_progress(this),
      m_status(this),
      m_pOwner(pOwner) {
  setFixedSize(DluRect(0, 0, 191, 50, kArial10).size());
  m_status.setGeometry(DluRect(22, 10, 136, 12, kArial10));
  m_progress.setGeometry(DluRect(22, 30, 136, 10, kArial10));
  OnInitDialog();
}

void CDisplayDlg::OnInitDialog() {
  QPalette pal = palette();
  pal.setColor(QPalette::Window, kBackground);
  setPalette(pal);
  setAutoFillBackground(true);
  m_status.SetTextStyle(QString(), kTextHeight, kTextNormal, kCentred);
  m_status.SetTextColor(kTextNormal);
  m_status.SetBkColor(QColor(230, 230, 230));
  m_strBusyCn = QString::fromUtf8("数据转换中,请勿中断");
  m_strBusyEn = QStringLiteral("Data transmission");
  m_bFromDialog = false;
  m_bFixed = false;
}

// The answer depends on m_bFromDialog and m_bFixed. HideProgress therefore calls it before
// clearing them; otherwise it would enable a different window than ShowProgress disabled.
QWidget* CDisplayDlg::Disabled() const {
  if (!m_bFromDialog) return m_pOwner;
  return m_bFixed ? g_pAdvDlg.data() : g_pProgramDlg.data();
}

void CDisplayDlg::ShowProgress(bool bFromDialog) {
  m_bFromDialog = bFromDialog;
  move(500, 400);
  if (m_bFixed) {
    m_status.SetText(UiText("正在恢复出厂设置", "Load factory defaults"));
    setWindowTitle(UiText("高级", "Advanced"));
  } else {
    m_status.SetText(g_bChineseUi ? m_strBusyCn : m_strBusyEn);
    setWindowTitle(UiText("数据传输", "Data transmission"));
  }
  if (QWidget* pWnd = Disabled()) pWnd->setEnabled(false);
  show();
  raise();
  m_timer.start(kTimerMs, this);
}

void CDisplayDlg::StartFixedProgress() {
  m_bFixed = true;
  m_progress.SetRange(0, kFixedUpper);
  m_progress.SetPos(0);
}

void CDisplayDlg::HideProgress() {
  m_timer.stop();
  if (QWidget* pWnd = Disabled()) pWnd->setEnabled(true);
  m_bFromDialog = false;
  m_bFixed = false;
  hide();
}

void CDisplayDlg::OnTransferEnded() {
  // Returns when no display is running, in the fixed mode, or while the flag still reports a
  // transfer. Otherwise a single tick now ends the display.
  if (!m_timer.isActive() || m_bFixed || g_bShowTransfer) return;
  OnTimer();
}

void CDisplayDlg::timerEvent(QTimerEvent* e) {
  if (e->timerId() == m_timer.timerId())
    OnTimer();
  else
    QDialog::timerEvent(e);
}

void CDisplayDlg::OnTimer() {
  const int nUpper = m_progress.GetRangeUpper();
  if (g_bShowTransfer) {
    m_bBlink = !m_bBlink;
    m_status.SetTextColor(m_bBlink ? kTextBlink : kTextNormal);
    if (m_bFixed) {
      m_nFixedPos = m_progress.GetPos();
      // The bar creeps up one step per tick but stops two short of the top (108 of 110) until the
      // transfer ends.
      if (m_nFixedPos < nUpper - 2) ++m_nFixedPos;
      m_progress.SetPos(m_nFixedPos);
    }
    return;
  }
  if (!m_bFixed) {
    m_status.SetText(UiText("数据传输结束", "End of data transmission"));
    HideProgress();
    return;
  }
  // This is the first tick after the transfer: the bar jumps to the top.
  if (m_nFixedPos < nUpper) {
    m_nFixedPos = nUpper;
    m_progress.SetPos(nUpper);
    return;
  }
  // Held at the end for about two seconds, so the user sees the reset finish.
  if (++m_nFixedPos > nUpper + 10) {
    m_status.SetText(UiText("恢复出厂设置成功", "Load factory default success"));
    HideProgress();
  }
}

void CDisplayDlg::closeEvent(QCloseEvent* e) { e->ignore(); }

void CDisplayDlg::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter || e->key() == Qt::Key_Escape) {
    setFocus();
    return;
  }
  QDialog::keyPressEvent(e);
}
