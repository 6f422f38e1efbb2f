#pragma once
// Screenshots of widgets under test, kept as artefacts for review and read back by pixel.
#include <QImage>
#include <QWidget>

#include "tests/controls/ControlsTestSupport.h"

namespace lumora::test {

inline QImage Shot(QWidget& w, const char* name) {
  QImage img = ::Shot(&w);
  SaveArtefact(img, name);
  return img;
}

// The pixel's colour without alpha, comparable with 0xRRGGBB constants.
inline QRgb Px(const QImage& img, int x, int y) { return img.pixel(x, y) & 0xFFFFFF; }
inline QRgb PxRgb(int r, int g, int b) { return qRgb(r, g, b) & 0xFFFFFF; }

}  // namespace lumora::test
