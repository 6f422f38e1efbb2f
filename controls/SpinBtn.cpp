/*
 * Draws the spin button's picture for the lit zone with its text on top, and turns mouse input
 * into zone changes and steps of the bound numeric spin. While active, moves pick the lit zone. A
 * left press queues the press notice and, while active, starts a single-shot hold timer whose
 * expiry starts the repeat timer; each repeat tick and each double click steps the spin by the
 * zone. Release and leave stop both timers.
 */
#include "controls/SpinBtn.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include "controls/NumSpin.h"
#include "controls/Skin.h"
#include "controls/SkinButtonBase.h"

// Defined with the slider and spin pictures; calling it keeps their table in every program.
void LinkSliderSpinSkins();

CSpinBtn::CSpinBtn(QWidget* parent) : QAbstractButton(parent) {
  LinkSliderSpinSkins();
  setFocusPolicy(Qt::NoFocus);
  setMouseTracking(true);
  // The pointer shows the arrow over the spin button.
  setCursor(Qt::ArrowCursor);
  m_timerHover.setSingleShot(true);
  connect(&m_timerHover, &QTimer::timeout, this, [this] {
    // A release during the hold has cleared m_bPressed, so the repeat then does not start.
    if (m_bPressed) m_timerRepeat.start(m_nRepeatMs);
  });
  connect(&m_timerRepeat, &QTimer::timeout, this, &CSpinBtn::StepByZone);
}

void CSpinBtn::SetBitmaps(unsigned nNone, unsigned nLeft, unsigned nMiddle, unsigned nRight) {
  m_nBmpNone = nNone;
  m_nBmpLeft = nLeft;
  m_nBmpMiddle = nMiddle;
  m_nBmpRight = nRight;
  // With a zero first id the current size is kept and the zones are laid over it.
  if (nNone != 0) resize(CSkin::Pixmap(static_cast<int>(nNone)).size());
  const QRect rc = rect();
  // For an 88-wide button each side zone is 16 pixels: left x 0..15, middle 16..71, right 72..87.
  const double w = rc.width() / 5.5;
  const int nLeftEdge = static_cast<int>(rc.left() + w);
  const int nRightEdge = static_cast<int>(rc.left() + rc.width() - w);
  m_rcLeft = QRect(QPoint(rc.left(), rc.top()), QPoint(nLeftEdge - 1, rc.bottom()));
  m_rcMiddle = QRect(QPoint(nLeftEdge, rc.top()), QPoint(nRightEdge - 1, rc.bottom()));
  m_rcRight = QRect(QPoint(nRightEdge, rc.top()), rc.bottomRight());
  update();
}

QRect CSpinBtn::ZoneRect(int nZone) const {
  switch (nZone) {
    case kZoneLeft:
      return m_rcLeft;
    case kZoneMiddle:
      return m_rcMiddle;
    case kZoneRight:
      return m_rcRight;
    default:
      return {};
  }
}

void CSpinBtn::SetActive(bool bActive) {
  m_bActive = bActive;
  m_nZone = bActive ? kZoneMiddle : kZoneNone;
  update();
}

void CSpinBtn::BindSpin(unsigned nId, CNumSpin* pSpin) {
  m_nSpinId = nId;
  m_pSpin = pSpin;
  m_bSpinBound = true;
}

int CSpinBtn::ZoneAt(QPoint pt) const {
  if (m_rcMiddle.contains(pt)) return kZoneMiddle;
  if (m_rcLeft.contains(pt)) return kZoneLeft;
  if (m_rcRight.contains(pt)) return kZoneRight;
  // Outside every zone during a captured press: the middle, which steps nothing.
  return kZoneMiddle;
}

void CSpinBtn::SetZone(int nZone) {
  if (nZone == m_nZone) return;
  m_nZone = nZone;
  update();
}

void CSpinBtn::StepByZone() {
  // Nothing steps while inactive, before BindSpin, or after the bound spin is destroyed, when the
  // guarded pointer reads null.
  if (!m_bActive || !m_bSpinBound || !m_pSpin) return;
  if (m_nZone == kZoneLeft)
    m_pSpin->Step(-1);
  else if (m_nZone == kZoneRight)
    m_pSpin->Step(+1);
}

void CSpinBtn::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const unsigned ids[4] = {m_nBmpNone, m_nBmpLeft, m_nBmpMiddle, m_nBmpRight};
  // Zone values 0..3 index the pictures, and the clamp keeps any other value in range; a zero id
  // fills with the palette's button colour instead.
  const unsigned nId = isEnabled() ? ids[std::clamp(m_nZone, 0, 3)] : m_nBmpDisabled;
  if (nId != 0)
    p.drawPixmap(rect(), CSkin::Pixmap(static_cast<int>(nId)));
  else
    p.fillRect(rect(), palette().color(QPalette::Button));
  if (!text().isEmpty()) {
    p.setPen(isEnabled() ? m_crText : m_crTextDisabled);
    p.setFont(font());
    p.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, text());
  }
}

void CSpinBtn::mouseMoveEvent(QMouseEvent* e) {
  if (m_bActive)
    SetZone(ZoneAt(e->position().toPoint()));
  else
    SetZone(kZoneNone);
}

void CSpinBtn::mousePressEvent(QMouseEvent* e) {
  // The left press is not passed to the base class, so the base button does not go down from it.
  if (e->button() != Qt::LeftButton) return QAbstractButton::mousePressEvent(e);
  m_bPressed = true;
  if (m_bActive) m_timerHover.start(m_nHoverMs);
  const int nId = m_nCtrlId;
  // The id is copied now and the signal is queued, so listeners get it after this event, with the
  // id as it was at the press.
  PostNotice(this, [this, nId] { emit spinPressed(nId); });
}

void CSpinBtn::mouseReleaseEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton) return QAbstractButton::mouseReleaseEvent(e);
  m_bPressed = false;
  m_timerHover.stop();
  m_timerRepeat.stop();
}

void CSpinBtn::mouseDoubleClickEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton) StepByZone();
}

void CSpinBtn::leaveEvent(QEvent*) {
  m_bPressed = false;
  m_timerHover.stop();
  m_timerRepeat.stop();
  // A held button stops stepping when the pointer leaves, and the lit zone falls back to the
  // middle if active.
  m_nZone = m_bActive ? kZoneMiddle : kZoneNone;
  update();
}

void CSpinBtn::wheelEvent(QWheelEvent* e) {
  // The wheel steps nothing here; the delta is only kept within one notch.
  const int nDelta = m_nWheelDelta + e->angleDelta().y();
  // Two 60 deltas reach one notch and reset to 0, while 60 and 40 keep 100; the event is ignored
  // so it goes on to the parent.
  m_nWheelDelta = static_cast<short>(std::abs(nDelta) >= 120 ? 0 : nDelta);
  e->ignore();
}
