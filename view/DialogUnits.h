// Dialog templates are laid out in dialog units; the windows are placed in pixels once, here.
// The base units are those of the templates' fonts at 96 dpi (Arial 9: 6 x 13, Arial 10: 7 x 15).
#pragma once

#include <QRect>

namespace lumora::view {

struct DialogBase {
  int nX = 6;
  int nY = 13;
};
inline constexpr DialogBase kArial9{6, 13};
inline constexpr DialogBase kArial10{7, 15};

inline QRect DluRect(DialogBase b, int x, int y, int w, int h) {
  return QRect(x * b.nX / 4, y * b.nY / 8, w * b.nX / 4, h * b.nY / 8);
}

}  // namespace lumora::view
