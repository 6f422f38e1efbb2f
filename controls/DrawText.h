#pragma once
// Text drawing with the format bits the widgets were laid out with (DT_CENTER, DT_VCENTER ...).
#include <QRect>
#include <QString>

class QPainter;

// Draws text in r: horizontal placement from DT_CENTER/DT_RIGHT; DT_VCENTER and DT_BOTTOM take
// effect on a single line only, as the layouts expect; DT_WORDBREAK wraps; the ellipsis bits
// elide; an ampersand marks a mnemonic unless DT_NOPREFIX.
void DrawTextFormat(QPainter& p, const QRect& r, const QString& strText, unsigned nFormat);
