/*
 * Checks the model's conversion tables and helpers against fixed values and formulas. It covers
 * the 241-point frequency grid, the Q table, the band tables, nearest-index lookups, the pixel
 * mapping of gain and frequency on the graph, delay stepping in centimetres and inches,
 * printf-style rounding and fixed-width text fields. Most tests are pure checks on tables and
 * functions. The text-field tests route messages through g_pModelPrompts and switch g_bChineseUi.
 */
#include "model/Conversions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "model/Globals.h"
#include "model/Prompts.h"

// Index 136 is 1000 Hz and each step is 1/24 octave. Index 240 is nominally 1000 × 2^(104/24) ≈
// 20159 Hz, and the stored 20000 is within the 1.5 % bound.
TEST(GraphFreqGrid, AnchorsAndSpacing) {
  EXPECT_EQ(g_dGraphFreq[0], 19.7);
  EXPECT_EQ(g_dGraphFreq[136], 1000);
  EXPECT_EQ(g_dGraphFreq[240], 20000);
  // Hand-rounded values stay within 1.5 % of the nominal 1/24-octave point and rise strictly.
  for (int i = 0; i < kGraphPoints; ++i) {
    const double nominal = 1000 * std::pow(2.0, (i - 136) / 24.0);
    EXPECT_NEAR(g_dGraphFreq[i] / nominal, 1.0, 0.015) << "index " << i;
    if (i > 0) {
      EXPECT_GT(g_dGraphFreq[i], g_dGraphFreq[i - 1]) << "index " << i;
    }
  }
}

// Entry i is the Q for a bandwidth of 0.05 + 0.01·i octaves. For i = 95, b = 1 and Q = √2 / 1 ≈
// 1.414. For i = 0, Q ≈ 1.0175 / 0.0353 ≈ 28.852.
TEST(QTable, MatchesFormulaAndFallsStrictly) {
  for (int i = 0; i < kQTableSize; ++i) {
    const double b = 0.05 + 0.01 * i;
    const double q = std::sqrt(std::pow(2.0, b)) / (std::pow(2.0, b) - 1);
    // The 0.0005 allows for rounding to three decimals, and the 1e-9 allows for floating-point
    // slack at exact halves.
    EXPECT_NEAR(g_dQTable[i], q, 0.0005 + 1e-9) << "index " << i;
    // Each entry must already be a three-decimal value, so scaling by 1000 and rounding changes
    // nothing.
    EXPECT_EQ(g_dQTable[i], std::round(g_dQTable[i] * 1000) / 1000) << "three decimals, " << i;
    if (i > 0) {
      EXPECT_LT(g_dQTable[i], g_dQTable[i - 1]) << "index " << i;
    }
  }
  EXPECT_EQ(g_dQTable[0], 28.852);
  EXPECT_EQ(g_dQTable[14], 7.588);
  EXPECT_EQ(g_dQTable[95], 1.414);
  EXPECT_EQ(g_dQTable[295], 0.404);
}

TEST(BandTables, Values) {
  // The two third-octave tables must match byte for byte.
  EXPECT_EQ(std::memcmp(g_nThirdOctFreq, g_nThirdOctFreqB, sizeof g_nThirdOctFreq), 0);
  EXPECT_EQ(g_nThirdOctFreq[17], 1000);
  EXPECT_EQ(g_nThirdOctFreq[30], 20000);
  EXPECT_EQ(g_nBandFreq15[14], 20000);
  EXPECT_EQ(g_nBandFreq15[23], 10000);
  EXPECT_EQ(std::string(g_strChName[7]), "CH8");
}

// Results are clamped at both ends: 0, negative and sub-19.7 Hz values give 0, and anything at or
// above 20000 gives 240. The split between 136 and 137 lies between 1014.9 and 1015 Hz.
TEST(FreqToIndex, NearestGridPoint) {
  struct Case {
    double f;
    int index;
  } cases[] = {
      {1000, 136},  {19, 0},     {19.7, 0},     {0, 0},      {-5, 0},     {20000, 240},
      {25000, 240}, {1015, 137}, {1014.9, 136}, {103.5, 58}, {103.4, 57}, {20.0, 1},
  };
  for (const Case& c : cases) EXPECT_EQ(FreqToIndex(c.f), c.index) << c.f << " Hz";
  // Every grid frequency must map back to its own index.
  for (int i = 0; i < kGraphPoints; ++i) EXPECT_EQ(FreqToIndex(g_dGraphFreq[i]), i);
}

TEST(QToIndex, FirstEntryReached) {
  struct Case {
    double q;
    int index;
  } cases[] = {{7.588, 14}, {1.414, 95},  {100, 0},     {28.852, 0},
               {0.1, 295},  {0.406, 294}, {0.405, 295}, {7.6, 14}};
  for (const Case& c : cases) EXPECT_EQ(QToIndex(c.q), c.index) << "Q " << c.q;
}

// Gain maps linearly from +12 dB at the top (y = 0) to −12 dB at the bottom (y = h). For example,
// 6 dB at h = 100 gives (12 − 6) / 24 × 100 = 25, and 0.1 dB at h = 240 gives 119.
TEST(GraphMapping, GainAndY) {
  for (int h : {100, 233, 240}) {
    EXPECT_EQ(GainToY(12, h), 0) << h;
    EXPECT_EQ(GainToY(-12, h), h) << h;
    EXPECT_DOUBLE_EQ(YToGain(0, h), 12) << h;
    EXPECT_DOUBLE_EQ(YToGain(h, h), -12) << h;
  }
  EXPECT_EQ(GainToY(0, 240), 120);
  EXPECT_FLOAT_EQ(GainToYF(6, 100), 25.0f);
  EXPECT_FLOAT_EQ(GainToYF(0.1, 240), 119.0f);
  // The 0 dB line reads as 0 dB, not half a dB off.
  EXPECT_DOUBLE_EQ(YToGain(120, 240), 0.0);
  // A plot without height gives 0 dB instead of dividing by zero.
  EXPECT_DOUBLE_EQ(YToGain(50, 0), 0.0);
  // A negative height falls back to 0 dB just as zero does.
  EXPECT_DOUBLE_EQ(YToGain(50, -10), 0.0);
}

// The axis is logarithmic from 20 Hz to 20 kHz, three decades wide. Each decade is W / 3 whole
// pixels, so widths 300, 301 and 302 all put 200 Hz at 100 and 20 kHz at 300.
TEST(GraphMapping, FreqAndX) {
  for (int w : {300, 301, 302}) {
    EXPECT_EQ(FreqToX(20, w), 0) << w;
    EXPECT_EQ(FreqToX(200, w), 100) << w;  // a decade is W / 3 in whole pixels
    EXPECT_EQ(FreqToX(20000, w), 300) << w;
    EXPECT_EQ(XToFreq(0, w), 20) << w;
    EXPECT_EQ(XToFreq(100, w), 200) << w;
  }
  // 2000 Hz is two decades above 20 Hz, so it lands at 2 × 200 = 400 at width 600.
  EXPECT_FLOAT_EQ(FreqToXF(2000, 600), 400.0f);
  // X positions past the plot clamp: 900 at width 300 gives 20000, and −5 gives 20.
  EXPECT_EQ(XToFreq(900, 300), 20000);
  EXPECT_EQ(XToFreq(-5, 300), 20);
  // Under three pixels the decade width is zero: 20 Hz, no division by zero.
  EXPECT_EQ(XToFreq(10, 2), 20);
  EXPECT_EQ(XToFreq(10, 0), 20);
  // A frequency of 0 Hz lies infinitely far left; it must come back as a value, not overflow.
  EXPECT_LT(FreqToX(0, 300), -1000);
}

struct DelayCase {
  // n is the current delay count, dir is +1, −1 or 0, and expected is the count after one step.
  int n, dir, expected;
};

// A step moves to the next count whose shown value differs: 1 up goes to 3, because count 2 shows
// the same centimetre as 1. Counts below 0 clamp to 0, dir 0 leaves n as is, and stepping up stops
// at 354.
TEST(DelayStepping, Centimetres) {
  const DelayCase cases[] = {
      {0, +1, 1},     {1, +1, 3},     {3, -1, 2},     {353, +1, 354},        {354, +1, 354},
      {960, +1, 960}, {960, -1, 354}, {0, -1, 0},     {100, +1, 101},        {100, -1, 99},
      {5, 0, 5},      {-7, -1, 0},    {500, +1, 354}, {2147483647, +1, 354},
  };
  for (const DelayCase& c : cases)
    EXPECT_EQ(StepDelayCm(c.n, c.dir), c.expected) << c.n << " dir " << c.dir;
}

// Inch steps are coarser: 0 goes up to 4, and 100 goes to 102 up or 95 down.
TEST(DelayStepping, Inches) {
  const DelayCase cases[] = {
      {0, +1, 4},     {4, +1, 7},     {4, -1, 0},     {1, -1, 0}, {353, +1, 354},
      {354, +1, 354}, {960, -1, 354}, {960, +1, 960}, {0, -1, 0}, {100, +1, 102},
      {100, -1, 95},  {200, -1, 197}, {9, 0, 9},
  };
  for (const DelayCase& c : cases)
    EXPECT_EQ(StepDelayInch(c.n, c.dir), c.expected) << c.n << " dir " << c.dir;
}

TEST(DelayStepping, EveryStepMovesTheShownDistance) {
  // Gives the centimetre value shown for a count, rounded as printf would. For n = 1 it is 0.72,
  // shown as 1. For n = 2 it is 1.44, still shown as 1. For n = 3 it is 2.16, shown as 2.
  auto cm = [](int n) { return lumora::model::RoundLikePrintf(346.0 / 1000 * n / 48.0 * 100); };
  for (int n = 0; n < kDelayMaxSteps; ++n) {
    const int up = StepDelayCm(n, +1);
    ASSERT_GT(up, n);
    ASSERT_LE(up, kDelayMaxSteps);
    // Near the top the search may run into the end first and stop on the last count it tried.
    if (up < kDelayMaxSteps - 1) {
      // Each step up must raise the shown centimetres by exactly one. From 1, count 2 still shows
      // 1, so the step lands on 3, which shows 2.
      EXPECT_EQ(cm(up), cm(n) + 1) << n;
    }
    const int upInch = StepDelayInch(n, +1);
    EXPECT_GT(upInch, n);
    EXPECT_LE(upInch, kDelayMaxSteps);
  }
  // Stepping down from any count, up to and including the top, must lower it.
  for (int n = 1; n <= kDelayMaxSteps; ++n) {
    EXPECT_LT(StepDelayCm(n, -1), n);
    EXPECT_LT(StepDelayInch(n, -1), n);
  }
}

// Exact halves round to the even neighbour, and anything just above a half rounds up.
TEST(RoundLikePrintf, HalvesGoToEven) {
  EXPECT_EQ(lumora::model::RoundLikePrintf(0.5), 0.0);
  EXPECT_EQ(lumora::model::RoundLikePrintf(1.5), 2.0);
  EXPECT_EQ(lumora::model::RoundLikePrintf(2.5), 2.0);
  EXPECT_EQ(lumora::model::RoundLikePrintf(-0.5), 0.0);
  EXPECT_EQ(lumora::model::RoundLikePrintf(2.5000001), 3.0);
}

// Leading and trailing spaces are trimmed and inner tabs kept, so an all-space field gives an
// empty string.
TEST(TextFields, BytesToString) {
  std::uint8_t field[16];
  std::memset(field, ' ', 15);
  field[15] = 0;
  EXPECT_EQ(BytesToString(field, 16), "");
  std::memcpy(field, " Rock\tA  ", 9);
  EXPECT_EQ(BytesToString(field, 16), "Rock\tA");
  // Byte n-1 is the end even when no 0 comes before it; BytesToStringN reads all n bytes.
  const std::uint8_t full[8] = {'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H'};
  EXPECT_EQ(BytesToString(full, 8), "ABCDEFG");
  EXPECT_EQ(BytesToStringN(full, 8), "ABCDEFGH");
  const std::uint8_t early[8] = {'M', 'i', 0, 'x', 'x', 'x', 'x', 'x'};
  EXPECT_EQ(BytesToStringN(early, 8), "Mi");
  EXPECT_EQ(BytesToString(full, 0), "");
  EXPECT_TRUE(IsBlankString(" \t "));
  EXPECT_TRUE(IsBlankString(""));
  EXPECT_FALSE(IsBlankString(" a "));
}

// Collects each message in shown instead of displaying it, so the test can check which texts were
// issued.
class RecordingPrompts : public ModelPrompts {
 public:
  void ShowMessage(const std::string& text) override { shown.push_back(text); }
  std::vector<std::string> shown;
};

// A string is written with zeros filling the rest of the n bytes, and it needs room for one
// terminator. Seven characters fit in 8 bytes, but eight are refused. The 0xEE guard bytes at
// positions 8 and 9 prove nothing is written past n.
TEST(TextFields, StringToFieldWritesOrRefuses) {
  RecordingPrompts prompts;
  // Sends the model's messages into the recorder for the checks that follow.
  g_pModelPrompts = &prompts;
  std::uint8_t field[10];
  std::memset(field, 0xEE, sizeof field);  // guard byte at [8], [9]

  EXPECT_TRUE(StringToField(field, 8, "Woofer7"));
  const std::uint8_t seven[10] = {'W', 'o', 'o', 'f', 'e', 'r', '7', 0, 0xEE, 0xEE};
  EXPECT_EQ(std::memcmp(field, seven, 10), 0);

  EXPECT_TRUE(StringToField(field, 8, "Mid"));
  const std::uint8_t three[10] = {'M', 'i', 'd', 0, 0, 0, 0, 0, 0xEE, 0xEE};
  EXPECT_EQ(std::memcmp(field, three, 10), 0);
  EXPECT_TRUE(prompts.shown.empty());

  // Eight characters do not fit: refused, field untouched, message shown in the UI language.
  EXPECT_FALSE(StringToField(field, 8, "Tweeter8"));
  EXPECT_EQ(std::memcmp(field, three, 10), 0);
  // With the flag set, the refusal message comes in its second language, as the last check shows.
  g_bChineseUi = true;
  EXPECT_FALSE(StringToField(field, 8, "LongerThanEight"));
  EXPECT_EQ(std::memcmp(field, three, 10), 0);
  EXPECT_EQ(prompts.shown, (std::vector<std::string>{"Char len error!", "字符长度错误!"}));
}

TEST(TextFields, StringToFieldWithoutPromptsStillRefuses) {
  std::uint8_t field[4] = {1, 2, 3, 4};
  // Four characters leave no room for a terminator in a 4-byte field, so the call is refused and
  // the field's bytes stay as they were.
  EXPECT_FALSE(StringToField(field, 4, "abcd"));
  EXPECT_EQ(field[0], 1);
  EXPECT_EQ(field[3], 4);
}
