#include "controls/NumEdit.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QValidator>
#include <utility>

#include "controls/BitmapSlider.h"
#include "controls/NumSpin.h"
#include "controls/SkinButtonBase.h"
#include "controls/VirtualKey.h"
#include "controls/core/UiLanguage.h"

namespace {
// Kinds that read the typed number even when it was not edited (their shown text is that number).
bool StoresUneditedText(NumKind nKind) {
  using enum NumKind;
  return nKind == kBandFreq || nKind == kFreq || nKind == kFreqTo20k || nKind == kLowFreq ||
         nKind == kHighFreq;
}
}  // namespace

CNumEdit::CNumEdit(QWidget* parent, int nCtrlId)
    : QLineEdit(parent), m_spinBtn(this), m_nCtrlId(nCtrlId) {
  setFrame(false);
  // A click gives the focus through the field's own click handling, so the first click can
  // select the whole text instead of placing the caret.
  setFocusPolicy(Qt::TabFocus);
  m_spinBtn.hide();
  connect(this, &QLineEdit::textEdited, this, [this] {
    m_bModified = true;
    InvalidateUnder();
  });
  connect(&m_spinBtn, &CSpinBtn::spinPressed, this, [this] { HandleClick(); });
  ApplyColours();
}

CBitmapSlider* CNumEdit::BuddySlider() const { return m_pBuddySlider; }
void CNumEdit::SetBuddySlider(CBitmapSlider* pSlider) { m_pBuddySlider = pSlider; }
void CNumEdit::SetArrowSpin(CNumSpin* pSpin) { m_pArrowSpin = pSpin; }

namespace {
// Refuses an edit that would leave more than the limit; a program's setText is never validated,
// so a rendered value longer than the limit stays whole, as a Windows edit's text limit does.
class TypedLengthLimit : public QValidator {
 public:
  TypedLengthLimit(int nChars, QObject* parent) : QValidator(parent), m_nChars(nChars) {}
  State validate(QString& text, int&) const override {
    return text.size() <= m_nChars ? Acceptable : Invalid;
  }

 private:
  int m_nChars;
};
}  // namespace

void CNumEdit::SetLimitText(int nChars) {
  // A limit set before is replaced; it is the field's own.
  delete dynamic_cast<const TypedLengthLimit*>(validator());
  setValidator(new TypedLengthLimit(nChars, this));
}

NumValueSpec CNumEdit::Spec() const {
  NumValueSpec f;
  f.nKind = m_nKind;
  f.nMin = m_nMin;
  f.nMax = m_nMax;
  f.dScale = m_dScale;
  f.dOffset = m_dOffset;
  f.nTempCode = m_nTempCode;
  f.strUnit = m_strUnit.toStdString();
  return f;
}

void CNumEdit::CreateSpinButton(unsigned nID) {
  m_spinBtn.setText(QString());
  m_spinBtn.setGeometry(rect());
  m_spinBtn.SetDlgCtrlID(static_cast<int>(nID));
  m_spinBtn.setFont(font());
  m_spinBtn.hide();
  m_bSpinCreated = true;
}

void CNumEdit::AttachSpin(unsigned nID, CNumSpin* pSpin) {
  if (m_bSpinCreated) m_spinBtn.BindSpin(nID, pSpin);
}

void CNumEdit::SetRange(int nMin, int nMax) {
  m_nMin = nMin;
  m_nMax = nMax;
  m_nValue = nMin;
}

void CNumEdit::SetValueKind(NumKind nKind, const QString& strUnit) {
  m_nKind = nKind;
  m_strUnit = strUnit;
  FormatValue();
}

void CNumEdit::SetValue(int nValue) {
  if (nValue < m_nMin || nValue > m_nMax) return;
  m_nValue = nValue;
  FormatValue();
}

int CNumEdit::GetValue() {
  if (m_bModified) {
    if (const auto v = ParseNumValue(Spec(), text().toStdString(), NumParse::Silent)) m_nValue = *v;
    m_bModified = false;
    m_bRenderPending = true;
  }
  return m_nValue;
}

bool CNumEdit::FormatValue() {
  if (const auto s = FormatNumValue(Spec(), m_nValue, IsChineseUi()))
    setText(QString::fromStdString(*s));
  // What is shown now is the value: a later read must not convert it again.
  m_bModified = false;
  m_bRenderPending = false;
  if (m_bSpinCreated) m_spinBtn.setText(text());
  InvalidateUnder();
  return true;
}

void CNumEdit::SetHighlight(bool bOn) {
  if (bOn == m_bHighlight) return;
  m_bHighlight = bOn;
  ApplyColours();
  InvalidateUnder();
}

void CNumEdit::ApplyLanguage() {
  if (m_nKind == NumKind::kDelayMs || m_nKind == NumKind::kDelayCm ||
      m_nKind == NumKind::kDelayInch) {
    FormatValue();
    return;
  }
  const bool bChinese = IsChineseUi();
  const QString strFrom = QString::fromUtf8(NumOffText(!bChinese));
  if (text() == strFrom) {
    setText(QString::fromUtf8(NumOffText(bChinese)));
    if (m_bSpinCreated) m_spinBtn.setText(text());
  }
}

bool CNumEdit::ShowWindow(int nCmdShow) {
  m_bShowChanged = false;
  const bool bWasVisible = !isHidden();
  const auto apply = [&](int n) {
    setVisible(n != SW_HIDE);
    return bWasVisible;
  };
  if (m_bShown && nCmdShow == SW_HIDE) {
    m_bShown = false;
    m_bShowChanged = true;
    return apply(nCmdShow);
  }
  if (!m_bShown && nCmdShow == SW_SHOW) {
    m_bShown = true;
    m_bShowChanged = true;
    return apply(nCmdShow);
  }
  if ((m_bShown && !bWasVisible && nCmdShow == SW_SHOW) ||
      (!m_bShown && bWasVisible && nCmdShow == SW_HIDE)) {
    m_bShowChanged = true;
    return apply(nCmdShow);
  }
  return m_bShown;
}

void CNumEdit::SetReadOnly(bool bReadOnly) {
  InvalidateUnder();
  if (m_bSpinCreated) {
    m_spinBtn.setText(text());
    m_spinBtn.setVisible(bReadOnly);
  }
  setReadOnly(bReadOnly);
}

void CNumEdit::focusInEvent(QFocusEvent* e) {
  QLineEdit::focusInEvent(e);
  m_bHighlight = true;
  ApplyColours();
  InvalidateUnder();
  if (m_pBuddySlider) m_pBuddySlider->SetFocusLook(true);
  if (!isReadOnly()) selectAll();
}

bool CNumEdit::ParseOnFocusLoss() {
  const NumValueSpec f = Spec();
  const bool bEdited = m_bModified;
  m_bModified = false;
  if (!NumKindParses(m_nKind, NumParse::FocusLoss)) {
    // No rule reads this kind: what was typed gives way to the value again.
    if (bEdited) FormatValue();
    return false;
  }
  if (!bEdited && !StoresUneditedText(m_nKind)) return false;
  const auto v = ParseNumValue(f, text().toStdString(), NumParse::FocusLoss);
  if (v) m_nValue = *v;
  // A text that leaves the value (OFF in a frequency field) is replaced by the value it left.
  if (bEdited) FormatValue();
  return bEdited && v.has_value();
}

void CNumEdit::focusOutEvent(QFocusEvent* e) {
  QLineEdit::focusOutEvent(e);
  const bool bStored = ParseOnFocusLoss();
  if (m_bRenderPending) FormatValue();
  if (bStored) emit command(m_nCtrlId);
  if (m_bSpinCreated) m_spinBtn.SetActive(false);
  m_bHighlight = false;
  ApplyColours();
  InvalidateUnder();
  if (m_pBuddySlider) m_pBuddySlider->SetFocusLook(false);
}

void CNumEdit::keyPressEvent(QKeyEvent* e) {
  const Qt::KeyboardModifiers mods = e->modifiers();
  if (isReadOnly() && (mods & Qt::ShiftModifier)) return;
  const int nKey = e->key();
  if (m_pArrowSpin && (nKey == Qt::Key_Up || nKey == Qt::Key_Down)) {
    // The spin takes the arrow keys before the field sees them.
    m_pArrowSpin->OnDeltaPos(nKey == Qt::Key_Up ? 1 : -1);
    return;
  }
  QLineEdit::keyPressEvent(e);
  // Enter and Escape belong to the page's own handling; they never close it.
  if (nKey == Qt::Key_Return || nKey == Qt::Key_Enter || nKey == Qt::Key_Escape) e->accept();
  if (mods & (Qt::ControlModifier | Qt::ShiftModifier)) return;
  const int nVk = VirtualKeyOf(nKey);
  const int nId = m_nCtrlId;
  PostNotice(this, [this, nId, nVk] { emit ctrlNavKey(nId, nVk); });
}

bool CNumEdit::HandleClick() {
  if (parentWidget()) emit command(m_nCtrlId);
  if (!hasFocus()) {
    // The first click only brings the focus in, which selects the whole text.
    setFocus(Qt::MouseFocusReason);
    return true;
  }
  return false;
}

void CNumEdit::mousePressEvent(QMouseEvent* e) {
  m_bFocusClick = e->button() == Qt::LeftButton && HandleClick();
  if (m_bFocusClick) return;
  QLineEdit::mousePressEvent(e);
}

void CNumEdit::mouseReleaseEvent(QMouseEvent* e) {
  if (std::exchange(m_bFocusClick, false)) return;
  QLineEdit::mouseReleaseEvent(e);
}

void CNumEdit::mouseDoubleClickEvent(QMouseEvent* e) {
  QLineEdit::mouseDoubleClickEvent(e);
  PostNotice(this, [this] {
    if (!isReadOnly()) selectAll();
  });
}

void CNumEdit::mouseMoveEvent(QMouseEvent* e) {
  if (isReadOnly()) return;  // no selection by dragging
  QLineEdit::mouseMoveEvent(e);
}

void CNumEdit::resizeEvent(QResizeEvent* e) {
  QLineEdit::resizeEvent(e);
  if (m_bSpinCreated) m_spinBtn.setGeometry(rect());
}

void CNumEdit::ApplyColours() {
  QPalette pal = palette();
  const QColor crBack = m_bHighlight ? kHighlight : QColor(Qt::transparent);
  const QColor crText = m_bHighlight ? QColor(Qt::black) : QColor(Qt::white);
  for (auto group : {QPalette::Active, QPalette::Inactive}) {
    pal.setColor(group, QPalette::Base, crBack);
    pal.setColor(group, QPalette::Text, crText);
  }
  pal.setColor(QPalette::Disabled, QPalette::Base, Qt::transparent);
  setPalette(pal);
  setAutoFillBackground(m_bHighlight);
}

void CNumEdit::InvalidateUnder() {
  if (QWidget* p = parentWidget()) p->update(geometry());
  update();
}
