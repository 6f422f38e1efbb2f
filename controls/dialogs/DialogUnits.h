#pragma once
// Dialog templates give sizes in dialog units of their font; we place widgets in pixels. One
// conversion, with the base units of the template's font at 96 DPI (Arial 9: 6 x 15 pixels per
// 4 x 8 units, Arial 8: 5 x 14, Arial 7: 5 x 12).
#include <QRect>

namespace lumora::dialogs {

struct DialogFont {
  int nBaseX;
  int nBaseY;
};
inline constexpr DialogFont kArial9{6, 15};
inline constexpr DialogFont kArial8{5, 14};
inline constexpr DialogFont kArial7{5, 12};

inline int DluX(int n, DialogFont f) { return (n * f.nBaseX + 2) / 4; }
inline int DluY(int n, DialogFont f) { return (n * f.nBaseY + 4) / 8; }
inline QRect DluRect(int x, int y, int cx, int cy, DialogFont f) {
  return QRect(DluX(x, f), DluY(y, f), DluX(cx, f), DluY(cy, f));
}

}  // namespace lumora::dialogs
