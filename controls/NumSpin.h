#pragma once
// The up-down control of a numeric field. It keeps the range, steps the field's value by a step
// mode taken from the field's value kind (whole cm or inch for delays, the response-graph grid
// for frequencies, 0.1 / 0.5 for the compressor ratio, one unit otherwise) and tells its owner.
// It also serves the field's Up and Down keys. Every step starts from the field's current value.
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include "controls/core/NumValue.h"

class CNumEdit;

class CNumSpin : public QWidget {
  Q_OBJECT
 public:
  explicit CNumSpin(QWidget* parent = nullptr, int nCtrlId = 0);

  void SetDlgCtrlID(int nId) { m_nCtrlId = nId; }
  int GetDlgCtrlID() const { return m_nCtrlId; }

  virtual void SetBuddy(CNumEdit* pEdit);
  virtual CNumEdit* GetBuddy() const;
  virtual void GetRange32(int& nLower, int& nUpper) const {
    nLower = m_nLower;
    nUpper = m_nUpper;
  }
  // Bounds, given to the buddy too (its value moves to nLower, not shown); the buddy's kind at
  // this moment becomes the step mode.
  virtual void SetRange32(int nLower, int nUpper);
  // The buddy's value, a typed text read first.
  virtual int GetPos();
  // A position outside the range is clamped, and the owner told before it is stored.
  virtual void SetPos(int nPos);
  virtual bool IsBuddyModified() const;

  void SetStepMode(int nMode) { m_nStepMode = nMode; }
  int GetStepMode() const { return m_nStepMode; }
  NumKind GetBuddyKind() const;
  void SetIndex(int nIndex) { m_nIndex = nIndex; }
  int GetIndex() const { return m_nIndex; }

  // One arrow step of delta d (the arrows, held or not, and the buddy's arrow keys).
  void OnDeltaPos(int d);
  // One step of the bitmap spin button, -1 or +1.
  void Step(int nDelta);

  // One tick of the notice timer while an arrow is held: tells the owner when the position
  // changed since the last notice. One tick of the held arrow's own repeat: one more step. Tests
  // add ticks of their own, so what they count never depends on when a busy machine gets round
  // to the timers.
  void OnNoticeTimer();
  void OnArrowTimer();
  // The notice timer's period while an arrow is held; 0 while none is.
  int NoticePeriodMs() const { return m_timerNotice.isActive() ? m_timerNotice.interval() : 0; }

  // How often the owner hears of a held arrow, and the arrow's own repeat; tests shorten them.
  int m_nRepeatMs = 400;
  int m_nArrowDelayMs = 400;
  int m_nArrowRepeatMs = 50;

 signals:
  // The position changed (sent at once; while an arrow is held, at most once per notice period).
  void command(int nCtrlId);
  // A delay stepped in display units outside a press (posted): control id, step delta.
  void numSpinStep(int nCtrlId, int nDelta);
  // SetPos got a position outside the range (sent, before the clamped value is stored).
  void numSpinClamped();

 protected:
  void paintEvent(QPaintEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;

 private:
  // Sets the buddy, tells the owner, and in mode 2 posts the step.
  void FinishStep(int a, int d);

  QPointer<CNumEdit> m_pBuddyEdit;  // borrowed
  int m_nPos = 0;
  int m_nLower = 0;
  int m_nUpper = 100;
  bool m_bHeld = false;
  bool m_bChanged = false;
  int m_nStepMode = 0;
  int m_nIndex = -1;
  int m_nCtrlId = 0;
  int m_nHeldDelta = 0;  // +1 on the upper arrow, -1 on the lower
  QTimer m_timerNotice;
  QTimer m_timerArrow;
};
