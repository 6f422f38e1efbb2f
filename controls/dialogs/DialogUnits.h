#pragma once
// Dialog templates give sizes in dialog units of their font; we place widgets in pixels. The
// base units are those Windows computes from the template font at 96 DPI: the height is the
// font's ascent plus descent, the width (average advance of A-Z and a-z, halved and rounded up
// by one half) - and a dialog unit becomes pixels as MulDiv does: x * base / 4, y * base / 8,
// rounded half away from zero. Liberation Sans stands in for Arial with the same metrics.
#include <QRect>

namespace lumora::dialogs {

// A template font: family and size in points. Its base units are measured once, on first use
// (a QGuiApplication must exist by then).
struct DialogFont {
  const char* pszFamily;
  int nPoints;
};
inline constexpr DialogFont kArial9{"Arial", 9};
inline constexpr DialogFont kArial8{"Arial", 8};
inline constexpr DialogFont kArial7{"Arial", 7};

struct BaseUnits {
  int nX;
  int nY;
};
BaseUnits BaseUnitsOf(DialogFont f);

// a * b / c rounded to the nearest integer, halves away from zero; -1 when c is 0.
int MulDiv(int a, int b, int c);

int DluX(int n, DialogFont f);
int DluY(int n, DialogFont f);
QRect DluRect(int x, int y, int cx, int cy, DialogFont f);

}  // namespace lumora::dialogs
