// The Qt-free geometry and colour rules behind the self-painting widgets.
#include <gtest/gtest.h>

#include "controls/core/ColorMath.h"
#include "controls/core/DropListPlacement.h"
#include "controls/core/GroupBoxGeometry.h"
#include "controls/core/ListColorTable.h"
#include "controls/core/ProgressBands.h"

using namespace lumora::controls;

// The cases show that darkening treats a factor above 1 as 1 and a negative one as 0, while
// lightening treats a factor below 1 as 1 and caps each channel at 255. The products are
// truncated, not rounded: 238 × 0.75 = 178.5 gives 178 and 222 × 0.9 = 199.8 gives 199.
TEST(ColorMath, DarkenAndLightenClampTheirFactors) {
  struct Case {
    Rgb in;
    float f;
    bool lighten;
    Rgb out;
  } cases[] = {
      {MakeRgb(100, 100, 100), 1.2f, false, MakeRgb(100, 100, 100)},  // factor clamped to 1
      {MakeRgb(227, 228, 238), 0.75f, false, MakeRgb(170, 171, 178)},
      {MakeRgb(127, 168, 222), 0.9f, false, MakeRgb(114, 151, 199)},
      {MakeRgb(255, 0, 0), 0.9f, false, MakeRgb(229, 0, 0)},
      {MakeRgb(10, 20, 30), -1.0f, false, MakeRgb(0, 0, 0)},
      {MakeRgb(200, 0, 10), 1.5f, true, MakeRgb(255, 0, 15)},  // capped at 255
      {MakeRgb(227, 228, 238), 1.5f, true, MakeRgb(255, 255, 255)},
      {MakeRgb(100, 50, 20), 0.5f, true, MakeRgb(100, 50, 20)},  // below 1 counts as 1
      {MakeRgb(0, 0, 0), 1.9f, true, MakeRgb(0, 0, 0)},
  };
  for (const Case& c : cases) {
    // The flag picks which of the two functions a case checks, so one table covers both
    // directions.
    EXPECT_EQ(c.lighten ? LightenColor(c.in, c.f) : DarkenColor(c.in, c.f), c.out)
        << std::hex << c.in << " by " << c.f;
  }
}

// With 14-pixel items the height is entries × 14, so 3 entries give 42 and 9 give 126. It stops at
// 130, so 10 and 20 entries give the same 130. Zero entries also give 130, not 0.
TEST(DropListPlacement, HeightFollowsEntriesUpToTheMaximum) {
  const PixRect button{100, 200, 180, 222};
  const PixRect work{0, 0, 1920, 1040};
  struct Case {
    int entries, itemHeight, height;
  } cases[] = {{3, 14, 42}, {9, 14, 126}, {10, 14, 130}, {20, 14, 130}, {0, 14, 130}};
  for (const Case& c : cases) {
    // The list keeps the button's left and right edges in every case, so only its top and bottom
    // depend on the entry count.
    const DropListRequest r{button, work, 80, c.entries, c.itemHeight};
    EXPECT_EQ(DropListHeight(r), c.height) << c.entries << " entries";
    // Below the button, overlapping its bottom row by one pixel.
    EXPECT_EQ(PlaceDropList(r), (PixRect{100, 221, 180, 222 + c.height})) << c.entries;
  }
}

// Below the button, the list runs from bottom − 1 to bottom + 42. A bottom of 998 ends it at 1040,
// exactly the work area's edge, so it still opens downwards. A bottom of 999 would end at 1041, so
// the list moves above the button instead.
TEST(DropListPlacement, OpensUpwardsOnlyWhenBelowWouldLeaveTheWorkArea) {
  const PixRect work{0, 0, 1920, 1040};
  struct Case {
    int buttonBottom;
    bool upwards;
  } cases[] = {{1040 - 42, false}, {1040 - 41, true}, {1040, true}, {500, false}};
  for (const Case& c : cases) {
    const PixRect button{10, c.buttonBottom - 22, 90, c.buttonBottom};
    // Three 14-pixel entries make a 42-pixel list in every case.
    const PixRect p = PlaceDropList({button, work, 80, 3, 14});
    if (c.upwards)
      EXPECT_EQ(p, (PixRect{10, button.top - 42, 90, button.top})) << c.buttonBottom;
    else
      EXPECT_EQ(p, (PixRect{10, c.buttonBottom - 1, 90, c.buttonBottom + 42})) << c.buttonBottom;
  }
}

// 255 bands share 510 pixels, so each band is 2 pixels wide and band 1 starts at 2. The red
// channel falls and the blue channel rises by one per band: band 100 is (155, 0, 100). A
// backgroundFrom of −1 marks that no background strip follows the bands.
TEST(ProgressBands, FullBarShowsTheWholeRedToBlueGradient) {
  const ProgressLayout l = LayoutProgress({0, 100, 100, 510});
  ASSERT_FALSE(l.backgroundOnly);
  ASSERT_EQ(l.bands.size(), 255u);
  EXPECT_EQ(l.backgroundFrom, -1);
  EXPECT_EQ(l.bands[0].colour, MakeRgb(255, 0, 0));
  EXPECT_EQ(l.bands[100].colour, MakeRgb(155, 0, 100));
  EXPECT_EQ(l.bands[254].colour, MakeRgb(1, 0, 254));
  EXPECT_EQ(l.bands[1].from, 2);
  EXPECT_EQ(l.bands[254].to, 510);
}

TEST(ProgressBands, PartialBarRevealsUpToTheBandHoldingThePosition) {
  // Position 50 in the range 0..100 on a 510-pixel bar.
  const ProgressLayout l = LayoutProgress({0, 100, 50, 510});
  ASSERT_FALSE(l.backgroundOnly);
  // 255 at 50% is 255 px; band 127 spans [254, 256) and holds it.
  ASSERT_EQ(l.bands.size(), 128u);
  EXPECT_EQ(l.backgroundFrom, 256);
}

// A position at or below the lower bound (0 or −5), above the upper bound (101), an empty range
// (0..0, 5..5) and a reversed range (10..0) all give no bands.
TEST(ProgressBands, OutOfRangeOrEmptyRangePaintsBackgroundOnly) {
  struct Case {
    int lower, upper, position;
  } cases[] = {{0, 100, 0}, {0, 100, -5}, {0, 100, 101}, {0, 0, 0}, {5, 5, 5}, {10, 0, 5}};
  for (const Case& c : cases) {
    const ProgressLayout l = LayoutProgress({c.lower, c.upper, c.position, 200});
    EXPECT_TRUE(l.backgroundOnly) << c.lower << ".." << c.upper << " at " << c.position;
    EXPECT_TRUE(l.bands.empty());
  }
}

// Position 0 is the upper bound of −10..0, so the bar is full and its last band must end exactly
// at the 100-pixel width.
TEST(ProgressBands, ZeroUpperBoundWithNegativeLowerStaysWithinTheBar) {
  const ProgressLayout l = LayoutProgress({-10, 0, 0, 100});
  ASSERT_FALSE(l.backgroundOnly);
  EXPECT_EQ(l.bands.back().to, 100);
}

// Equal start and end colours still produce bands. Black to black gives 255 bands. For red 100,
// band i has red 100 + i, so band 99 is 199.
TEST(ProgressBands, EqualColoursStepFromTheStartColour) {
  ProgressState s{0, 100, 100, 100, MakeRgb(0, 0, 0), MakeRgb(0, 0, 0)};
  EXPECT_EQ(LayoutProgress(s).bands.size(), 255u);  // black to black: 255 black bands
  s.start = s.end = MakeRgb(100, 0, 0);
  const ProgressLayout l = LayoutProgress(s);
  ASSERT_EQ(l.bands.size(), 100u);
  EXPECT_EQ(l.bands[99].colour, MakeRgb(199, 0, 0));
}

// The percentage is measured from the lower bound: 100 in 50..150 is 50.00 %. Only a position
// equal to the upper bound loses its two decimals.
TEST(ProgressBands, PercentTextHasNoDecimalsOnlyAtTheUpperBound) {
  EXPECT_EQ(ProgressPercentText({0, 100, 100}), "100 %");
  EXPECT_EQ(ProgressPercentText({0, 100, 5}), "5.00 %");
  EXPECT_EQ(ProgressPercentText({0, 3, 1}), "33.33 %");
  EXPECT_EQ(ProgressPercentText({50, 150, 100}), "50.00 %");
}

// Column records use −1 as the row. Cell records name their row.
TEST(ListColorTable, FirstRecordWinsAndCellBeatsColumn) {
  ListColorTable t;
  const Rgb bk = MakeRgb(128, 128, 128), hi = MakeRgb(0, 120, 215);
  t.text = MakeRgb(255, 255, 255);
  t.columnBk.Append(-1, 1, MakeRgb(1, 1, 1));
  t.columnBk.Append(-1, 1, MakeRgb(2, 2, 2));  // later record for the same column: no effect
  t.cellBk.Append(0, 1, MakeRgb(3, 3, 3));
  t.columnText.Append(-1, 2, MakeRgb(4, 4, 4));
  t.cellText.Append(1, 2, MakeRgb(5, 5, 5));

  struct Case {
    int row, column;
    bool selected;
    Rgb bk, text;
  } cases[] = {
      {0, 0, false, bk, MakeRgb(255, 255, 255)},  // no records: list colours
      {1, 1, false, MakeRgb(1, 1, 1), t.text},    // column record, first one
      {0, 1, false, MakeRgb(3, 3, 3), t.text},    // cell beats column
      {0, 1, true, hi, t.text},                   // selection beats every record
      {0, 2, false, bk, MakeRgb(4, 4, 4)},        // column text
      {1, 2, true, hi, MakeRgb(5, 5, 5)},         // cell text, also when selected
  };
  // Selection replaces only the background with the highlight, so text records still apply to
  // selected cells.
  for (const Case& c : cases) {
    const CellColours got = t.Resolve(c.row, c.column, c.selected, bk, hi);
    EXPECT_EQ(got.background, c.bk) << c.row << "," << c.column << " sel " << c.selected;
    EXPECT_EQ(got.text, c.text) << c.row << "," << c.column << " sel " << c.selected;
  }
}

// The caption runs between 10 and 210, with an inset of 8 and a width of 52. Left alignment gives
// 10 + 8 = 18 and right alignment gives 210 − 8 − 52 = 150. The centred value 74 equals (210 − 10
// − 52) / 2. The unknown alignment 7 falls back to the left position.
TEST(GroupBoxGeometry, CaptionGapByAlignment) {
  struct Case {
    int align, x1;
  } cases[] = {{kGroupAlignLeft, 18}, {kGroupAlignRight, 150}, {kGroupAlignCentre, 74}, {7, 18}};
  for (const Case& c : cases) {
    const CaptionGap g = GroupBoxCaptionGap(c.align, 10, 210, 8, 52);
    EXPECT_EQ(g.x1, c.x1) << std::hex << c.align;
    EXPECT_EQ(g.x2, c.x1 + 52);
  }
  // A caption of zero width leaves a gap with no width.
  const CaptionGap empty = GroupBoxCaptionGap(kGroupAlignCentre, 0, 200, 8, 0);
  EXPECT_EQ(empty.x1, empty.x2);
}
