// Pictures of the faders and of the numeric fields' spin button: fader tracks, thumbs (normal,
// active and disabled; transparent where they show the key colour of their pixel (0, 0)) and the
// four zone looks of the spin button.
#include <QPainter>
#include <QPainterPath>

#include "controls/Skin.h"
#include "controls/core/SkinCatalog.h"

namespace {
using enum SkinLook;
constexpr SkinKind B = SkinKind::Bitmap;
constexpr SkinLang A = SkinLang::Any;
constexpr const char* kFaders = "Faders";
constexpr const char* kSpin = "Numeric field spin button";

// Shapes of this family.
enum : int {
  kShapeSliderTrack = 100,  // vertical groove with scale ticks; opaque
  kShapeSliderThumb = 101,  // fader cap on the key colour; Highlight = active, Disabled = greyed
  kShapeSpinNone = 110,     // spin button, no zone lit
  kShapeSpinLeft = 111,     // left (down) zone lit
  kShapeSpinMiddle = 112,   // middle zone lit
  kShapeSpinRight = 113,    // right (up) zone lit
};

// The thumbs' transparent colour: the slider takes it from pixel (0, 0).
const QColor kThumbKey(255, 0, 255);

const SkinEntry kSliderSpinSkins[] = {
    // Level faders of the output page, its strips and the level page.
    {357, B, 60, 170, kShapeSliderTrack, Normal, A, "", "", kFaders},
    {539, B, 64, 170, kShapeSliderTrack, Normal, A, "", "", kFaders},
    {358, B, 28, 14, kShapeSliderThumb, Normal, A, "", "", kFaders},
    {538, B, 28, 14, kShapeSliderThumb, Normal, A, "", "", kFaders},
    {282, B, 28, 14, kShapeSliderThumb, Highlight, A, "", "", kFaders},
    {4410, B, 28, 14, kShapeSliderThumb, Disabled, A, "", "", kFaders},
    // EQ gain faders of the output page (PEQ and GEQ, band 0 and the rest).
    {610, B, 36, 150, kShapeSliderTrack, Normal, A, "", "", kFaders},
    {614, B, 36, 150, kShapeSliderTrack, Normal, A, "", "", kFaders},
    {615, B, 36, 150, kShapeSliderTrack, Normal, A, "", "", kFaders},
    {616, B, 36, 150, kShapeSliderTrack, Normal, A, "", "", kFaders},
    {611, B, 22, 12, kShapeSliderThumb, Normal, A, "", "", kFaders},
    {613, B, 22, 12, kShapeSliderThumb, Highlight, A, "", "", kFaders},
    {612, B, 22, 12, kShapeSliderThumb, Disabled, A, "", "", kFaders},
    // EQ gain faders of the input page.
    {620, B, 40, 150, kShapeSliderTrack, Normal, A, "", "", kFaders},
    {621, B, 40, 150, kShapeSliderTrack, Normal, A, "", "", kFaders},
    {622, B, 40, 150, kShapeSliderTrack, Normal, A, "", "", kFaders},
    {623, B, 40, 150, kShapeSliderTrack, Normal, A, "", "", kFaders},
    {624, B, 40, 150, kShapeSliderTrack, Normal, A, "", "", kFaders},
    {625, B, 40, 150, kShapeSliderTrack, Normal, A, "", "", kFaders},
    {626, B, 22, 12, kShapeSliderThumb, Normal, A, "", "", kFaders},
    {627, B, 22, 12, kShapeSliderThumb, Highlight, A, "", "", kFaders},
    // Volume fader of the main window and the mixer's faders.
    {832, B, 24, 120, kShapeSliderTrack, Normal, A, "", "", kFaders},
    {833, B, 22, 12, kShapeSliderThumb, Normal, A, "", "", kFaders},
    {863, B, 30, 62, kShapeSliderTrack, Normal, A, "", "", kFaders},
    {868, B, 22, 12, kShapeSliderThumb, Normal, A, "", "", kFaders},
    {867, B, 22, 12, kShapeSliderThumb, Highlight, A, "", "", kFaders},
    // The spin button: each side zone is 12 of the 66 pixels.
    {800, B, 66, 18, kShapeSpinNone, Normal, A, "", "", kSpin},
    {801, B, 66, 18, kShapeSpinLeft, Normal, A, "", "", kSpin},
    {802, B, 66, 18, kShapeSpinMiddle, Normal, A, "", "", kSpin},
    {803, B, 66, 18, kShapeSpinRight, Normal, A, "", "", kSpin},
};

QColor C(std::uint32_t rgb) { return QColor::fromRgb(rgb); }

void PaintTrack(QPainter& p, const QRect& r, const SkinEntry&, bool) {
  p.fillRect(r, C(skincolor::kPanel));
  const qreal cx = r.center().x() + 0.5;
  // Scale ticks on both sides of the groove, every tenth of the height.
  p.setPen(QPen(C(skincolor::kEdge), 1));
  for (int i = 0; i <= 10; ++i) {
    const qreal y = r.top() + 6 + (r.height() - 12) * i / 10.0;
    const qreal w = i % 5 == 0 ? 7 : 4;
    p.drawLine(QPointF(cx - 6 - w, y), QPointF(cx - 6, y));
    p.drawLine(QPointF(cx + 6, y), QPointF(cx + 6 + w, y));
  }
  const QRectF groove(cx - 2.5, r.top() + 4, 5, r.height() - 8);
  p.setPen(QPen(C(skincolor::kEdge), 1));
  p.setBrush(C(skincolor::kPanelDeep));
  p.drawRoundedRect(groove, 2.5, 2.5);
}

void PaintThumb(QPainter& p, const QRect& r, const SkinEntry& e, bool) {
  // Hard edges: the key colour must stay exact for the slider's mask.
  p.setRenderHint(QPainter::Antialiasing, false);
  p.fillRect(r, kThumbKey);
  const QRect cap = r.adjusted(1, 1, -1, -1);
  QColor top(0xC8CCD8), bottom(0x7C8396), line(0x1B2232);
  if (e.look == Highlight) {
    top = C(skincolor::kGlow);
    bottom = C(skincolor::kAccent);
  } else if (e.look == Disabled) {
    top = QColor(0x5A6172);
    bottom = QColor(0x3C4252);
    line = C(skincolor::kTextDim);
  }
  QLinearGradient g(cap.topLeft(), cap.bottomLeft());
  g.setColorAt(0, top);
  g.setColorAt(1, bottom);
  p.setPen(QPen(C(skincolor::kPanelDeep), 1));
  p.setBrush(g);
  p.drawRect(cap.adjusted(0, 0, -1, -1));
  p.setPen(QPen(line, 2));
  const int cy = cap.center().y() + 1;
  p.drawLine(cap.left() + 3, cy, cap.right() - 3, cy);
}

void Arrow(QPainter& p, QRectF r, bool bUp, const QColor& c) {
  const QPointF m = r.center();
  const qreal w = std::min(r.width(), r.height()) * 0.3;
  QPainterPath path;
  const qreal dir = bUp ? -1 : 1;
  path.moveTo(m.x() - w, m.y() - dir * w / 2);
  path.lineTo(m.x() + w, m.y() - dir * w / 2);
  path.lineTo(m.x(), m.y() + dir * w / 2);
  path.closeSubpath();
  p.fillPath(path, c);
}

void PaintSpin(QPainter& p, const QRect& r, const SkinEntry& e, bool) {
  p.fillRect(r, QColor(0x3A3D44));
  if (e.nShape == kShapeSpinNone) return;
  const qreal zone = r.width() / 5.5;
  const QColor grey(0x9A9EA8), red(0xE0463C);
  Arrow(p, QRectF(r.left(), r.top(), zone, r.height()), false,
        e.nShape == kShapeSpinLeft ? red : grey);
  Arrow(p, QRectF(r.right() + 1 - zone, r.top(), zone, r.height()), true,
        e.nShape == kShapeSpinRight ? red : grey);
  p.setPen(QPen(QColor(0x8A8F9A), 1));
  p.setBrush(Qt::NoBrush);
  p.drawRect(QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5));
}

const CSkinTableRegistrar kRegistrar(kSliderSpinSkins);
const CSkinShapeRegistrar kTrack(kShapeSliderTrack, PaintTrack);
const CSkinShapeRegistrar kThumb(kShapeSliderThumb, PaintThumb);
const CSkinShapeRegistrar kSpinNone(kShapeSpinNone, PaintSpin);
const CSkinShapeRegistrar kSpinLeft(kShapeSpinLeft, PaintSpin);
const CSkinShapeRegistrar kSpinMiddle(kShapeSpinMiddle, PaintSpin);
const CSkinShapeRegistrar kSpinRight(kShapeSpinRight, PaintSpin);
}  // namespace

void LinkSliderSpinSkins() {}
