#pragma once
// A static text in Arial of a chosen height and colour, left, centred or right, optionally on a
// filled background.
#include <QBasicTimer>
#include <QColor>
#include <QWidget>

class CFontStatic : public QWidget {
  Q_OBJECT
 public:
  explicit CFontStatic(QWidget* parent = nullptr);

  // Keeps the text (not shown) and height; a colour other than the current one is taken with the
  // alignment flags (0x20 centre, else 0x80 right, else 0x40 left).
  void SetTextStyle(const QString& strText, int nHeight, QColor crText, unsigned nFlags);
  void SetText(const QString& strText);
  QString GetWindowText() const { return m_strText; }
  void SetTextColor(QColor cr);
  void SetBkColor(QColor cr);
  void SetFontSize(int nHeight);
  void SetAlignLeft(bool bOn) { m_bAlignLeft = bOn, update(); }
  void SetAlignRight(bool bOn) { m_bAlignRight = bOn, update(); }
  // Shows value minus the offset, then the suffix.
  void SetNumberFormat(int nOffset, const QString& strSuffix);
  void SetNumber(int nValue);
  void StartBlink();
  void StopBlink();

  bool m_bFillBack = false;
  bool m_bAlignCentre = true;
  bool m_bAlignLeft = false;
  bool m_bAlignRight = false;
  QColor m_crText{0, 0, 0};
  QColor m_crBack{0, 0, 0};
  int m_nFontHeight = 14;
  bool m_bBlink = false;
  bool m_bBlinkPhase = false;
  unsigned m_nStyleFlags = 0;
  QString m_strStyleText;

  static inline int s_nBlinkMs = 1000;

 protected:
  void paintEvent(QPaintEvent*) override;
  void timerEvent(QTimerEvent* e) override;

 private:
  QString m_strText;
  int m_nNumberOffset = 0;
  QString m_strNumberSuffix;
  QBasicTimer m_blinkTimer;
};
