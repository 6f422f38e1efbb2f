/*
 * Gives the skinned buttons their shared behaviour. Each click of the base button becomes a
 * command signal carrying the control id, and the button kind is read from a style word. A
 * mouse-move notice carries key flags, and the cursor follows the hand flag. A pressed flag is
 * kept in step with the left button before the base class handles the press or release.
 */
#include "controls/SkinButtonBase.h"

#include <QMouseEvent>
#include <QStyleOptionButton>
#include <QStylePainter>

#include "controls/core/ControlMessages.h"
#include "controls/core/WinStyles.h"

// Builds the flags from the buttons held during the event and the Shift and Control modifiers; a
// move with the left button and Shift held gives MK_LBUTTON | MK_SHIFT.
int MouseKeyFlags(const QMouseEvent* e) {
  int f = 0;
  const Qt::MouseButtons b = e->buttons();
  if (b & Qt::LeftButton) f |= MK_LBUTTON;
  if (b & Qt::RightButton) f |= MK_RBUTTON;
  if (b & Qt::MiddleButton) f |= MK_MBUTTON;
  if (e->modifiers() & Qt::ShiftModifier) f |= MK_SHIFT;
  if (e->modifiers() & Qt::ControlModifier) f |= MK_CONTROL;
  return f;
}

CSkinButtonBase::CSkinButtonBase(QWidget* parent, int nCtrlId)
    : QAbstractButton(parent), m_nCtrlId(nCtrlId) {
  setMouseTracking(true);
  // The id is read when the click happens, so a later SetDlgCtrlID changes what the next click
  // reports.
  connect(this, &QAbstractButton::clicked, this, [this] { emit command(m_nCtrlId); });
}

void CSkinButtonBase::PreSubclassWindow(unsigned dwStyle) {
  m_nButtonType = ButtonKindFromStyle(dwStyle);
}

void CSkinButtonBase::NoticeMouseMove(const QMouseEvent* e) {
  if (!m_bMouseMoveNotify) return;
  const QPoint pt = e->position().toPoint();
  // Repeated moves to the same point send nothing; the very first move sends, since no point has
  // been stored yet.
  if (m_ptLastNotified && *m_ptLastNotified == pt) return;
  m_ptLastNotified = pt;
  emit ctrlMouseMove(MouseKeyFlags(e), m_nCtrlId);
}

void CSkinButtonBase::ApplyHandCursor() {
  // Our hand cursor is part of the program, so it is always there to show.
  setCursor(m_bHandCursor ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void CSkinButtonBase::PaintDefault(QStyle::ControlElement ce, QColor crText) {
  QStylePainter p(this);
  QStyleOptionButton opt;
  opt.initFrom(this);
  opt.text = text();
  opt.state |= isChecked() ? QStyle::State_On : QStyle::State_Off;
  if (isDown()) opt.state |= QStyle::State_Sunken;
  // An invalid (default) colour leaves the style's text colours as they are.
  if (crText.isValid()) {
    opt.palette.setColor(QPalette::WindowText, crText);
    opt.palette.setColor(QPalette::ButtonText, crText);
  }
  p.drawControl(ce, opt);
}

void CSkinButtonBase::mousePressEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton) {
    // The flag is set before the base handler runs, so RefreshLook already sees it when the base
    // class reacts to the press.
    m_bPressed = true;
    RefreshLook();
  }
  QAbstractButton::mousePressEvent(e);
}

void CSkinButtonBase::mouseReleaseEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton) {
    m_bPressed = false;
    RefreshLook();
  }
  QAbstractButton::mouseReleaseEvent(e);
}
