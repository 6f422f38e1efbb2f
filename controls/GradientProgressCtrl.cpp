/*
 * Paints the bar from a snapshot of its atomics. State copies the bounds, the position, the bar's
 * length along its axis and both end colours as 24-bit RGB. LayoutProgress turns that snapshot
 * into coloured bands, and paintEvent fills each band across the bar's full thickness, then fills
 * what is left with the background colour. The GUI-thread setters ask for a repaint directly;
 * SetPos only posts one through the mailbox.
 */
#include "controls/GradientProgressCtrl.h"

#include <QPainter>

#include "controls/SystemColors.h"

using namespace lumora::controls;

CGradientProgressCtrl::CGradientProgressCtrl(QWidget* parent)
    : QWidget(parent), m_clrBk(SystemColor(SysColor::BtnFace)) {
  // Every pixel is painted each time; skipping the erase keeps frequent updates from flickering.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void CGradientProgressCtrl::SetRange(int nLower, int nUpper) {
  m_nLower = nLower;
  m_nUpper = nUpper;
  // A new range restarts the bar, so an old position outside the new bounds is never drawn.
  m_nPos = nLower;
  update();
}

void CGradientProgressCtrl::SetPos(int nPos) {
  // std::min needs two ints, so the atomic bound is loaded first; a value below the lower bound is
  // stored as given.
  m_nPos = std::min(nPos, m_nUpper.load());
  m_repaints.Post([this] { update(); });
}

int CGradientProgressCtrl::StepIt() {
  // Returns the position before the step: at 95 with step 10 it returns 95 and stores min(105,
  // 100) = 100.
  const int nOld = m_nPos.load();
  SetPos(nOld + m_nStep);
  return nOld;
}

void CGradientProgressCtrl::SetBkColor(const QColor& clr) {
  m_clrBk = clr;
  update();
}

void CGradientProgressCtrl::SetShowPercent(bool bShow) {
  m_bShowPercent = bShow;
  update();
}

void CGradientProgressCtrl::SetVertical(bool bVertical) {
  m_bVertical = bVertical;
  update();
}

ProgressState CGradientProgressCtrl::State() const {
  ProgressState s;
  s.lower = m_nLower;
  s.upper = m_nUpper;
  s.position = m_nPos;
  s.extent = m_bVertical ? height() : width();
  // The mask drops the alpha byte, leaving 0xRRGGBB for the layout.
  s.start = m_clrStart.rgb() & 0xFFFFFF;
  s.end = m_clrEnd.rgb() & 0xFFFFFF;
  return s;
}

void CGradientProgressCtrl::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const ProgressState s = State();
  const ProgressLayout layout = LayoutProgress(s);
  if (layout.backgroundOnly) {
    p.fillRect(rect(), m_clrBk);
    return;
  }
  // A band runs across the whole bar; 'from' and 'to' are along its length.
  auto span = [this](int from, int to) {
    return m_bVertical ? QRect(0, from, width(), to - from) : QRect(from, 0, to - from, height());
  };
  for (const GradientBand& band : layout.bands)
    p.fillRect(span(band.from, band.to), QColor::fromRgb(band.colour));
  if (layout.backgroundFrom >= 0) p.fillRect(span(layout.backgroundFrom, s.extent), m_clrBk);

  if (m_bShowPercent) {
    p.setPen(m_clrText);
    p.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine,
               QString::fromStdString(ProgressPercentText(s)));
  }
}
