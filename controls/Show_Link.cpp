/*
 * Paints a centred text label on a solid fill, and can blink the text between two colours on a
 * timer.
 */
#include "controls/Show_Link.h"

#include <QPainter>
#include <QTimerEvent>

#include "controls/DrawText.h"
#include "controls/core/WinStyles.h"

namespace {
// The text is centred in the widget less 19 pixels at the right.
constexpr int kRightInset = 19;
}

CShow_Link::CShow_Link(QWidget* parent, int nCtrlId) : CSkinButtonBase(parent, nCtrlId) {
  setMouseTracking(false);
}

void CShow_Link::StartBlink() {
  m_bBlink = true;
  // The phase starts off, so the first tick, one blink period later, switches to the blink-on
  // colour.
  m_bBlinkPhase = false;
  m_blinkTimer.start(s_nBlinkMs, this);
}

void CShow_Link::StopBlink() {
  m_bBlink = m_bBlinkPhase = false;
  m_blinkTimer.stop();
  // repaint draws at once in the normal colour, instead of waiting for the next timer tick or
  // queued update.
  repaint();
}

void CShow_Link::timerEvent(QTimerEvent* e) {
  if (e->timerId() == m_blinkTimer.timerId()) {
    m_bBlinkPhase = !m_bBlinkPhase;
    repaint();
  }
  // Every timer event is passed on, so timers started by the base class keep working.
  CSkinButtonBase::timerEvent(e);
}

QColor CShow_Link::CurrentTextColor() const {
  if (!m_bBlink) return m_crNormal;
  return m_bBlinkPhase ? m_crBlinkOn : m_crBlinkOff;
}

void CShow_Link::paintEvent(QPaintEvent*) {
  // Check kinds are drawn by the base class, and radio kinds are not drawn at all.
  if (m_nButtonType == kButtonKindCheck) return PaintDefault();
  if (m_nButtonType == kButtonKindRadio) return;
  QPainter p(this);
  p.fillRect(rect(), m_crFill);
  if (m_pFont) p.setFont(*m_pFont);
  p.setPen(CurrentTextColor());
  DrawTextFormat(p, rect().adjusted(0, 0, -kRightInset, 0), text(),
                 DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}
