/*
 * Draws a two-state indicator. Each setter stores its values and repaints at once, and paintEvent
 * takes the background, text colour and label from the current state. The label is drawn centred
 * on one line in a heavy 16-point Arial.
 */
#include "controls/MuteStatic.h"

#include <QPainter>

#include "controls/SkinFont.h"

CMuteStatic::CMuteStatic(QWidget* parent) : QWidget(parent) { setCursor(Qt::PointingHandCursor); }

void CMuteStatic::SetTexts(const QString& strOn, const QString& strOff) {
  m_strOn = strOn;
  m_strOff = strOff;
  // repaint() paints before returning, unlike a queued update().
  repaint();
}

void CMuteStatic::SetOnColors(QColor crText, QColor crBack) {
  m_crOnText = crText;
  m_crOnBack = crBack;
  repaint();
}

void CMuteStatic::SetOffColors(QColor crText, QColor crBack) {
  m_crOffText = crText;
  m_crOffBack = crBack;
  repaint();
}

void CMuteStatic::SetState(bool bOn) {
  m_bOn = bOn;
  repaint();
}

void CMuteStatic::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), m_bOn ? m_crOnBack : m_crOffBack);
  p.setFont(SkinFont("Arial", 16, 900));
  p.setPen(m_bOn ? m_crOnText : m_crOffText);
  p.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, m_bOn ? m_strOn : m_strOff);
}
