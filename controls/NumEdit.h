#pragma once
// The text field of every numeric parameter. It holds one value in device units and shows it by
// its value kind (controls/core/NumValue.h); a typed text becomes the value when the field loses
// the focus, clamped to the range, and the owner hears of it by a command notice.
//
// The value read back is always the value shown: the focus-loss parse and every rendering end
// the "modified" state, so a later GetValue never converts a rendered text once more.
#include <QColor>
#include <QLineEdit>
#include <QPointer>
#include <QString>

#include "controls/SpinBtn.h"
#include "controls/core/NumValue.h"
#include "controls/core/WinStyles.h"

class CBitmapSlider;
class CNumSpin;

class CNumEdit : public QLineEdit {
  Q_OBJECT
 public:
  explicit CNumEdit(QWidget* parent = nullptr, int nCtrlId = 0);

  void SetDlgCtrlID(int nId) { m_nCtrlId = nId; }
  int GetDlgCtrlID() const { return m_nCtrlId; }

  // The spin button over the whole field, hidden until the field is read-only.
  void CreateSpinButton(unsigned nID);
  // Binds the spin button (when it exists) to the spin its side zones step.
  void AttachSpin(unsigned nID, CNumSpin* pSpin);
  CSpinBtn& SpinButton() { return m_spinBtn; }
  bool SpinButtonCreated() const { return m_bSpinCreated; }

  // Bounds; the value becomes nMin, shown at the next rendering.
  void SetRange(int nMin, int nMax);
  void GetRange(int& nMin, int& nMax) const {
    nMin = m_nMin;
    nMax = m_nMax;
  }
  void SetScale(double dScale) { m_dScale = dScale; }
  void SetOffset(double dOffset) { m_dOffset = dOffset; }
  // Kind and unit text (UTF-8 for the kinds that compare it); renders.
  void SetValueKind(NumKind nKind, const QString& strUnit);
  NumKind GetValueKind() const { return m_nKind; }
  // Stores and renders a value within the range; one outside it is ignored.
  void SetValue(int nValue);
  // The value; a typed text not yet taken is read first, silently.
  int GetValue();
  bool IsModified() const { return m_bModified; }

  virtual bool FormatValue();

  void SetBuddySlider(CBitmapSlider* pSlider);
  CBitmapSlider* BuddySlider() const;
  void SetHighlight(bool bOn);
  bool IsHighlighted() const { return m_bHighlight; }
  // After a switch of the interface language: delay units and the OFF text follow it.
  void ApplyLanguage();

  // Returns the previous visibility, or the remembered shown state when nothing changed.
  virtual bool ShowWindow(int nCmdShow);
  bool ShowChanged() const { return m_bShowChanged; }
  virtual void EnableWindow(bool bEnable) { setEnabled(bEnable); }
  virtual void SetReadOnly(bool bReadOnly);

  // The spin whose arrow keys this field forwards (set by CNumSpin::SetBuddy).
  void SetArrowSpin(CNumSpin* pSpin);
  // At most nChars typed characters. Unlike QLineEdit's maximum length it never cuts a rendered
  // value: "-20.0dB" stays whole in a six-character level field.
  void SetLimitText(int nChars);

  static constexpr QColor kHighlight{137, 172, 209};

 signals:
  // A typed value was stored at the loss of the focus, or the field was clicked (sent at once).
  void command(int nCtrlId);
  // A key went down without Ctrl or Shift (posted): control id, key code.
  void ctrlNavKey(int nCtrlId, int nVirtualKey);

 protected:
  void focusInEvent(QFocusEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;

 private:
  NumValueSpec Spec() const;
  // Parse of a typed text at the loss of the focus; true when a value was stored from an edit.
  bool ParseOnFocusLoss();
  // A click on the field or its spin button: the notice, then the focus.
  bool HandleClick();
  void ApplyColours();
  void InvalidateUnder();

  // Buddies are borrowed; a page may destroy them in any order.
  QPointer<CBitmapSlider> m_pBuddySlider;
  CSpinBtn m_spinBtn;
  bool m_bSpinCreated = false;
  int m_nValue = 0;
  NumKind m_nKind = NumKind::kDelayMs;
  int m_nMax = 0;
  int m_nMin = 0;
  bool m_bModified = false;
  double m_dScale = 0.0;
  double m_dOffset = 0.0;
  int m_nTempCode = 75;  // 25 degrees Celsius + 50; nothing changes it
  QString m_strUnit;
  bool m_bHighlight = false;
  bool m_bShown = true;
  bool m_bShowChanged = false;
  // A silent read took a typed text that was not shown again; the loss of the focus shows it.
  bool m_bRenderPending = false;
  QPointer<CNumSpin> m_pArrowSpin;
  bool m_bFocusClick = false;  // the press only brought the focus in; its release is ours too
  int m_nCtrlId = 0;
};
