/*
 * Steps a numeric field's value from arrow clicks, held arrows and the field's own keys, and tells
 * the owner through the command signal. Each step first reads the buddy field's value through
 * GetPos, so the field's own value is always the starting point. A step is then computed from the
 * step mode, stored in m_nPos and written back to the field. While an arrow is held, only the
 * field is updated and the owner is told by the notice timer or on release. Outside a press,
 * FinishStep tells the owner at once. The field links back through SetArrowSpin, so SetBuddy has
 * to keep both sides paired.
 */
#include "controls/NumSpin.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include "controls/NumEdit.h"
#include "controls/Skin.h"
#include "controls/SkinButtonBase.h"
#include "controls/core/NumValue.h"

CNumSpin::CNumSpin(QWidget* parent, int nCtrlId) : QWidget(parent), m_nCtrlId(nCtrlId) {
  // The spin takes no focus, so clicking an arrow leaves the focus, and any typed text, in the
  // field.
  setFocusPolicy(Qt::NoFocus);
  connect(&m_timerNotice, &QTimer::timeout, this, &CNumSpin::OnNoticeTimer);
  connect(&m_timerArrow, &QTimer::timeout, this, &CNumSpin::OnArrowTimer);
}

CNumEdit* CNumSpin::GetBuddy() const { return m_pBuddyEdit; }

void CNumSpin::SetBuddy(CNumEdit* pEdit) {
  // The old field is unlinked only when it is a different one, so it stops forwarding its arrow
  // keys here; passing nullptr just unlinks.
  if (m_pBuddyEdit && m_pBuddyEdit != pEdit) m_pBuddyEdit->SetArrowSpin(nullptr);
  m_pBuddyEdit = pEdit;
  if (pEdit) pEdit->SetArrowSpin(this);
}

void CNumSpin::SetRange32(int nLower, int nUpper) {
  m_nLower = nLower;
  m_nUpper = nUpper;
  if (m_pBuddyEdit) {
    m_pBuddyEdit->SetRange(nLower, nUpper);
    // The step mode is taken from the kind the buddy has now; a later SetValueKind on the field
    // leaves the mode as it is. Without a buddy the mode does not change.
    m_nStepMode = KindNumber(m_pBuddyEdit->GetValueKind());
  }
}

int CNumSpin::GetPos() {
  if (m_pBuddyEdit) m_nPos = m_pBuddyEdit->GetValue();
  return m_nPos;
}

void CNumSpin::SetPos(int nPos) {
  if (nPos < m_nLower || nPos > m_nUpper) {
    // std::clamp needs its low bound not above its high one. With an inverted range such as 10..5,
    // the max turns the bounds into 10..10, so every position becomes 10.
    nPos = std::clamp(nPos, m_nLower, std::max(m_nLower, m_nUpper));
    emit numSpinClamped();
  }
  m_nPos = nPos;
  if (m_pBuddyEdit) m_pBuddyEdit->SetValue(nPos);
}

bool CNumSpin::IsBuddyModified() const { return m_pBuddyEdit && m_pBuddyEdit->IsModified(); }

NumKind CNumSpin::GetBuddyKind() const {
  return m_pBuddyEdit ? m_pBuddyEdit->GetValueKind() : NumKind::kDelayMs;
}

void CNumSpin::OnDeltaPos(int d) {
  if (!m_pBuddyEdit) return;
  // The field's own value, not the cached one: a page may have set it straight on the field.
  const int a = GetPos();
  const int b = SpinArrowStep(m_nStepMode, a, d, m_nLower, m_nUpper);
  // GetPos has just set m_nPos to a, so this only marks a real move away from the starting value.
  if (b != m_nPos) {
    m_nPos = b;
    m_bChanged = true;
  }
  if (IsFreqGridStepMode(m_nStepMode)) SetPos(SnapToFreqGrid(m_nPos, a, m_nLower, m_nUpper));
  // While held, the field shows each step and the owner hears of it later, from OnNoticeTimer or
  // the release.
  if (m_bHeld) {
    m_pBuddyEdit->SetValue(m_nPos);
    return;
  }
  FinishStep(a, d);
}

void CNumSpin::Step(int nDelta) {
  const int a = GetPos();
  // The sum is taken in long long so that a value near INT_MAX plus one clamps to the upper bound
  // instead of overflowing.
  const int b = static_cast<int>(std::clamp<long long>(static_cast<long long>(a) + nDelta, m_nLower,
                                                       std::max(m_nLower, m_nUpper)));
  if (b != m_nPos) {
    m_nPos = b;
    m_bChanged = true;
  }
  if (m_bHeld) return;
  FinishStep(a, nDelta);
}

void CNumSpin::FinishStep(int a, int d) {
  if (!m_pBuddyEdit) return;
  // In delay mode the arrow step's result is replaced by StepDelayByKind, computed from the
  // starting value a.
  if (m_nStepMode == kStepModeDelay) {
    m_nPos = StepDelayByKind(GetBuddyKind(), a, d, m_nLower, m_nUpper);
    m_pBuddyEdit->SetValue(m_nPos);
    emit command(m_nCtrlId);
    const int nId = m_nCtrlId;
    // The id is copied now, so the posted notice carries the id of the step even if SetDlgCtrlID
    // changes before it runs.
    PostNotice(this, [this, nId, d] { emit numSpinStep(nId, d); });
    return;
  }
  m_pBuddyEdit->SetValue(m_nPos);
  emit command(m_nCtrlId);
}

void CNumSpin::OnNoticeTimer() {
  if (m_bChanged && parentWidget()) {
    // The flag is cleared before the emit, so the next tick reports only changes made after this
    // notice.
    m_bChanged = false;
    emit command(m_nCtrlId);
  }
}

void CNumSpin::OnArrowTimer() {
  // The first tick comes after m_nArrowDelayMs; from then on it repeats every m_nArrowRepeatMs.
  // With the defaults, steps fall at 0, 400, 450, 500 ms and so on.
  m_timerArrow.setInterval(m_nArrowRepeatMs);
  OnDeltaPos(m_nHeldDelta);
}

void CNumSpin::mousePressEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton) return QWidget::mousePressEvent(e);
  m_timerNotice.start(m_nRepeatMs);
  // m_bHeld is set before the first step, so that step only updates the field and sends no
  // command.
  m_bHeld = true;
  // The upper half steps up, the lower half down; the first step comes at once.
  m_nHeldDelta = e->position().y() < height() / 2.0 ? 1 : -1;
  OnDeltaPos(m_nHeldDelta);
  m_timerArrow.start(m_nArrowDelayMs);
  update();
}

void CNumSpin::mouseReleaseEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton) return QWidget::mouseReleaseEvent(e);
  m_bHeld = false;
  m_timerNotice.stop();
  m_timerArrow.stop();
  m_nHeldDelta = 0;
  // A change left over since the last notice tick is reported once, on release.
  if (m_bChanged) {
    m_bChanged = false;
    emit command(m_nCtrlId);
  }
  update();
}

void CNumSpin::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  const QRectF halves[2] = {QRectF(r.left(), r.top(), r.width(), r.height() / 2),
                            QRectF(r.left(), r.center().y(), r.width(), r.height() / 2)};
  for (int i = 0; i < 2; ++i) {
    // The upper half, i equal to 0, matches a held delta of +1.
    const bool bDown = m_bHeld && m_nHeldDelta == (i == 0 ? 1 : -1);
    // Shortening each half by half a pixel leaves a seam between the two keys.
    skinpaint::Key(p, halves[i].adjusted(0, 0, 0, -0.5), bDown ? SkinLook::Down : SkinLook::Normal,
                   2);
    const QRectF h = halves[i];
    const qreal w = std::min(h.width(), h.height()) * 0.3;
    const QPointF c = h.center();
    QPainterPath arrow;
    // dir is -1 for the upper half, which puts the base below the centre and the tip above it, so
    // the arrow points up. The lower half points down.
    const qreal dir = i == 0 ? -1 : 1;
    arrow.moveTo(c.x() - w, c.y() - dir * w / 2);
    arrow.lineTo(c.x() + w, c.y() - dir * w / 2);
    arrow.lineTo(c.x(), c.y() + dir * w / 2);
    arrow.closeSubpath();
    p.fillPath(arrow, isEnabled() ? CSkin::Rgb(skincolor::kText) : CSkin::Rgb(skincolor::kTextDim));
  }
}
