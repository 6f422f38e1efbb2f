#pragma once
// A skinned button with a shaped outline, a tooltip, check and radio behaviour and press-and-hold
// repeat.
#include <QColor>
#include <QFont>
#include <QTimer>

#include "controls/SkinButtonBase.h"

class CxSkinButton : public CSkinButtonBase {
  Q_OBJECT
 public:
  explicit CxSkinButton(QWidget* parent = nullptr, int nCtrlId = 0);

  // Ids 0 = none; a disabled id of 0 takes the normal one. Draw mode 0 plain, 1 stretched,
  // 2 tiled (bit 0x8000 gives plain and no focus rectangle). A mask makes every pixel that is
  // not white part of the button's outline.
  void SetSkin(int nNormal, int nDown, int nOver, int nDisabled, int nFocus, int nMask,
               int nDrawMode, bool bBorder, int nFocusWidth);
  QColor SetTextColor(QColor cr);
  void SetToolTipText(const QString& strText);
  void SetToolTipColor(QColor crText, QColor crBack);
  void SetRepeat(int nValue);

  // The check of a check-box or radio kind (a push-button kind stays unchecked). A radio kind
  // turned on unchecks the other skin buttons of its group (its siblings), posted.
  void SetCheck(int nCheck);
  int GetCheck() const { return m_nCheck; }
  void OnSkinBtnUncheck();

  static inline int s_nRepeatMs = 200;

 signals:
  // Posted every repeat period while the left button is held and repeat is on.
  void skinBtnRepeat(int nCtrlId, int nValue);

 protected:
  bool event(QEvent* e) override;
  void paintEvent(QPaintEvent*) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void leaveEvent(QEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;

 private:
  void DrawSkin(QPainter& p, int nId);

  int m_nNormal = 0, m_nDown = 0, m_nOver = 0, m_nDisabled = 0, m_nFocus = 0, m_nMask = 0;
  int m_nDrawMode = 1;
  bool m_bBorder = false;
  int m_nFocusWidth = 0;
  int m_nCheck = 0;
  bool m_bHover = false;
  bool m_bButtonDown = false;
  QColor m_crText{0, 0, 0};
  QColor m_crHighlight{255, 0, 0};
  QColor m_crTipText, m_crTipBack;
  QFont m_font;
  bool m_bRepeat = false;
  int m_nRepeatValue = 0;
  QTimer m_repeatTimer;
};
