#include "controls/HeaderCtrlCl.h"

#include <QPainter>

#include "controls/ListFonts.h"
#include "controls/SystemColors.h"

using namespace lumora::controls;

CHeaderCtrlCl::CHeaderCtrlCl(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {
  // Columns keep the widths their owner gives them: dragging a divider changes nothing.
  setSectionResizeMode(QHeaderView::Fixed);
  setSectionsMovable(false);
  setSectionsClickable(false);
  setHighlightSections(false);
}

QSize CHeaderCtrlCl::sizeHint() const {
  QSize s = QHeaderView::sizeHint();
  // Room for the title's font and a two-pixel margin above and below it.
  const int base = QFontMetrics(ListCellFont()).height() + 4;
  s.setHeight(int(float(base) * m_fHeightFactor));
  return s;
}

QColor CHeaderCtrlCl::GradientLine(int n) const {
  auto ch = [this, n](int start) { return std::max(0, start - n * m_nStep); };
  return QColor(ch(m_nRed), ch(m_nGreen), ch(m_nBlue));
}

void CHeaderCtrlCl::PaintGradient(QPainter& p, int left, int right) const {
  for (int y = 0; y < height(); ++y) p.fillRect(QRect(left, y, right - left, 1), GradientLine(y));
}

Qt::Alignment AlignmentFromDigit(QChar digit) {
  if (digit == '0') return Qt::AlignLeft;
  if (digit == '2') return Qt::AlignRight;
  return Qt::AlignHCenter;
}

void CHeaderCtrlCl::paintEvent(QPaintEvent*) {
  QPainter p(viewport());
  p.fillRect(viewport()->rect(), SystemColor(SysColor::BtnFace));
  const QFont font = ListCellFont();
  const int fontHeight = QFontMetrics(font).height();
  p.setFont(font);
  int lastRight = -1;
  for (int visual = 0; visual < count(); ++visual) {
    const int i = logicalIndex(visual);
    const int left = sectionViewportPosition(i);
    const int right = left + sectionSize(i);  // exclusive
    // The first pixel column keeps the background: it separates the columns.
    PaintGradient(p, left + 1, right);
    lastRight = right;
    if (i >= m_titles.size()) continue;  // a column not inserted through the list has no title
    const QChar digit = i < m_strAlign.size() ? m_strAlign[i] : QChar('1');
    QRect r(left, 0, right - left, height());
    if (digit == '0') r.setLeft(r.left() + 3);
    if (digit == '2') r.setRight(r.right() - 3);
    r.translate(0, (height() - fontHeight) / 2);
    p.setPen(m_clrText);
    p.drawText(r, AlignmentFromDigit(digit) | Qt::AlignTop, m_titles[i]);
  }
  if (count() > 0) PaintGradient(p, lastRight + 1, viewport()->width());
}
