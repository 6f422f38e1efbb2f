#include "controls/core/ColorMath.h"

#include <algorithm>

namespace lumora::controls {

namespace {
Rgb Scale(Rgb c, float f) {
  // The product is truncated, and then capped at 255: 200 × 1.5 = 300 becomes 255.
  auto ch = [f](int v) { return std::min(255, int(float(v) * f)); };
  return MakeRgb(ch(RedOf(c)), ch(GreenOf(c)), ch(BlueOf(c)));
}
}  // namespace

Rgb DarkenColor(Rgb c, float f) { return Scale(c, std::clamp(f, 0.0f, 1.0f)); }

Rgb LightenColor(Rgb c, float f) { return Scale(c, std::max(f, 1.0f)); }

}  // namespace lumora::controls
