/*
 * Keeps a text and a colour and paints only the text, leaving the background unpainted. SetText
 * goes through SetWindowText to OnSetText, which stores the text and schedules a repaint.
 */
#include "controls/TransparentStatic.h"

#include <QPainter>

#include "controls/DrawText.h"
#include "controls/core/WinStyles.h"

CTransparentStatic::CTransparentStatic(QWidget* parent, unsigned dwStyle)
    : QWidget(parent), m_dwStyle(dwStyle) {}

void CTransparentStatic::SetText(const QString& strText) {
  // Compares only against m_strShown: text set directly through SetWindowText does not update it.
  if (strText == m_strShown) return;
  m_strShown = strText;
  SetWindowText(strText);
}

void CTransparentStatic::SetTextColor(QColor cr) {
  m_crTextColor = cr;
  update();
}

void CTransparentStatic::OnSetText(const QString& strText) {
  m_strWindowText = strText;
  update();  // the parent repaints beneath, so no old text is left behind
}

void CTransparentStatic::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setFont(font());
  p.setPen(m_crTextColor);
  // The layout flags come from the static style given at construction or in PreSubclassWindow.
  DrawTextFormat(p, rect(), m_strWindowText, TransparentStaticFormat(m_dwStyle));
}
