// Handles, wings and drags on a fixed plot of 900 x 240 pixels at window offset (40, 10):
// one decade is 300 pixels, one dB 10 pixels, 0 dB at window y 130.
#include <gtest/gtest.h>

#include <vector>

#include "model/Filter.h"
#include "model/FilterSlider.h"
#include "model/Globals.h"

namespace {

using lumora::platform::Point;
using lumora::platform::Rect;

// Spans 900 x 240 pixels, the same as kW and kH. FreqToX and GainToY work in plot pixels, and At
// adds the (40, 10) offset.
constexpr Rect kPlot{40, 10, 940, 250};
constexpr int kW = 900, kH = 240;

// Uses integer division, so a 16-pixel handle from left 32 has its centre at 40.
Point Centre(const Rect& r) { return {(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }
// Window point of a frequency and gain on the plot.
Point At(double hz, double db) { return {FreqToX(hz, kW) + 40, GainToY(db, kH) + 10}; }

// Records every value pushed to the slider, so tests can check both how many calls were made and
// what was sent.
struct FakeSlider : FilterSlider {
  std::vector<int> frequencies, values;
  void SetFrequency(int nHz) override { frequencies.push_back(nHz); }
  void SetValue(int nValue) override { values.push_back(nValue); }
};

struct Band {
  CFilter f;
  // Defaults to 1000 Hz at +6 dB. The band is laid out on kPlot and a handle drag is begun at the
  // handle's centre.
  explicit Band(int hz = 1000, int gainCode = 260, int type = CFilter::kPeq) {
    f.SetFreq(hz, false);
    f.SetGainIndex(gainCode);
    f.SetGraphRect(kPlot);
    if (type != CFilter::kPeq) f.SetEqType(type);
    f.BeginHandleDrag(Centre(f.m_rcHandle));
  }
};

TEST(FilterDrag, BandToTopLeftCornerAlwaysReportsAChange) {
  g_bOnline = true;
  Band b;
  FakeSlider slider;
  b.f.AttachSlider(&slider);
  // The point (0, 0) is left of and above the plot, so the band clamps to 20 Hz and +12 dB.
  EXPECT_TRUE(b.f.DragBandHandle({0, 0}));
  EXPECT_EQ(b.f.GetFreq(), 20);
  EXPECT_NEAR(b.f.GetGain(), 12.0, 1e-9);
  EXPECT_TRUE(b.f.IsDirty());
  EXPECT_TRUE(b.f.DragBandHandle({40, 10}));  // nothing changed, still reported
  // 320 is (12 + 20) × 10. The slider gets the value on both drags, even though the second one
  // changed nothing.
  EXPECT_EQ(slider.values, (std::vector<int>{320, 320}));
  // The handle and the curve follow: the handle's top edge at the plot top, the peak at 20 Hz.
  EXPECT_EQ(b.f.m_rcHandle.top, 10);
  EXPECT_NEAR(b.f.m_dResponse[FreqToIndex(20)], 12.0, 0.05);
}

TEST(FilterDrag, BandMovesFrequencyAndGainInTenthDecibels) {
  Band b;
  EXPECT_TRUE(b.f.DragBandHandle(At(250, -3.0)));
  // Pixel rounding leaves the frequency only within 3 Hz of the target. The gain is exact: (-3 +
  // 20) × 10 = 170.
  EXPECT_NEAR(b.f.GetFreq(), 250, 3);
  EXPECT_EQ(b.f.GetGainCode(), 170);
  EXPECT_FALSE(b.f.DragBandHandle(At(250, -3.0)));  // the same point again
  // Below the plot the gain stops at -12 dB.
  EXPECT_TRUE(b.f.DragBandHandle({400, 900}));
  // -12 dB is code 80.
  EXPECT_EQ(b.f.GetGainCode(), 80);
}

TEST(FilterDrag, FixedFrequencyBandMovesOnlyItsGain) {
  Band b;
  b.f.SetFreqFixed(true);
  // The x position is ignored. +3 dB gives code 230, and -4 dB gives code 160.
  EXPECT_TRUE(b.f.DragBandHandle(At(5000, 3.0)));
  EXPECT_EQ(b.f.GetFreq(), 1000);
  EXPECT_EQ(b.f.GetGainCode(), 230);
  EXPECT_TRUE(b.f.DragBandHandle(At(5000, -4.0)));
  EXPECT_EQ(b.f.GetFreq(), 1000);
  EXPECT_EQ(b.f.GetGainCode(), 160);
}

TEST(FilterDrag, ShelvesStayOnTheirSideOfTwoKilohertz) {
  Band lo(1000, 260, CFilter::kLowShelf);
  lo.f.DragBandHandle(At(5000, 3.0));
  // A low shelf dragged to 5000 Hz stops at 2000 Hz. A high shelf dragged down to 500 Hz also
  // stops at 2000 Hz.
  EXPECT_EQ(lo.f.GetFreq(), 2000);
  Band hi(5000, 260, CFilter::kHighShelf);
  hi.f.DragBandHandle(At(500, 3.0));
  EXPECT_EQ(hi.f.GetFreq(), 2000);
}

TEST(FilterDrag, GainSnappedToZeroCountsAsZeroGain) {
  // On a plot 730 pixels high one pixel above the 0 dB line reads +0.033 dB, which snaps to 0.0.
  CFilter f;
  f.SetGainIndex(260);
  f.SetGraphRect({40, 10, 940, 740});
  f.BeginHandleDrag(Centre(f.m_rcHandle));
  // Window y 374 is plot y 364, one pixel above the 0 dB line at 730 / 2 = 365.
  f.DragBandHandle({FreqToX(1000, 900) + 40, 364 + 10});
  EXPECT_EQ(f.GetGain(), 0.0);
  EXPECT_TRUE(f.m_bZeroGain);
  EXPECT_EQ(f.GetGainCode(), 200);
  // A zero-gain band gives exactly 0 at every point, not just nearly 0.
  for (double d : f.m_dResponse) EXPECT_EQ(d, 0.0);
}

TEST(FilterDrag, WingsSetBandwidthWithoutAJumpAndWithinLimits) {
  struct Case {
    bool bLeft;
    int nFarX;
  } const cases[] = {{true, -500}, {false, 2000}};
  for (const Case& c : cases) {
    Band b;
    // Index 95 is (1.00 - 0.05) × 100. The limits tested below are 295 (3.00 octaves) and 0 (0.05
    // octave).
    b.f.SetBandwidthIndex(95);  // 1.00 octave
    // Only the wing being dragged is marked held.
    b.f.m_bWingLHeld = c.bLeft;
    b.f.m_bWingRHeld = !c.bLeft;
    const Point grab = Centre(c.bLeft ? b.f.m_rcWingL : b.f.m_rcWingR);
    b.f.BeginWingDrag(grab);
    // Starting at the grab point still returns true but leaves the bandwidth as it was.
    EXPECT_TRUE(b.f.BandwidthFromWing(grab));
    EXPECT_EQ(b.f.GetBandwidthIndex(), 95) << "grabbing moved the edge";
    // Two pixels outward widen the band by about 0.04 octave, not by the wing's 10-pixel
    // offset (0.22 octave).
    b.f.BandwidthFromWing({grab.x + (c.bLeft ? -2 : 2), grab.y});
    EXPECT_GE(b.f.GetBandwidthIndex(), 97);
    EXPECT_LE(b.f.GetBandwidthIndex(), 101);
    // A point far outside the plot clamps to the widest bandwidth.
    b.f.BandwidthFromWing({c.nFarX, grab.y});
    EXPECT_EQ(b.f.GetBandwidthIndex(), 295);
    // Pulling the wing onto the handle's centre gives the narrowest bandwidth.
    b.f.BandwidthFromWing(Centre(b.f.m_rcHandle));
    EXPECT_EQ(b.f.GetBandwidthIndex(), 0);
  }
}

TEST(FilterDrag, WingsStandOutsideTheBandEdges) {
  Band b;
  b.f.SetBandwidthIndex(95);  // edges at 707 and 1414 Hz
  // Each wing's centre sits 10 pixels outside its band edge: 40 - 10 on the left and 40 + 10 on
  // the right.
  EXPECT_EQ(Centre(b.f.m_rcWingL).x, FreqToX(1000 / 1.41421356, kW) + 30);
  EXPECT_EQ(Centre(b.f.m_rcWingR).x, FreqToX(1414, kW) + 50);
  // Below the handle for a boost, above it for a cut.
  EXPECT_EQ(Centre(b.f.m_rcWingL).y, Centre(b.f.m_rcHandle).y + 10);
  // Code 140 is -6 dB, a cut, so the wing moves above the handle.
  b.f.SetGainIndex(140);
  EXPECT_EQ(Centre(b.f.m_rcWingR).y, Centre(b.f.m_rcHandle).y - 10);
}

struct Pair {
  CFilter hp, lp;
  // Both filters are crossovers at slope 3. The frequencies are set before SetGraphRect, so the
  // handles are laid out at 1000 and 5000 Hz.
  explicit Pair(int kind, int hpHz = 1000, int lpHz = 5000) {
    for (CFilter* f : {&hp, &lp}) {
      f->SetType(f == &hp ? CFilter::kHighPass : CFilter::kLowPass);
      f->SetBand(false);
      f->SetSlope(3, false);
      f->SetGraphKind(kind);
    }
    hp.SetFreq(hpHz, false);
    lp.SetFreq(lpHz, false);
    for (CFilter* f : {&hp, &lp}) {
      f->SetGraphRect(kPlot);
      f->BeginHandleDrag(Centre(f->m_rcHandle));
    }
  }
};

TEST(FilterDrag, HighPassAtTheLeftEdgeGoesFlat) {
  struct Case {
    int nKind;
    bool bChangedWhenAlreadyThere;
  } const cases[] = {{0, true}, {9, true}, {10, false}, {11, false}};
  for (const Case& c : cases) {
    Pair p(c.nKind);
    // Window x 10 is left of the plot, so the high-pass clamps to 20 Hz and its curve goes exactly
    // flat.
    EXPECT_TRUE(p.hp.DragCrossoverHandle({10, 100}, p.lp.GetFreq())) << c.nKind;
    EXPECT_EQ(p.hp.GetFreq(), 20);
    for (double d : p.hp.m_dResponse) EXPECT_EQ(d, 0.0);
    // Repeating the drag still returns true for kinds 0 and 9, but false for kinds 10 and 11.
    EXPECT_EQ(p.hp.DragCrossoverHandle({10, 100}, p.lp.GetFreq()), c.bChangedWhenAlreadyThere)
        << c.nKind;
  }
}

TEST(FilterDrag, CrossoversNeverPassEachOther) {
  struct Case {
    int nKind;
    int nX;  // window x the high-pass is dragged to
    int nHpHz;
  } const cases[] = {
      {0, At(8000, 0).x, 5000},  {9, At(8000, 0).x, 5000}, {10, 2000, 5000},
      {11, At(8000, 0).x, 5000}, {11, 2000, 20000},  // kind 11 at the right edge passes
  };
  // For kinds 0, 9 and 10 the high-pass stops at the low-pass's 5000 Hz. Kind 11 stops there at
  // 8000 Hz but not at the right edge.
  for (const Case& c : cases) {
    Pair p(c.nKind);
    EXPECT_TRUE(p.hp.DragCrossoverHandle({c.nX, 100}, p.lp.GetFreq()));
    EXPECT_EQ(p.hp.GetFreq(), c.nHpHz) << "kind " << c.nKind << " x " << c.nX;
  }
  for (int kind : {0, 9, 10, 11, 12}) {
    // Kind 12 is given to the low-pass only; its high-pass is built with kind 0.
    Pair p(kind == 12 ? 0 : kind);
    p.lp.SetGraphKind(kind);
    // The low-pass dragged to 200 Hz stops at the high-pass's 1000 Hz. Right of the plot it clamps
    // to 20000 Hz, and repeating that drag returns false for every kind.
    EXPECT_TRUE(p.lp.DragCrossoverHandle(At(200, 0), p.hp.GetFreq()));
    EXPECT_EQ(p.lp.GetFreq(), 1000) << kind;
    EXPECT_TRUE(p.lp.DragCrossoverHandle({5000, 0}, p.hp.GetFreq()));
    EXPECT_EQ(p.lp.GetFreq(), 20000) << kind;
    for (double d : p.lp.m_dResponse) EXPECT_EQ(d, 0.0);  // flat at 20 kHz
    EXPECT_FALSE(p.lp.DragCrossoverHandle({5000, 0}, p.hp.GetFreq())) << kind;
  }
  // A band handle does not answer a crossover drag, nor a crossover a band drag.
  Band b;
  // A band ignores crossover drags, and a crossover ignores band drags; its frequency stays at
  // 1000 Hz.
  EXPECT_FALSE(b.f.DragCrossoverHandle({300, 100}, 5000));
  Pair p(0);
  EXPECT_FALSE(p.hp.DragBandHandle({300, 100}));
  EXPECT_EQ(p.hp.GetFreq(), 1000);
}

TEST(FilterDrag, CrossoverDragMovesItsSlider) {
  Pair p(0);
  FakeSlider slider;
  p.lp.AttachSlider(&slider);
  p.lp.DragCrossoverHandle(At(8000, 0), p.hp.GetFreq());
  // A single crossover drag sends exactly one frequency to the slider.
  ASSERT_EQ(slider.frequencies.size(), 1u);
  EXPECT_EQ(slider.frequencies[0], p.lp.GetFreq());
}

TEST(FilterDrag, CrossoverHandlesRideTheirLinesWhateverTheSlope) {
  for (int slope = 0; slope <= 8; ++slope) {
    Pair p(0);
    p.hp.SetSlope(slope, false);
    p.lp.SetSlope(slope, false);
    p.hp.SetFreq(500, false);
    p.lp.SetFreq(5000, false);
    // For every slope from 0 to 8, the handle top sits at the same line: -7 dB for the high-pass
    // at 500 Hz and -10 dB for the low-pass at 5000 Hz.
    EXPECT_EQ(p.hp.m_rcHandle.top, GainToY(-7.0, kH) + 10) << slope;
    EXPECT_EQ(p.lp.m_rcHandle.top, GainToY(-10.0, kH) + 10) << slope;
    EXPECT_EQ(p.hp.m_rcHandle.Width(), 16);
  }
}

TEST(FilterDrag, OnlyTheFirstNineBandsMayStandLeftOfThePlot) {
  for (int index : {0, 8, 9, 30}) {
    CFilter f;
    f.SetIndex(index);
    f.SetFreq(20, false);
    f.SetGraphRect(kPlot);
    // Bands 0 to 8 centre their handle on the plot's left edge, giving left 32. Later bands have
    // their left edge clamped to 40.
    EXPECT_EQ(f.m_rcHandle.left, index < 9 ? 32 : 40) << index;
  }
}

TEST(FilterDrag, EmptyPlotParksTheHandleInTheCorner) {
  CFilter f;
  // Code 300 is +10 dB.
  f.SetGainIndex(300);
  f.SetGraphRect({});
  // With an empty rect, the handle is a 16-pixel square whose lower-right corner is (40, 10), and
  // the second curve point is that same corner.
  EXPECT_EQ(f.m_rcHandle, (Rect{24, -6, 40, 10}));
  EXPECT_EQ(f.m_ptCurve[1], (Point{40, 10}));
}

TEST(FilterDrag, LabelsStayInsideThePlot) {
  struct Case {
    int nHz, nGainCode;
    bool bFixed;
    Rect rc;
  } const cases[] = {
      {1000, 260, false, {0, 0, 0, 0}},  // centred, filled in below
      {20000, 260, false, {780, 0, 940, 0}},
      {20, 260, false, {40, 0, 176, 0}},
      {20000, 260, true, {890, 0, 940, 0}},
  };
  for (const Case& c : cases) {
    CFilter f;
    // Index 10 is past the first nine bands, so the handle stays inside the plot's left edge.
    f.SetIndex(10);
    f.SetFreq(c.nHz, false);
    f.SetGainIndex(c.nGainCode);
    f.SetFreqFixed(c.bFixed);
    f.SetGraphRect(kPlot);
    const Rect& H = f.m_rcHandle;
    // A centred label spans 80 pixels beyond each side of the handle. At the edges it is clamped
    // to the plot's 40 and 940, and with the frequency fixed it is only 50 pixels wide at the
    // right edge.
    const Rect want = c.rc.right ? c.rc : Rect{H.left - 80, 0, H.right + 80, 0};
    EXPECT_EQ(f.m_rcLabel.left, want.left) << c.nHz;
    EXPECT_EQ(f.m_rcLabel.right, want.right) << c.nHz;
    EXPECT_EQ(f.m_rcLabel.top, H.top + 25);
  }
  // Near the bottom the label goes above the handle.
  Band low(1000, 80);
  // Code 80 is -12 dB, the plot's bottom line, so the label moves 25 pixels above the handle.
  EXPECT_EQ(low.f.m_rcLabel.top, low.f.m_rcHandle.top - 25);
}

}  // namespace
