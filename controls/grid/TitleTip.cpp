/*
 * Draws a borderless pop-up that shows the whole text of a cell too narrow for it. Create stores
 * the parent, and Show works out the tip's screen rectangle and shows it only when the text
 * overflows the cell. The tip then hides itself on a key press, a click, or a mouse move that
 * leaves the hover rectangle. Each of these events is passed on to the parent, so the grid still
 * gets the input that landed on the tip.
 */
#include "controls/grid/TitleTip.h"

#include <QApplication>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

CTitleTip::CTitleTip() : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint) {
  // The tip is shown without activating, so the grid keeps the focus; mouse tracking delivers
  // moves even with no button held.
  setAttribute(Qt::WA_ShowWithoutActivating);
  setMouseTracking(true);
  setAutoFillBackground(true);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, QApplication::palette().color(QPalette::ToolTipBase));
  setPalette(pal);
}

CTitleTip::~CTitleTip() = default;

bool CTitleTip::Create(QWidget* pParentWnd) {
  m_pParentWnd = pParentWnd;
  // Without a parent the tip can never be shown, because Show returns at once.
  return pParentWnd != nullptr;
}

void CTitleTip::Show(QRect rectTitle, const QString& strTitle, int xoffset,
                     const QRect* lpHoverRect, const QFont* pFont) {
  if (!m_pParentWnd || rectTitle.isEmpty()) return;
  const QRect hover = lpHoverRect ? *lpHoverRect : rectTitle;
  // The hover rectangle is updated, in screen coordinates, even when the tip is already visible.
  m_rectHover = QRect(m_pParentWnd->mapToGlobal(hover.topLeft()), hover.size());
  if (isVisible() || !QApplication::focusWidget()) return;
  m_rectTitle = QRect(-xoffset - 1, -1, rectTitle.width() - xoffset + 1, rectTitle.height() + 2);
  const QRect rcScreen(m_pParentWnd->mapToGlobal(rectTitle.topLeft()), rectTitle.size());
  // One space of padding on each side is part of the measured text.
  m_strTitle = QLatin1Char(' ') + strTitle + QLatin1Char(' ');
  m_font = pFont ? *pFont : m_pParentWnd->font();
  const int nTextWidth = QFontMetrics(m_font).horizontalAdvance(m_strTitle);
  QRect rcDisplay = rcScreen;
  rcDisplay.setLeft(rcScreen.left() + xoffset);
  rcDisplay.setRight(rcDisplay.left() + nTextWidth + xoffset);
  // Only a text that does not fit its cell gets a tip.
  if (rcDisplay.right() <= rcScreen.right() - xoffset) return;
  setGeometry(rcDisplay);
  show();
  raise();
}

void CTitleTip::Hide() {
  // A mouse grab held by the tip is released before it hides.
  if (QWidget::mouseGrabber() == this) releaseMouse();
  hide();
}

void CTitleTip::paintEvent(QPaintEvent*) {
  QPainter dc(this);
  dc.setFont(m_font);
  dc.setPen(palette().color(QPalette::ToolTipText));
  dc.drawText(rect().adjusted(1, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, m_strTitle);
  dc.setPen(palette().color(QPalette::Shadow));
  dc.drawRect(rect().adjusted(0, 0, -1, -1));
}

void CTitleTip::mouseMoveEvent(QMouseEvent* e) {
  const QPoint ptGlobal = e->globalPosition().toPoint();
  // Moves inside the hover rectangle keep the tip open; the first move outside hides it.
  if (m_rectHover.contains(ptGlobal)) return;
  Hide();
  // The move belongs to whatever lies under the pointer: the grid when it is over the tip.
  if (m_pParentWnd) {
    QMouseEvent move(QEvent::MouseMove, m_pParentWnd->mapFromGlobal(ptGlobal), ptGlobal,
                     Qt::NoButton, e->buttons(), e->modifiers());
    QApplication::sendEvent(m_pParentWnd, &move);
  }
}

void CTitleTip::mousePressEvent(QMouseEvent* e) {
  Hide();
  if (!m_pParentWnd) return;
  const QPoint ptGlobal = e->globalPosition().toPoint();
  QMouseEvent press(QEvent::MouseButtonPress, m_pParentWnd->mapFromGlobal(ptGlobal), ptGlobal,
                    e->button(), e->buttons(), e->modifiers());
  QApplication::sendEvent(m_pParentWnd, &press);
}

void CTitleTip::keyPressEvent(QKeyEvent* e) {
  Hide();
  if (m_pParentWnd) {
    // The key goes to the parent after the tip hides, so typing over the tip still reaches the
    // grid.
    QKeyEvent key(e->type(), e->key(), e->modifiers(), e->text());
    QApplication::sendEvent(m_pParentWnd, &key);
  }
}
