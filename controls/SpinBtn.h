#pragma once
// The bitmap spin button a numeric field lays over itself while it is read-only: it shows the
// field's text on a picture with a left (down), a middle and a right (up) zone, and steps a bound
// numeric spin from its side zones while it is active.
#include <QAbstractButton>
#include <QColor>
#include <QPointer>
#include <QRect>
#include <QTimer>

class CNumSpin;

class CSpinBtn : public QAbstractButton {
  Q_OBJECT
 public:
  enum Zone : int { kZoneNone = 0, kZoneLeft = 1, kZoneMiddle = 2, kZoneRight = 3 };

  explicit CSpinBtn(QWidget* parent = nullptr);

  void SetDlgCtrlID(int nId) { m_nCtrlId = nId; }
  int GetDlgCtrlID() const { return m_nCtrlId; }

  // The pictures of no zone and of each lit zone. Sizes the button to the first and lays out the
  // zones: each side zone is the width / 5.5.
  void SetBitmaps(unsigned nNone, unsigned nLeft, unsigned nMiddle, unsigned nRight);
  // Active: the middle zone lights and the side zones step; inactive: no zone lit.
  void SetActive(bool bActive);
  bool IsActive() const { return m_bActive; }
  void BindSpin(unsigned nId, CNumSpin* pSpin);

  int LitZone() const { return m_nZone; }
  // A held side zone steps by itself (until the release).
  bool IsRepeating() const { return m_timerRepeat.isActive(); }
  QRect ZoneRect(int nZone) const;

  // Repeat timing of a held side zone; tests shorten them.
  int m_nHoverMs = 1000;  // hold before the repeat starts
  int m_nRepeatMs = 100;

 signals:
  // A press on the button, which the owning field handles as a click on itself.
  void spinPressed(int nCtrlId);

 protected:
  void paintEvent(QPaintEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void leaveEvent(QEvent* e) override;
  void wheelEvent(QWheelEvent* e) override;

 private:
  int ZoneAt(QPoint pt) const;
  void SetZone(int nZone);
  // The left zone steps the bound spin down, the right zone up.
  void StepByZone();

  unsigned m_nBmpNone = 0, m_nBmpLeft = 0, m_nBmpMiddle = 0, m_nBmpRight = 0;
  unsigned m_nBmpDisabled = 0;
  QColor m_crText{255, 255, 255};
  QColor m_crTextDisabled{155, 155, 155};
  bool m_bActive = false;
  bool m_bPressed = false;
  QRect m_rcLeft, m_rcMiddle, m_rcRight;
  int m_nZone = kZoneNone;
  unsigned m_nSpinId = 0;
  QPointer<CNumSpin> m_pSpin;  // borrowed
  bool m_bSpinBound = false;
  short m_nWheelDelta = 0;
  int m_nCtrlId = 0;
  QTimer m_timerHover;   // the hold before repeating
  QTimer m_timerRepeat;  // steps while a side zone is held
};
