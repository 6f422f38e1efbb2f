/*
 * A switch button that picks a skin picture from its check, latch, disable, hover and press state,
 * resizes itself to that picture and paints it. Paint recomputes the picture and size and
 * schedules a repaint. With auto-repeat on, holding the left button posts a notice every timer
 * period with a rising count.
 */
#include "controls/XPButton.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>

#include "controls/Skin.h"
#include "controls/SkinFont.h"

CXPButton::CXPButton(QWidget* parent, int nCtrlId)
    : CSkinButtonBase(parent, nCtrlId), m_font(SkinFont("Arial", 15, 700)) {
  m_repeatTimer.setInterval(s_nRepeatMs);
  connect(&m_repeatTimer, &QTimer::timeout, this, [this] {
    // The count is captured by value, so each posted notice carries the count of its own tick even
    // when later ticks run before it is delivered.
    const int count = ++m_nRepeatCount;
    PostNotice(this, [this, count] { emit xpBtnRepeat(GetDlgCtrlID(), count); });
  });
  ApplyHandCursor();
}

void CXPButton::SetBitmaps(int nOnNormal, int nOnHover, int nOnDown, int nNormal, int nHover,
                           int nDown) {
  m_ids.nOnNormal = nOnNormal, m_ids.nOnHover = nOnHover, m_ids.nOnDown = nOnDown;
  m_ids.nNormal = nNormal, m_ids.nHover = nHover, m_ids.nDown = nDown;
  Paint();
}

void CXPButton::SetChecked(bool bOn) {
  m_state.bChecked = bOn;
  Paint();
}

void CXPButton::SetDisabled(bool bOn) {
  m_state.bDisabled = bOn;
  Paint();
  setEnabled(!bOn);
}

void CXPButton::SetDisabledBitmaps(int nOn, int nOff) {
  m_ids.nDisabledOn = nOn, m_ids.nDisabledOff = nOff;
}

void CXPButton::SetLatched(bool bOn) {
  m_state.bLatched = bOn;
  Paint();
}

void CXPButton::SetLatchedBitmaps(int nOn, int nOff) {
  m_ids.nLatchedOn = nOn, m_ids.nLatchedOff = nOff;
  Paint();
}

void CXPButton::SetSound(bool bEnabled, const QString& strName) {
  m_bSoundEnabled = bEnabled;
  m_strSound = strName;
}

void CXPButton::SetTextColor(QColor cr) {
  m_crText = cr;
  Paint();
}

void CXPButton::SetHoverTextColor(QColor cr) {
  m_crHoverText = cr;
  Paint();
}

// The button takes the size of the picture it is about to show; with no picture for the state
// the last one stays.
int CXPButton::CurrentImage() const {
  XPButtonState s = m_state;
  // The press comes from m_bPressed; this class never sets m_state.bPressed itself.
  s.bPressed = m_bPressed;
  return ChooseXPImage(s, m_ids);
}

void CXPButton::RefreshLook() { Paint(); }

void CXPButton::Paint() {
  const int id = CurrentImage();
  if (id) {
    const QSize sz = CSkin::Pixmap(id).size();
    if (sz != size()) resize(sz);
  }
  update();
}

void CXPButton::paintEvent(QPaintEvent*) {
  const int id = CurrentImage();
  // Only a non-zero id replaces m_nLastDrawn, so a state without a picture keeps the previous one.
  // Nothing is painted until some picture exists.
  if (id) m_nLastDrawn = id;
  if (m_nLastDrawn) {
    QPainter p(this);
    p.drawPixmap(rect(), CSkin::Pixmap(m_nLastDrawn));
  }
  if (m_pLinkedStatic) m_pLinkedStatic->update();
}

void CXPButton::PlaySound() {
  // The program carries no wave data, so a named sound stays silent.
  if (m_bSoundEnabled && m_strSound.isEmpty()) QApplication::beep();
}

void CXPButton::mouseMoveEvent(QMouseEvent* e) {
  if (!m_state.bHover) {
    // leaveEvent clears bHover, so the look change, the hover sound and the move notice happen
    // again on the next entry.
    m_state.bHover = true;
    Paint();
    if (m_bHoverSound) PlaySound();
    NoticeMouseMove(e);  // so the notice comes once per entry
  }
  CSkinButtonBase::mouseMoveEvent(e);
}

void CXPButton::leaveEvent(QEvent* e) {
  m_state.bHover = false;
  Paint();
  CSkinButtonBase::leaveEvent(e);
}

void CXPButton::mousePressEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton && m_bAutoRepeat) {
    // Each hold numbers its repeats from 1, and the first repeat comes one full period after the
    // press.
    m_nRepeatCount = 0;
    m_repeatTimer.start(s_nRepeatMs);
  }
  CSkinButtonBase::mousePressEvent(e);
}

void CXPButton::mouseReleaseEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton && m_bAutoRepeat) {
    m_repeatTimer.stop();
    m_nRepeatCount = 0;
  }
  CSkinButtonBase::mouseReleaseEvent(e);
}
