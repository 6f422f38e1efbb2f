#pragma once
// Geometry of the gradient progress bar: the gradient is laid out over the bar's whole length
// and revealed up to the band that holds the position; the rest shows the background.
#include <string>
#include <vector>

#include "controls/core/ColorMath.h"

namespace lumora::controls {

struct GradientBand {
  int from = 0;  // first pixel along the bar
  int to = 0;    // one past the last pixel
  Rgb colour = 0;
};

struct ProgressLayout {
  bool backgroundOnly = true;  // nothing but the background is painted
  std::vector<GradientBand> bands;
  int backgroundFrom = -1;  // where the background starts after the bands; -1 when none
};

struct ProgressState {
  int lower = 0;
  int upper = 100;
  int position = 0;
  int extent = 0;  // the client width (height for a vertical bar)
  Rgb start = MakeRgb(255, 0, 0);
  Rgb end = MakeRgb(0, 0, 255);
};

// An empty range (upper not above lower) paints the background only, so no division by the
// range's size can happen.
ProgressLayout LayoutProgress(const ProgressState& s);

// "%3.0f %%" at the upper bound, "%3.2f %%" below it, of the position's share of the range.
// Only meaningful when LayoutProgress paints bands.
std::string ProgressPercentText(const ProgressState& s);

}  // namespace lumora::controls
