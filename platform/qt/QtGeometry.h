// The one crossing between our exclusive-edge rectangles and QRect, whose right() and bottom()
// are the last pixel inside. Always convert through these, never through QRect(QPoint, QPoint),
// which would make every rectangle one pixel too large.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

#include "platform/Geometry.h"

namespace lumora::platform {

inline QRect ToQRect(const Rect& r) { return QRect(r.left, r.top, r.Width(), r.Height()); }
inline Rect FromQRect(const QRect& r) {
  return Rect{r.x(), r.y(), r.x() + r.width(), r.y() + r.height()};
}
inline QPoint ToQPoint(Point p) { return QPoint(p.x, p.y); }
inline QSize ToQSize(Size s) { return QSize(s.cx, s.cy); }

}  // namespace lumora::platform
