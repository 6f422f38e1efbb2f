#pragma once
// Where a drop-list button opens its pop-up list, in screen coordinates.
#include "controls/core/PixRect.h"

namespace lumora::controls {

// The tallest a drop list opens; longer lists scroll.
constexpr int kDropListMaxHeight = 130;

struct DropListRequest {
  PixRect button;    // the button's client rectangle on the screen
  PixRect workArea;  // the screen's area without task bars
  int listWidth = 0;
  int entries = 0;
  int itemHeight = 0;
  int maxHeight = kDropListMaxHeight;
};

// The list's height: the entries' height while that is below the maximum, else the maximum
// (also for an empty list).
int DropListHeight(const DropListRequest& r);

// Below the button, overlapping its bottom row by one pixel; above it, its bottom touching the
// button's top, when below would pass the work area's bottom.
PixRect PlaceDropList(const DropListRequest& r);

}  // namespace lumora::controls
