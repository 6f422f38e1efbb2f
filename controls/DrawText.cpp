/*
 * Translates the DT_ format bits into Qt alignment and text flags, rewrites the text for elision
 * and single-line mode, and draws it with one QPainter::drawText call.
 */
#include "controls/DrawText.h"

#include <QFontMetrics>
#include <QPainter>

#include "controls/core/WinStyles.h"

void DrawTextFormat(QPainter& p, const QRect& r, const QString& strText, unsigned nFormat) {
  int flags = 0;
  if (nFormat & DT_CENTER)
    flags |= Qt::AlignHCenter;
  else if (nFormat & DT_RIGHT)
    flags |= Qt::AlignRight;
  else
    flags |= Qt::AlignLeft;
  const bool single = nFormat & DT_SINGLELINE;
  if (single && (nFormat & DT_VCENTER))
    flags |= Qt::AlignVCenter;
  else if (single && (nFormat & DT_BOTTOM))
    flags |= Qt::AlignBottom;
  else
    flags |= Qt::AlignTop;
  if (!single && (nFormat & DT_WORDBREAK)) flags |= Qt::TextWordWrap;
  QString text = strText;
  if (!(nFormat & DT_NOPREFIX)) flags |= Qt::TextShowMnemonic;
  // Any ellipsis bit elides the text to the rectangle's width. Only DT_PATH_ELLIPSIS without
  // DT_END_ELLIPSIS elides in the middle, so DT_PATH_ELLIPSIS|DT_END_ELLIPSIS elides at the end.
  if (nFormat & (DT_END_ELLIPSIS | DT_PATH_ELLIPSIS | DT_WORD_ELLIPSIS)) {
    const Qt::TextElideMode mode = (nFormat & DT_PATH_ELLIPSIS) && !(nFormat & DT_END_ELLIPSIS)
                                       ? Qt::ElideMiddle
                                       : Qt::ElideRight;
    text = QFontMetrics(p.font()).elidedText(text, mode, r.width());
  }
  // On a single line, line breaks are drawn as spaces instead of starting new lines.
  if (single) text.replace('\n', ' ');
  p.drawText(r, flags, text);
}
