#pragma once
// The two-state switch of the pages and the main window: one image set for each value of its
// check flag, which only the owner changes. It draws no text.
#include <QColor>
#include <QFont>
#include <QString>
#include <QTimer>

#include "controls/SkinButtonBase.h"
#include "controls/core/ButtonLooks.h"

class CXPButton : public CSkinButtonBase {
  Q_OBJECT
 public:
  explicit CXPButton(QWidget* parent = nullptr, int nCtrlId = 0);

  void SetBitmaps(int nOnNormal, int nOnHover, int nOnDown, int nNormal, int nHover, int nDown);
  void SetChecked(bool bOn);
  bool IsChecked() const { return m_state.bChecked; }
  void SetDisabled(bool bOn);
  void SetDisabledBitmaps(int nOn, int nOff);
  void SetLatched(bool bOn);
  void SetLatchedBitmaps(int nOn, int nOff);
  void SetAutoRepeat(bool bOn) { m_bAutoRepeat = bOn; }
  // The held button posts repeats (until the release).
  bool IsRepeating() const { return m_repeatTimer.isActive(); }
  void SetSound(bool bEnabled, const QString& strName);
  void SetHoverSound(bool bOn) { m_bHoverSound = bOn; }
  void SetTextColor(QColor cr);
  void SetHoverTextColor(QColor cr);
  // A text static whose area is refreshed after each paint (it may overlap the button).
  void SetLinkedStatic(QWidget* pStatic) { m_pLinkedStatic = pStatic; }

  // The id the next paint shows; 0 keeps the last picture.
  int CurrentImage() const;
  static inline int s_nRepeatMs = 80;

 signals:
  // Posted every repeat period while the left button is held and auto-repeat is on.
  void xpBtnRepeat(int nCtrlId, int nCount);

 protected:
  void paintEvent(QPaintEvent*) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void leaveEvent(QEvent* e) override;

 private:
  void Paint();
  void RefreshLook() override;
  void PlaySound();

  XPButtonIds m_ids;
  XPButtonState m_state;
  int m_nLastDrawn = 0;
  QFont m_font;
  QColor m_crText{0, 0, 0};
  QColor m_crHoverText{255, 0, 0};
  bool m_bHoverSound = false;
  bool m_bSoundEnabled = false;
  QString m_strSound;
  bool m_bAutoRepeat = false;
  int m_nRepeatCount = 0;
  QTimer m_repeatTimer;
  QWidget* m_pLinkedStatic = nullptr;
};
