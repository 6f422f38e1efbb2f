#pragma once
// Where the response graph puts its plot, grid and axis labels for a client size. Pure geometry,
// shared by the painting and the tests, so a label and its grid line are placed by one rule.
#include <array>
#include <string>
#include <vector>

#include "platform/Geometry.h"

namespace lumora::panels {

// One axis label: its text and the top-left point it is drawn from.
struct GraphLabel {
  std::string strText;
  int x = 0;
  int y = 0;
  friend bool operator==(const GraphLabel&, const GraphLabel&) = default;
};

struct ResponseGraphLayout {
  static constexpr int kInsetLeft = 40, kInsetTop = 10, kInsetRight = 10, kInsetBottom = 20;
  static constexpr int kGridLines = 27;
  // 20..100 Hz by 10, 200..1000 by 100, 2000..10000 by 1000.
  static const std::array<int, kGridLines> kGridFreq;

  platform::Rect rcClient;
  platform::Rect rcPlot;
  // x of each grid frequency; entry 0 (20 Hz) is the plot's left edge and is not drawn.
  std::array<int, kGridLines> nGridX{};
  // y of the horizontal grid lines k = 1..8 (every 3 dB; the last is the plot's bottom edge).
  std::array<int, 8> nGridY{};
  std::vector<GraphLabel> gainLabels;
  std::vector<GraphLabel> freqLabels;
};

// The layout of a graph whose client area is nWidth x nHeight pixels.
ResponseGraphLayout ComputeResponseGraphLayout(int nWidth, int nHeight);

// How far left of its grid line a frequency label starts.
int FreqLabelOffset(const std::string& strText);

}  // namespace lumora::panels
