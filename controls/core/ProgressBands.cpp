/*
 * Turns a progress state into paint geometry: LayoutProgress splits the bar's extent into equal
 * gradient bands, one per colour step, and stops after the band holding the position;
 * ProgressPercentText words the position's share of the range.
 */
#include "controls/core/ProgressBands.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace lumora::controls {

ProgressLayout LayoutProgress(const ProgressState& s) {
  ProgressLayout out;
  // A position at or below the lower bound or above the upper one, or a bar with no extent, leaves
  // only the background.
  if (s.upper <= s.lower || s.position <= s.lower || s.position > s.upper || s.extent <= 0)
    return out;
  out.backgroundOnly = false;

  // The bar's length is measured from zero, not from the lower bound; a zero upper bound (with a
  // negative lower one) would divide by zero, so the share is kept finite and within the bar.
  float share = float(s.position) / float(s.upper);
  if (!std::isfinite(share)) share = 1.0f;
  const int length = int(std::clamp(share, 0.0f, 1.0f) * float(s.extent));

  int dr = RedOf(s.end) - RedOf(s.start);
  int dg = GreenOf(s.end) - GreenOf(s.start);
  int db = BlueOf(s.end) - BlueOf(s.start);
  const bool equal = dr == 0 && dg == 0 && db == 0;
  if (equal) {
    dr = RedOf(s.start);
    dg = GreenOf(s.start);
    db = BlueOf(s.start);
  }
  // One band per step of the widest colour change: red to blue gives 255 bands of extent/255
  // pixels, 2 px each on a 510-pixel bar. Black at both ends takes 255, so n is never zero.
  const int n =
      (equal && s.start == 0) ? 255 : std::max({std::abs(dr), std::abs(dg), std::abs(db)});
  const float w = float(s.extent) / float(n);
  const float sr = float(dr) / float(n), sg = float(dg) / float(n), sb = float(db) / float(n);

  out.bands.reserve(std::size_t(n));
  for (int i = 0; i < n; ++i) {
    const int from = int(float(i) * w);
    const int to = int(float(i + 1) * w);
    const Rgb colour = MakeRgb(int(float(RedOf(s.start)) + float(i) * sr),
                               int(float(GreenOf(s.start)) + float(i) * sg),
                               int(float(BlueOf(s.start)) + float(i) * sb));
    out.bands.push_back({from, to, colour});
    // The first band reaching past the length ends the loop; when none does, every band is painted
    // and backgroundFrom stays -1.
    if (length < to) {
      out.backgroundFrom = to;
      break;
    }
  }
  return out;
}

std::string ProgressPercentText(const ProgressState& s) {
  // An empty range gives no text; position 50 in 0 to 200 reads "25.00 %".
  if (s.upper == s.lower) return {};
  const float percent = float(s.position - s.lower) * 100.0f / float(s.upper - s.lower);
  char text[32];
  std::snprintf(text, sizeof text, s.position == s.upper ? "%3.0f %%" : "%3.2f %%", percent);
  return text;
}

}  // namespace lumora::controls
