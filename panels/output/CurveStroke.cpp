#include "panels/output/CurveStroke.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

namespace lumora::panels {
namespace {

constexpr int kStripWidth = 64;

bool GoesRightOnly(const QPointF* pts, int n) {
  for (int i = 0; i < n; ++i) {
    if (!std::isfinite(pts[i].x()) || !std::isfinite(pts[i].y())) return false;
    if (i > 0 && pts[i].x() < pts[i - 1].x()) return false;
  }
  return true;
}

// Strips give the pixels of one stroke only where the pen's outline near a strip's cut ends is
// the same as the whole curve's: a solid line wider than a pixel (thinner ones take another
// rasterizer) with bevelled or round joins, shifted by whole pixels at most.
bool StripsKeepThePixels(const QPainter& p) {
  const QPen& pen = p.pen();
  if (pen.style() != Qt::SolidLine || pen.isCosmetic() || pen.widthF() <= 1.0) return false;
  if (pen.joinStyle() != Qt::BevelJoin && pen.joinStyle() != Qt::RoundJoin) return false;
  const QTransform t = p.deviceTransform();
  return t.type() <= QTransform::TxTranslate && t.dx() == std::floor(t.dx()) &&
         t.dy() == std::floor(t.dy());
}

}  // namespace

void StrokeCurve(QPainter& p, const QPointF* pts, int nPoints, const QRect& rcClip) {
  p.setClipRect(rcClip);
  if (nPoints < 2 || rcClip.width() <= kStripWidth || !StripsKeepThePixels(p) ||
      !GoesRightOnly(pts, nPoints)) {
    if (nPoints > 0) p.drawPolyline(pts, nPoints);
    return;
  }
  // A strip's piece runs from the last point this far left of it to the first point this far
  // right of it: what differs from the whole curve there (the piece's end caps, the joins it
  // lacks) stays outside the strip, whose pixels then get the same coverage.
  const int nMargin = static_cast<int>(std::ceil(p.pen().widthF())) + 2;
  int i0 = 0;
  for (int x0 = rcClip.left(); x0 <= rcClip.right(); x0 += kStripWidth) {
    const int x1 = std::min(x0 + kStripWidth, rcClip.right() + 1);
    while (i0 + 1 < nPoints && pts[i0 + 1].x() <= x0 - nMargin) ++i0;
    int i1 = i0;
    while (i1 + 1 < nPoints && pts[i1].x() < x1 + nMargin) ++i1;
    if (i1 == i0) continue;
    p.setClipRect(QRect(x0, rcClip.top(), x1 - x0, rcClip.height()));
    p.drawPolyline(pts + i0, i1 - i0 + 1);
  }
  p.setClipRect(rcClip);
}

}  // namespace lumora::panels
