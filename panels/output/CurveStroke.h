#pragma once
// Draws a response curve with the painter's pen, clipped to a rectangle. Qt's anti-aliasing
// rasterizer keeps each pixel row's cells in a list it walks for every new cell, so one long
// curve across the plot costs about the square of its length; the curve is drawn instead as
// narrow vertical strips, each with only the points that reach into it, which gives the same
// pixels in a fraction of the time.
#include <QPointF>
#include <QRect>

class QPainter;

namespace lumora::panels {

// Leaves the painter clipped to rcClip. Points must not go back in x for the strips to be used;
// such curves, dashed, mitred or hairline pens and transforms other than a whole-pixel shift are
// drawn in one go.
void StrokeCurve(QPainter& p, const QPointF* pts, int nPoints, const QRect& rcClip);

}  // namespace lumora::panels
