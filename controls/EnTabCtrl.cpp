/*
 * Paints the main window's tab control from the shared style word g_dwEnTabLook. GetTabColor picks
 * each tab's fill, DrawItem fills a tab (flat or as a gradient in two-row bands) and draws its
 * caption, and the border methods draw edges in lightened and darkened shades of that fill.
 * DrawItem records the tab it is painting in m_nLastItem, which GetTabColor reads, so an
 * unselected tab's colour depends on the last item drawn. Every method reads the global directly,
 * so a style change shows at the next paint.
 */
#include "controls/EnTabCtrl.h"

#include <QPainter>

#include "controls/SkinFont.h"
#include "controls/SystemColors.h"
#include "controls/core/ColorMath.h"

using namespace lumora::controls;

unsigned g_dwEnTabLook = 0;

namespace {
// The light shade of the unselected tab at index 3 and of the main window's frame.
const QColor kTabLight(227, 228, 238);
const QColor kTabBlue(127, 168, 222);

// Hands the colour to the colour math without its alpha byte, as 0xRRGGBB.
QColor Darken(const QColor& c, float f) {
  return QColor::fromRgb(DarkenColor(c.rgb() & 0xFFFFFF, f));
}
QColor Lighten(const QColor& c, float f) {
  return QColor::fromRgb(LightenColor(c.rgb() & 0xFFFFFF, f));
}

// Top and left edges take the first colour, right and bottom edges the second. The bottom-right
// corner pixel belongs to the second colour.
void Draw3dRect(QPainter& p, const QRect& r, const QColor& topLeft, const QColor& bottomRight) {
  p.fillRect(QRect(r.left(), r.top(), r.width() - 1, 1), topLeft);
  p.fillRect(QRect(r.left(), r.top(), 1, r.height() - 1), topLeft);
  p.fillRect(QRect(r.right(), r.top(), 1, r.height()), bottomRight);
  p.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), bottomRight);
}
}  // namespace

CEnTabCtrl::CEnTabCtrl(QWidget* parent) : CBaseTabCtrl(kSystem, parent) {
  // The face the frame was drawn for is a Verdana; the skin maps it onto an installed one.
  m_fontCaption = SkinFont("Verdana", 20);
}

void CEnTabCtrl::EnableCustomLook(bool bEnable, unsigned dwStyle) {
  g_dwEnTabLook = bEnable ? dwStyle : 0;
}

// Checks run in order. A selected tab with ETC_SELECTION is lightened (from black with ETC_COLOR,
// else from the button face). A selected tab otherwise uses the face. An unselected tab gets blue,
// or the light shade when the last drawn item is 3, with ETC_COLOR, or else a darkened face. The
// exception is ETC_FLAT set without ETC_BACKTABS, which gives the control's background.
QColor CEnTabCtrl::GetTabColor(bool bSelected) const {
  const unsigned look = g_dwEnTabLook;
  const QColor face = SystemColor(SysColor::BtnFace);
  if (bSelected && (look & ETC_SELECTION))
    return (look & ETC_COLOR) ? Lighten(Qt::black, 1.9f) : Lighten(face, 1.4f);
  if (bSelected) return face;
  if ((look & ETC_BACKTABS) || !(look & ETC_FLAT)) {
    if (look & ETC_COLOR) return m_nLastItem == 3 ? kTabLight : Darken(kTabBlue, 0.9f);
    return Darken(face, 0.9f);
  }
  return EffectiveBkColor();
}

QColor CEnTabCtrl::GetTabTextColor(bool bSelected) const {
  return Darken(bSelected ? QColor(255, 0, 0) : QColor(255, 255, 255), 0.9f);
}

void CEnTabCtrl::DrawMainBorder(TabDrawItem& item) {
  const QColor c = GetTabColor(false);
  Draw3dRect(*item.pDC, item.rcItem, Lighten(c, 1.5f), Darken(c, 0.75f));
}

void CEnTabCtrl::DrawItem(TabDrawItem& item) {
  QPainter& p = *item.pDC;
  const bool bSelected = item.itemID == GetCurSel();
  m_nLastItem = item.itemID;
  // A selected tab stops one row short of its rectangle; an unselected one reaches two rows below
  // it.
  QRect r = item.rcItem.adjusted(0, 0, 0, bSelected ? -1 : 2);

  const QColor from = GetTabColor(bSelected);
  if (g_dwEnTabLook & ETC_GRADIENT) {
    const QColor face = SystemColor(SysColor::BtnFace);
    const QColor base =
        ((g_dwEnTabLook & ETC_COLOR) && GetBkColor().isValid()) ? GetBkColor() : face;
    const QColor to = bSelected ? face : Darken(base, 0.7f);
    const int h = r.height();
    // Two-row bands interpolate linearly from 'from' at the top toward 'to'. For example, h = 20
    // and y = 10 gives the halfway colour; the last band stops short of 'to' itself.
    for (int y = 0; y < h; y += 2) {
      auto ch = [&](int a, int b) { return a + y * (b - a) / h; };
      p.fillRect(QRect(r.left(), r.top() + y, r.width(), 2),
                 QColor(ch(from.red(), to.red()), ch(from.green(), to.green()),
                        ch(from.blue(), to.blue())));
    }
  } else {
    p.fillRect(r, from);
  }

  r.adjust(3, bSelected ? 4 : 3, -3, 0);
  // A tab with an image leaves 19 pixels on its left for it.
  if (GetItemImage(item.itemID) >= 0) r.setLeft(r.left() + 19);
  // The caption is capped at 99 characters before being fitted to the width.
  QString caption = GetItemText(item.itemID).left(99);
  p.setFont(m_fontCaption);
  FitTextToWidth(caption, QFontMetrics(m_fontCaption), r.width());
  p.setPen(GetTabTextColor(bSelected));
  p.drawText(r, Qt::AlignHCenter | Qt::AlignTop, caption);
}

void CEnTabCtrl::DrawItemBorder(TabDrawItem& item) {
  Q_ASSERT(g_dwEnTabLook & ETC_FLAT);
  QPainter& p = *item.pDC;
  const bool bSelected = item.bSelected;
  const QColor c = GetTabColor(bSelected);
  const QColor light = Lighten(c, 1.5f), shade = Darken(c, 0.75f);
  QRect r = item.rcItem;

  if (bSelected || (g_dwEnTabLook & ETC_BACKTABS)) {
    r.setBottom(r.bottom() + (bSelected ? -1 : 1));
    auto left = [&](int w, const QColor& clr) {
      p.fillRect(r.left(), r.top(), w, r.height(), clr);
    };
    auto top = [&](const QColor& clr) { p.fillRect(r.left(), r.top(), r.width(), 1, clr); };
    auto right = [&](int w, const QColor& clr) {
      p.fillRect(r.right() + 1 - w, r.top(), w, r.height(), clr);
    };
    // Edges depend on the tab index. Index 3 gets none, 0 and 4 are shaded on the left, top and
    // right, and 9 gets light left and top edges only. Every other index gets light left and top
    // edges with a shaded right.
    switch (item.itemID) {
      case 3:
        break;
      case 0:
      case 4:
        left(4, shade);
        top(shade);
        right(3, shade);
        break;
      case 9:
        left(3, light);
        top(light);
        break;
      default:
        left(4, light);
        top(light);
        right(4, shade);
        break;
    }
    return;
  }
  // Unselected tabs without ETC_BACKTABS get only a six-pixel shade strip just left of the tab and
  // a one-pixel line at its right edge.
  p.fillRect(r.left() - 6, r.top(), 6, r.height(), shade);
  p.fillRect(r.right(), r.top(), 1, r.height(), shade);
}
