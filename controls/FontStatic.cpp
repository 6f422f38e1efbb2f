/*
 * Draws one line of text in a skinned Arial of m_nFontHeight, placed by three alignment flags over
 * an optional fill. Setters store state and ask for a repaint. A QBasicTimer flips a blink phase
 * that overrides the text colour with alternating red and near-white.
 */
#include "controls/FontStatic.h"

#include <QPainter>
#include <QTimerEvent>

#include "controls/SkinFont.h"

namespace {
constexpr unsigned kStyleCentre = 0x20;
constexpr unsigned kStyleRight = 0x80;
constexpr unsigned kStyleLeft = 0x40;
}  // namespace

CFontStatic::CFontStatic(QWidget* parent) : QWidget(parent) {}

void CFontStatic::SetTextStyle(const QString& strText, int nHeight, QColor crText,
                               unsigned nFlags) {
  m_strStyleText = strText;
  m_nFontHeight = nHeight;
  // Text and height are stored every time, but flags and alignment are applied only when the
  // colour differs; otherwise no repaint is requested.
  if (crText == m_crText) return;
  m_crText = crText;
  m_nStyleFlags = nFlags;
  m_bAlignCentre = m_bAlignLeft = m_bAlignRight = false;
  // Centre wins over right, and right over left. With none of the bits set, all three flags stay
  // false and the paint centres.
  if (nFlags & kStyleCentre)
    m_bAlignCentre = true;
  else if (nFlags & kStyleRight)
    m_bAlignRight = true;
  else if (nFlags & kStyleLeft)
    m_bAlignLeft = true;
  update();
}

void CFontStatic::SetText(const QString& strText) {
  m_strText = strText;
  update();
}

void CFontStatic::SetTextColor(QColor cr) {
  m_crText = cr;
  repaint();
}

void CFontStatic::SetBkColor(QColor cr) {
  m_crBack = cr;
  m_bFillBack = true;
  repaint();
}

void CFontStatic::SetFontSize(int nHeight) {
  m_nFontHeight = nHeight;
  update();
}

// These are only stored and take effect at the next SetNumber. For example, with offset 100 and
// suffix "%", SetNumber(150) shows "50%".
void CFontStatic::SetNumberFormat(int nOffset, const QString& strSuffix) {
  m_nNumberOffset = nOffset;
  m_strNumberSuffix = strSuffix;
}

void CFontStatic::SetNumber(int nValue) {
  SetText(QString::number(nValue - m_nNumberOffset) + m_strNumberSuffix);
}

void CFontStatic::StartBlink() {
  m_bBlink = true;
  m_bBlinkPhase = false;
  // The phase starts false, so the paints before the first tick show red.
  m_blinkTimer.start(s_nBlinkMs, this);
}

void CFontStatic::StopBlink() {
  m_bBlink = m_bBlinkPhase = false;
  m_blinkTimer.stop();
  update();
}

void CFontStatic::timerEvent(QTimerEvent* e) {
  // Timers other than the blink timer go to the base class.
  if (e->timerId() != m_blinkTimer.timerId()) return QWidget::timerEvent(e);
  m_bBlinkPhase = !m_bBlinkPhase;
  repaint();
}

void CFontStatic::paintEvent(QPaintEvent*) {
  QPainter p(this);
  QColor text = m_crText;
  if (m_bBlink) text = m_bBlinkPhase ? QColor(250, 250, 250) : QColor(255, 0, 0);
  if (m_bFillBack) p.fillRect(rect(), m_crBack);
  p.setFont(SkinFont("Arial", m_nFontHeight, 400));
  p.setPen(text);
  Qt::Alignment align = Qt::AlignHCenter;
  // Left takes precedence over right, and centring is the fallback, so m_bAlignCentre is not read
  // here.
  if (m_bAlignLeft)
    align = Qt::AlignLeft;
  else if (m_bAlignRight)
    align = Qt::AlignRight;
  QString line = m_strText;
  line.replace('\n', ' ');
  p.drawText(rect(), align | Qt::AlignVCenter | Qt::TextSingleLine, line);
}
