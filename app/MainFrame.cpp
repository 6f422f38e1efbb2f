/*
 * A frameless window of fixed size whose mask sits 2 pixels inside its rectangle. The mask is set
 * again after each resize and after each state change that does not minimise, which also restores
 * the title. A change of the primary screen's geometry puts the window at 0,0 and shows and raises
 * it. Closing, by any path, first stops the link of the view given through SetView.
 */
#include "app/MainFrame.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>

#include "model/Globals.h"
#include "view/LumoraView.h"

CMainFrame::CMainFrame() {
  setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowMinimizeButtonHint);
  setFixedSize(kWidth, kHeight);
  setWindowTitle(QString::fromUtf8(g_strProductTag));
  ClipToInset();
  if (QScreen* pScreen = QGuiApplication::primaryScreen())
    connect(pScreen, &QScreen::geometryChanged, this, &CMainFrame::OnDisplayChange);
}

void CMainFrame::CenterOnScreen() {
  // Before the window is placed it may have no screen, so the primary one is used; with none, it
  // stays where it is.
  QScreen* pScreen = screen() ? screen() : QGuiApplication::primaryScreen();
  if (!pScreen) return;
  const QRect rcScreen = pScreen->availableGeometry();
  move(rcScreen.center() - QPoint(kWidth / 2, kHeight / 2));
}

void CMainFrame::OnDisplayChange() {
  setGeometry(0, 0, kWidth, kHeight);
  show();
  raise();
}

// For 1284 x 724 this keeps x 2 to 1281 and y 2 to 721, 1280 x 720 pixels.
void CMainFrame::ClipToInset() { setMask(QRegion(rect().adjusted(2, 2, -2, -2))); }

void CMainFrame::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  ClipToInset();
}

void CMainFrame::changeEvent(QEvent* e) {
  if (e->type() == QEvent::WindowStateChange && !(windowState() & Qt::WindowMinimized)) {
    setWindowTitle(QString::fromUtf8(g_strProductTag));
    ClipToInset();
  }
  QWidget::changeEvent(e);
}

void CMainFrame::closeEvent(QCloseEvent* e) {
  // However the window closes, the link stops first (a second call does nothing).
  if (m_pView) m_pView->StopLink();
  e->accept();
}

CChildFrame::CChildFrame(QWidget* parent) : QWidget(parent) {
  setGeometry(0, 0, CMainFrame::kWidth, CMainFrame::kHeight);
}
