#pragma once
// A rectangle in whole pixels with an exclusive right and bottom edge, so that the Qt-free
// layout code can speak the same edges as the widgets that paint from it.
namespace lumora::controls {

struct PixRect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
  bool operator==(const PixRect&) const = default;
};

}  // namespace lumora::controls
