/*
 * Computes the response graph's geometry for a client size: the plot rectangle inside fixed
 * insets, the x of each grid frequency, the y of eight horizontal grid lines, and the points of
 * the gain and frequency labels. Each frequency's x is the left inset plus FreqToX over the plot
 * width, and a frequency label starts left of that x by a width-based offset, so grid line and
 * label share one placement rule.
 */
#include "panels/output/GraphLayout.h"

#include "model/Conversions.h"

namespace lumora::panels {

const std::array<int, ResponseGraphLayout::kGridLines> ResponseGraphLayout::kGridFreq = {
    20,  30,  40,  50,   60,   70,   80,   90,   100,  200,  300,  400,  500,  600,
    700, 800, 900, 1000, 2000, 3000, 4000, 5000, 6000, 7000, 8000, 9000, 10000};

namespace {
struct FreqLabel {
  const char* pszText;
  int nHz;
};
// The labelled frequencies; 20 Hz stands apart at the plot's left edge.
constexpr FreqLabel kFreqLabels[] = {
    {"30", 30},   {"40", 40},   {"50", 50},   {"70", 70},     {"100", 100},   {"200", 200},
    {"300", 300}, {"500", 500}, {"700", 700}, {"1K", 1000},   {"2K", 2000},   {"3K", 3000},
    {"4K", 4000}, {"5K", 5000}, {"7K", 7000}, {"10K", 10000}, {"20K", 20000},
};
constexpr const char* kGainTexts[9] = {"+12", "+9", "+6", "+3", "0dB", "-3", "-6", "-9", "-12"};
constexpr int kGainLabelX = 6;
constexpr int kFirstLabelX = 30;
}  // namespace

// Example: "20K" starts 18 px left of its line, "500" or "10K" 10 px, and a two-character text
// such as "2K" or "70" 8 px.
int FreqLabelOffset(const std::string& s) {
  // Wider texts start further left, so each stands about centred on its line.
  if (s == "20K") return 18;
  if (s.size() == 3) return 10;
  return 8;
}

ResponseGraphLayout ComputeResponseGraphLayout(int nWidth, int nHeight) {
  using L = ResponseGraphLayout;
  L l;
  l.rcClient = {0, 0, nWidth, nHeight};
  l.rcPlot = {L::kInsetLeft, L::kInsetTop, nWidth - L::kInsetRight, nHeight - L::kInsetBottom};
  const int w = l.rcPlot.Width(), h = l.rcPlot.Height();
  for (int i = 0; i < L::kGridLines; ++i) l.nGridX[i] = L::kInsetLeft + FreqToX(L::kGridFreq[i], w);
  // h / 8.0 * k is truncated after the multiply; with a plot 160 px high the lines fall at top +
  // 20, 40 … 160, so k = 8 lands on the plot's bottom edge.
  for (int k = 1; k <= 8; ++k) l.nGridY[k - 1] = l.rcPlot.top + static_cast<int>(h / 8.0 * k);

  // "+12" sits near the client top, the labels for k = 1..7 at k * (h / 8) + 3 with integer
  // division, and "-12" at y = h; with h = 160 "+9" is at y = 23.
  l.gainLabels.push_back({kGainTexts[0], kGainLabelX, l.rcClient.top + 5});
  for (int k = 1; k <= 7; ++k)
    l.gainLabels.push_back({kGainTexts[k], kGainLabelX, k * (h / 8) + 3});
  l.gainLabels.push_back({kGainTexts[8], kGainLabelX, h});

  // "20" is not placed from FreqToX but at a fixed x, since its grid line is the plot's left edge.
  l.freqLabels.push_back({"20", kFirstLabelX, l.rcPlot.bottom});
  for (const FreqLabel& f : kFreqLabels)
    l.freqLabels.push_back({f.pszText,
                            L::kInsetLeft + FreqToX(f.nHz, w) - FreqLabelOffset(f.pszText),
                            l.rcPlot.bottom});
  return l;
}

}  // namespace lumora::panels
