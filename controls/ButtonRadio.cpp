/*
 * A style-drawn radio button or check box with a chosen text colour; radio buttons are
 * auto-exclusive among their siblings, check boxes are not.
 */
#include "controls/ButtonRadio.h"

#include <QStyleOptionButton>
#include <QStylePainter>

CButtonRadio::CButtonRadio(QWidget* parent, int nCtrlId, bool bCheckBox)
    : CSkinButtonBase(parent, nCtrlId), m_bCheckBox(bCheckBox) {
  setCheckable(true);
  setAutoExclusive(!bCheckBox);
  setMouseTracking(false);
}

void CButtonRadio::SetTextColor(QColor cr) {
  m_crText = cr;
  update();
}

QSize CButtonRadio::sizeHint() const {
  QStyleOptionButton opt;
  opt.initFrom(this);
  opt.text = text();
  const QSize textSize = fontMetrics().size(Qt::TextShowMnemonic, text());
  // The text size is widened by 24 pixels and heightened by 4 before the style adds its indicator.
  return style()->sizeFromContents(m_bCheckBox ? QStyle::CT_CheckBox : QStyle::CT_RadioButton, &opt,
                                   textSize + QSize(24, 4), this);
}

void CButtonRadio::paintEvent(QPaintEvent*) {
  // No background is filled: the page shows through around the mark and under the text.
  PaintDefault(m_bCheckBox ? QStyle::CE_CheckBox : QStyle::CE_RadioButton, m_crText);
}
