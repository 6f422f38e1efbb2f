#pragma once
// The link indicator: a text on a dark fill that can blink red.
#include <QBasicTimer>
#include <QColor>
#include <QFont>

#include "controls/SkinButtonBase.h"

class CShow_Link : public CSkinButtonBase {
  Q_OBJECT
 public:
  explicit CShow_Link(QWidget* parent = nullptr, int nCtrlId = 0);

  void SetText(const QString& strText) { setText(strText); }
  // Borrowed; nullptr keeps the widget's font.
  void SetTextFont(const QFont* pFont) { m_pFont = pFont, update(); }
  void StartBlink();
  void StopBlink();
  // The blink timer runs (from StartBlink until StopBlink).
  bool IsBlinkTimerOn() const { return m_blinkTimer.isActive(); }

  QColor m_crNormal{250, 250, 250};
  QColor m_crBlinkOff{250, 250, 250};
  QColor m_crBlinkOn{255, 0, 0};
  QColor m_crFill{73, 72, 72};
  const QFont* m_pFont = nullptr;
  bool m_bBlink = false;
  bool m_bBlinkPhase = false;

  static inline int s_nBlinkMs = 1001;

  // The text colour the next paint uses.
  QColor CurrentTextColor() const;

 protected:
  void paintEvent(QPaintEvent*) override;
  void timerEvent(QTimerEvent* e) override;

 private:
  QBasicTimer m_blinkTimer;
};
