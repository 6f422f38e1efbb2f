/*
 * Paints the lamp row from a CLampRowState that tracks the mask and whether a repaint is due.
 */
#include "controls/SLamp.h"

#include <QPainter>

// paintEvent fills the whole rectangle, so Qt need not clear the background first.
CSLamp::CSLamp(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_OpaquePaintEvent); }

void CSLamp::CalcLayout() {
  m_rcClient = rect();
  // A row 260 pixels wide gives lamps 20 pixels wide, since the width is split into 13 parts.
  m_sizeLamp = QSize(m_rcClient.width() / 13, m_rcClient.height());
  update();
}

void CSLamp::SetLampMask(unsigned nMask) {
  // Only a mask the state reports as changed causes a repaint.
  if (m_state.SetLampMask(nMask)) update();
}

void CSLamp::ClearLamps() {
  m_state.ClearLamps();
  update();
}

void CSLamp::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), QColor::fromRgb(kLampGround));
  const auto lamps = LampRowLayout(m_rcClient.width(), m_rcClient.height());
  for (int i = 0; i < kLampCount; ++i) {
    const LampRect& r = lamps[i];
    p.fillRect(QRect(r.x, r.y, r.w, r.h),
               QColor::fromRgb(m_state.IsLit(i) ? LampLitColor(i) : kLampUnlit));
  }
  m_state.Drawn();
}
