/*
 * Draws a group box frame with a caption set into its top line. The template given to
 * PreSubclassWindow sets the caption, alignment and edge flags, and ComputeBoxRect shrinks the
 * widget rectangle by those edges on each resize. Painting takes the caption gap from
 * GroupBoxCaptionGap and draws polylines that stop at the gap ends, in one of three box styles,
 * then the caption. Line colours start as the system shadow and highlight colours.
 */
#include "controls/SxGroupBox.h"

#include <QFontMetrics>
#include <QPainter>

#include "controls/SkinFont.h"
#include "controls/SystemColors.h"

using namespace lumora::controls;

namespace {
// Height of the paint device's stock font, from which the caption line is placed.
constexpr int kStockFontHeight = 16;
// Widths of the window edges that the template's extended styles add.
constexpr int kEdge = 2;
constexpr int kBorder = 1;
}  // namespace

QFont CSxLogFont::ToFont() const {
  // Point sizes are fixed at 96 dots per inch so that layouts never scale.
  QFont f = SkinFont(strFace, qRound(nPointTenths / 10.0 * 96.0 / 72.0), nWeight);
  f.setItalic(bItalic);
  return f;
}

CSxGroupBox::CSxGroupBox(QWidget* parent)
    : QWidget(parent),
      m_clrDark(SystemColor(SysColor::BtnShadow)),
      m_clrLight(SystemColor(SysColor::BtnHighlight)),
      m_clrDisabledDark(m_clrDark),
      m_clrDisabledLight(m_clrLight),
      m_fontCaption(CSxLogFont{100, 700, false, "Arial"}.ToFont()) {}

void CSxGroupBox::PreSubclassWindow(const SxGroupBoxTemplate& t) {
  m_template = t;
  m_strCaption = t.strCaption;
  setWindowTitle(t.strCaption);
  SetAlignment(t.nAlign);
  // The box is always etched, whatever the template's button style says.
  m_nBoxStyle = kEtched;
  m_bHideCaption = t.bHideCaption;
  ComputeBoxRect();
}

void CSxGroupBox::ComputeBoxRect() {
  QRect r = rect();
  const SxGroupBoxTemplate& t = m_template;
  if (t.bModalFrame) {
    // Each edge shrinks the box and then gives one pixel back on the left; a 200x100 widget with
    // only the modal frame gets left 3, top 4, right 195, bottom 95.
    r.adjust(2 * kEdge, 2 * kEdge, -2 * kEdge, -2 * kEdge);
    r.setLeft(r.left() - 1);
  }
  if (t.bClientEdge) {
    r.adjust(kEdge + 1, kEdge + 1, -(kEdge + 1), -(kEdge + 1));
    r.setLeft(r.left() - 1);
    if (t.bModalFrame) r.setRight(r.right() + 1);
  }
  if (t.bStaticEdge) {
    r.adjust(2 * kBorder, 2 * kBorder, -2 * kBorder, -2 * kBorder);
    r.setLeft(r.left() - 1);
  }
  m_rcBox = r;
}

void CSxGroupBox::resizeEvent(QResizeEvent*) { ComputeBoxRect(); }

void CSxGroupBox::SetText(const QString& strText, bool bRedraw) {
  m_strCaption = strText;
  setWindowTitle(strText);
  if (bRedraw) repaint();
}

void CSxGroupBox::SetLineColors(const QColor& clrDark, const QColor& clrLight, bool bRedraw) {
  m_clrDark = clrDark.isValid() ? clrDark : m_clrDisabledDark;
  m_clrLight = clrLight.isValid() ? clrLight : m_clrDisabledLight;
  if (bRedraw) update();
}

void CSxGroupBox::GetLineColors(QColor& clrDark, QColor& clrLight) const {
  clrDark = m_clrDark;
  clrLight = m_clrLight;
}

void CSxGroupBox::SetTextColor(const QColor& clr, bool bRedraw) {
  m_clrText = clr;
  if (bRedraw) update();
}

void CSxGroupBox::SetFont(const CSxLogFont* pFont) {
  // A null font gives an 8-point normal face: 8 * 96 / 72 = 10.67, rounded to 11 pixels.
  m_fontCaption = pFont ? pFont->ToFont() : CSxLogFont{80, 400, false, "MS Sans Serif"}.ToFont();
}

void CSxGroupBox::SetAlignment(int nAlign) {
  // Any value other than right or centre becomes left.
  m_nAlign =
      (nAlign == kGroupAlignRight || nAlign == kGroupAlignCentre) ? nAlign : int(kGroupAlignLeft);
}

void CSxGroupBox::SetTextOffset(int x, int y) {
  m_nOffsetX = x;
  m_nOffsetY = y;
}

void CSxGroupBox::SetBoxStyle(int nStyle) {
  m_nBoxStyle = (nStyle == kDoubleOuter || nStyle == kFlat) ? nStyle : int(kEtched);
}

void CSxGroupBox::Refresh() {
  // Re-applying the stored template resets the caption, alignment, hide flag and box style to the
  // template's and recomputes the box.
  PreSubclassWindow(m_template);
  repaint();
}

// The top line sits half the stock font height below the box top, less one; a box top of 9 puts it
// at 16.
int CSxGroupBox::CaptionLineY() const { return m_rcBox.top() + kStockFontHeight / 2 - 1; }

CaptionGap CSxGroupBox::CaptionGapNow() const {
  const int w = QFontMetrics(m_fontCaption).horizontalAdvance(m_strCaption);
  // Edges here are exclusive on the right and bottom, as the frame's coordinates below.
  return GroupBoxCaptionGap(m_nAlign, m_rcBox.left(), m_rcBox.right() + 1, m_nOffsetX, w);
}

void CSxGroupBox::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const bool bEnabled = isEnabled();
  const int w = m_nLineWidth;
  const int l = m_rcBox.left();
  // Right and bottom are made exclusive, one past the last pixel of m_rcBox.
  const int r = m_rcBox.right() + 1, b = m_rcBox.bottom() + 1;
  const int y = CaptionLineY();
  const CaptionGap gap = CaptionGapNow();
  const int x1 = gap.x1, x2 = gap.x2;

  QPen dark(bEnabled ? m_clrDark : m_clrDisabledDark, w, Qt::SolidLine, Qt::SquareCap);
  QPen light(bEnabled ? m_clrLight : m_clrDisabledLight, w, Qt::SolidLine, Qt::SquareCap);
  auto polyline = [&p](const QPen& pen, std::initializer_list<QPoint> pts) {
    p.setPen(pen);
    p.drawPolyline(pts.begin(), int(pts.size()));
  };

  if (m_nBoxStyle == kFlat || m_nBoxStyle == kDoubleOuter) {
    // Flat and double-outer draw the dark line from one gap end round the box to the other;
    // double-outer adds a light line one line width outside it.
    polyline(dark, {{x1, y}, {l, y}, {l, b}, {r, b}, {r, y}, {x2, y}});
    if (m_nBoxStyle == kDoubleOuter)
      polyline(light, {{x1, y - w},
                       {l - w, y - w},
                       {l - w, b + w},
                       {r + w, b + w},
                       {r + w, y - w},
                       {x2, y - w}});
  } else {
    // The etched look draws the dark line inset by one width at the right and bottom, then light
    // lines one width inside it. The top-right light segment is drawn apart so the caption gap
    // stays open.
    polyline(dark, {{x1, y}, {l, y}, {l, b - w}, {r - w, b - w}, {r - w, y}, {x2, y}});
    polyline(light, {{x1, y + w}, {l + w, y + w}, {l + w, b - 2 * w}});
    polyline(light, {{l + w, b}, {r, b}, {r, y + w}});
    polyline(light, {{r - 2 * w, y + w}, {x2, y + w}});
  }

  // A disabled box shows the gap with no text.
  if (!m_strCaption.isEmpty() && !m_bHideCaption && bEnabled) {
    p.setPen(m_clrText);
    p.setFont(m_fontCaption);
    // The text box spans the gap and ends on the line, rising by the vertical offset; with a zero
    // offset it is one pixel high, and TextDontClip lets the text spread above and below it.
    p.drawText(QRect(QPoint(x1, y - m_nOffsetY), QPoint(x2, y)),
               Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine | Qt::TextDontClip,
               m_strCaption);
  }
}
