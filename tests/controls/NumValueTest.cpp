/*
 * Tests the value conversions behind the numeric fields. FormatNumValue turns a raw count into the
 * text shown for a NumValueSpec, ParseNumValue reads typed text back in a FocusLoss or a Silent
 * mode, and the spin helpers step, snap and limit counts. Table rows give each kind by its number
 * together with the expected text or count. FocusLoss reads clamp numbers that fall outside the
 * range, while Silent reads return nullopt for many of them. A round-trip test walks every count
 * of many specs and checks that a shown text reads back to a value that shows the same text.
 */
#include "controls/core/NumValue.h"

#include <gtest/gtest.h>

namespace {
// The tables give kinds by their numbers, as a field's configuration does.
NumValueSpec Spec(int nKind, int nMin, int nMax, double dScale = 0, double dOffset = 0,
                  std::string strUnit = {}) {
  // Scale, offset and unit default to 0, 0 and empty, and some kinds depend on them: kind 10 with
  // a scale of 0 reads no text at all.
  NumValueSpec f;
  f.nKind = static_cast<NumKind>(nKind);
  f.nMin = nMin;
  f.nMax = nMax;
  f.dScale = dScale;
  f.dOffset = dOffset;
  f.strUnit = std::move(strUnit);
  return f;
}

// An empty result from FormatNumValue (kind 35 in the table) becomes a fixed marker, so every row
// can be compared as a string.
std::string Show(const NumValueSpec& f, int v, bool bChinese = false) {
  // FormatNumValue may write a clamped count back into its int argument; v is Show's own parameter
  // copy, so a caller's value is never changed.
  return FormatNumValue(f, v, bChinese).value_or("<unchanged>");
}

// The fields the pages configure, with the numbers they give.
const NumValueSpec kDelayMs = Spec(0, 0, 354, 0, 0, "u");
// Without a unit string a delay shows only its number (7.354); with "u" the unit word is appended
// (7.354MS, 35CM).
const NumValueSpec kDelayMsBare = Spec(0, 0, 354);
const NumValueSpec kDelayCm = Spec(1, 0, 354);
const NumValueSpec kDelayInch = Spec(2, 0, 354);
// Gain: 80 shows -12.0 (80 × 0.1 - 20) and 255 shows 5.5 (25.5 - 20).
const NumValueSpec kGain = Spec(10, 80, 320, 0.1, 20);
const NumValueSpec kQ = Spec(11, 0, 295);
// Output level: 1 shows -59.9dB (0.1 - 60), and 0 shows OFF rather than -60.0dB.
const NumValueSpec kOutLevel = Spec(23, 0, 600, 0.1, 60);
// Ratio counts: 1 shows 1:1, 11 shows 2.0:1 and 191 shows 20.0:1.
const NumValueSpec kRatio = Spec(40, 1, 191);
}  // namespace

// Some rows hold counts outside their range: kind 15 at 12 shows 10u and kind 33 at 50 shows 40,
// so both clamp. Kind 31 at 201 shows an empty text, while kind 35 produces no text at all.
TEST(NumValue, DisplayTextsByKind) {
  struct Case {
    NumValueSpec f;
    int v;
    bool bChinese;
    const char* text;
  } cases[] = {
      {kDelayMs, 354, false, "7.354MS"},
      {kDelayMs, 0, false, "0.000MS"},
      {kDelayMs, 48, true, "1.000毫秒"},
      {kDelayMsBare, 354, false, "7.354"},
      {kDelayCm, 354, false, "254"},
      {kDelayCm, 48, false, "35"},
      {Spec(1, 0, 354, 0, 0, "u"), 48, false, "35CM"},
      {kDelayInch, 354, false, "100"},
      {kDelayInch, 48, false, "14"},
      {Spec(2, 0, 354, 0, 0, "u"), 48, true, "14英寸"},
      {Spec(3, 0, 40, 0.5), 30, false, "5.0"},
      {Spec(4, 20, 20000), 1000, false, "1000"},
      {Spec(5, 0, 206), 0, false, "0.3ms"},
      {Spec(5, 0, 206), 6, false, "0.9ms"},
      {Spec(5, 0, 206), 206, false, "200ms"},
      {Spec(6, 50, 5000, 0, 0, "ms"), 120, false, "120ms"},
      {Spec(7, 0, 300, 0.01), 10, false, "0.15"},
      {Spec(8, 20, 20000), 80, false, "80Hz"},
      {Spec(9, 20, 19999), 19999, false, "20000Hz"},
      {kGain, 80, false, "-12.0"},
      {kGain, 255, false, "5.5"},
      {kQ, 0, false, "28.85"},
      {kQ, 295, false, "0.404"},
      {Spec(12, 0, 200), 75, false, "25C(77F)"},
      {Spec(13, 0, 100, 1, 0, "x"), 42, false, "42%x"},
      {Spec(14, 0, 100, 0.01, 100, "s"), 5, false, "0.05s"},
      {Spec(15, 0, 10, 0, 0, "u"), 12, false, "10u"},
      {Spec(16, 0, 20000), 0, false, "0.0000"},
      {Spec(16, 0, 20000), 100, false, "1.0400"},
      {Spec(16, 0, 20000), 9616, false, "100.000"},
      {Spec(16, 0, 20000), 9626, false, "100.210"},
      {Spec(17, 0, 20000), 1000, false, "727.440"},
      {Spec(18, 0, 20000), 1000, false, "23.866"},
      {Spec(20, 2, 30, 1, 1, "s"), 7, false, "7s"},
      {Spec(21, 0, 100, 0, 0, "s"), 15, false, "1.5s"},
      {Spec(22, 0, 10), 11, false, "20"},
      {kOutLevel, 0, false, "OFF"},
      {kOutLevel, 0, true, "关闭"},
      {kOutLevel, 1, false, "-59.9dB"},
      {Spec(23, 0, 100, 1, 120, "dBu"), 1, false, "-119dBu"},
      {Spec(24, 0, 420, 0.1, 30), 420, false, "12.0dBu"},
      {Spec(25, 0, 66, 1, 60), 0, true, "关闭"},
      {Spec(25, 0, 66, 1, 60), 66, false, "6dB"},
      {Spec(26, 0, 120, 1, 120), 130, false, "0dBu"},
      {Spec(26, 0, 120, 1, 120, "dB"), 20, false, "-100dB"},
      {Spec(27, 0, 20, 1, 0, "!"), 3, false, "3dB!"},
      {Spec(28, 20, 1000), 20, false, "20Hz"},
      {Spec(28, 21, 1000), 1000, false, "1000Hz"},
      {Spec(29, 5000, 20000), 7000, false, "7000Hz"},
      {Spec(30, 0, 420, 0.1, 30), 420, false, "OFF"},
      {Spec(30, 0, 420, 0.1, 30), 419, false, "11.9dBu"},
      {Spec(31, 0, 200), 90, false, "R_10%"},
      {Spec(31, 0, 200), 100, true, "OFF"},
      {Spec(31, 0, 200), 110, false, "L_10%"},
      {Spec(31, 0, 200), 201, false, ""},
      {Spec(32, 0, 420, 0.1, 30), 420, false, "OFF"},
      {Spec(32, 0, 420, 0.1, 30), 300, false, "2.200Vpp"},
      {Spec(33, 0, 40), 50, false, "40"},
      {kRatio, 1, false, "1:1"},
      {kRatio, 2, false, "1.1:1"},
      {kRatio, 11, false, "2.0:1"},
      {kRatio, 191, false, "20.0:1"},
      {Spec(35, 0, 10), 3, false, "<unchanged>"},
      {Spec(40, 0, 2147483647), 2147483647, false, "214748365.6:1"},  // no overflow at the edge
  };
  // KindNumber turns the enum back into the table's number, so a failing row can be found by kind
  // and value.
  for (const Case& c : cases)
    EXPECT_EQ(Show(c.f, c.v, c.bChinese), c.text)
        << "kind " << KindNumber(c.f.nKind) << " value " << c.v;
}

// Kinds 26, 32 and 33 write the clamped count back into the caller's int, so 500 with a top of 120
// comes back as 120; kind 4 leaves 500 untouched.
TEST(NumValue, ClampingKindsKeepTheClampedValue) {
  for (int nKind : {26, 32, 33}) {
    int v = 500;
    FormatNumValue(Spec(nKind, 0, 120, 1, 120), v, false);
    EXPECT_EQ(v, 120) << nKind;
  }
  int v = 500;  // other kinds show what they hold
  FormatNumValue(Spec(4, 0, 120), v, false);
  EXPECT_EQ(v, 500);
}

// FocusLoss clamps to the range ends: "8" ms gives 354 and "-5" gives 0. Text without a number
// reads as 0, so gain gives 200 because (0 + 20) / 0.1 = 200. Texts a kind refuses give nullopt.
TEST(NumValue, FocusLossParses) {
  struct Case {
    NumValueSpec f;
    const char* text;
    // nullopt means the read produces no count, and the field keeps the value it had.
    std::optional<int> v;
  } cases[] = {
      {kDelayMs, "8", 354},
      {kDelayMs, "-5", 0},
      {kDelayMs, "1", 48},
      {kDelayMs, "1.01MS", 48},  // unit word ignored
      {kDelayMs, "0.062", 3},    // the nearest step, as shown
      {kDelayMs, "abc", 0},      // no number reads as 0
      {kDelayMs, "nan", 0},
      {kGain, "-inf", 200},
      {kGain, "1e999", 320},  // too large to hold: the top
      {kGain, "1e-999", 200},
      {kDelayCm, "35", 49},
      {kDelayCm, "9999", 353},
      {kDelayInch, "14", 49},
      {kDelayInch, "-3", 0},
      {Spec(3, 0, 40, 0.5), "100", 40},
      {Spec(3, 0, 40, 0.5), "-100", 0},
      {Spec(4, 20, 20000), "OFF", std::nullopt},
      {Spec(8, 20, 20000), "5", 20},
      {Spec(8, 20, 20000), "1234Hz", 1234},
      {Spec(5, 0, 206), "0.7", 4},
      {Spec(5, 0, 206), "0.95", std::nullopt},
      {Spec(5, 0, 206), "999", 206},
      {Spec(5, 0, 206), "0", 0},
      {Spec(6, 50, 5000, 0, 0, "ms"), "9", 50},
      {Spec(7, 0, 300, 0.01), "0.15", 10},
      {kGain, "-20", 80},
      {kGain, "5.55", 255},
      {kGain, "OFF", 80},
      {kQ, "100", 0},
      {kQ, "0.1", 295},
      {kQ, "28.85", 0},
      {kOutLevel, "OFF", 0},
      {kOutLevel, "关闭", 0},
      {kOutLevel, "-59.9dB", 1},
      {Spec(24, 0, 420, 0.1, 30), "OFF", 420},
      {Spec(25, 0, 66, 1, 60), "OFF", 0},
      {Spec(26, 0, 120, 1, 120), "关闭", 0},
      {Spec(30, 0, 420, 0.1, 30), "OFF", 420},
      {Spec(32, 0, 420, 0.1, 30), "OFF", 420},
      {Spec(32, 0, 420, 0.1, 30), "2.2", 300},
      {Spec(32, 0, 420, 0.1, 30), "0", 0},  // no log of 0
      {Spec(32, 0, 420, 0.1, 30), "-1", 0},
      {Spec(13, 0, 100, 1), "250", 100},
      {Spec(14, 0, 100, 0.01, 100, "s"), "0.07s", 7},
      {Spec(21, 0, 100), "1.3", 13},
      {Spec(22, 0, 10), "9", 4},
      {Spec(16, 0, 20000), "1.04", 100},
      {Spec(16, 0, 20000), "100.21", 9626},
      {Spec(16, 0, 20000), "9000", 20000},
      {Spec(17, 0, 20000), "727.44", 1000},
      {Spec(18, 0, 20000), "23.866", 1000},
      {Spec(33, 0, 40), "77", 40},
      {Spec(33, 0, 40), "99999999999999999999", 40},
      {Spec(12, 0, 200), "30", std::nullopt},
      {Spec(31, 0, 200), "30", std::nullopt},
      {kRatio, "3", std::nullopt},
      {Spec(10, 80, 320, 0, 20), "5", std::nullopt},  // a scale of 0 reads nothing
  };
  for (const Case& c : cases)
    EXPECT_EQ(ParseNumValue(c.f, c.text, NumParse::FocusLoss), c.v)
        << "kind " << KindNumber(c.f.nKind) << " text " << c.text;
}

// A Silent read is the one a page makes on Enter while the field keeps the focus. It rounds to the
// nearest count (1.01 ms gives 48, 1.02 gives 49) and returns nullopt for numbers past the range,
// such as 8 ms above 7.354. The level kinds still clamp, so "-20" for gain gives 80.
TEST(NumValue, SilentReadLeavesOutOfRangeNumbers) {
  struct Case {
    NumValueSpec f;
    const char* text;
    std::optional<int> v;
  } cases[] = {
      {kDelayMs, "1.01", 48},  // rounded, not truncated
      {kDelayMs, "1.02", 49},
      {kDelayMs, "8", std::nullopt},
      {kDelayMs, "7.354", 354},
      {kDelayMs, "-1", std::nullopt},
      {Spec(19, 0, 2880), "60", 2880},
      {Spec(19, 0, 2880), "61", std::nullopt},
      {kDelayCm, "9999", std::nullopt},
      {Spec(8, 20, 20000), "5", std::nullopt},
      {Spec(8, 20, 20000), "OFF", std::nullopt},
      {kQ, "100", std::nullopt},
      {kQ, "28.85", 0},
      {Spec(5, 0, 206), "0.1", std::nullopt},
      {kGain, "-20", 80},  // the level kinds clamp as at focus loss
      {Spec(6, 50, 5000), "9", 50},
      {Spec(33, 0, 40), "77", 40},
      {Spec(32, 0, 420, 0.1, 30), "2.2", std::nullopt},
      {Spec(15, 0, 10), "11", std::nullopt},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ParseNumValue(c.f, c.text, NumParse::Silent), c.v)
        << "kind " << KindNumber(c.f.nKind) << " text " << c.text;
}

// Whatever a field shows, typing that text back gives a value that shows the same text, by
// either read: the device gets what the field shows.
TEST(NumValue, ShownTextReadsBackToTheSameText) {
  // The specs use the ranges, scales and units the pages configure, including with-unit and
  // without-unit forms wherever the text differs.
  const NumValueSpec fields[] = {
      kDelayMs,
      kDelayMsBare,
      kDelayCm,
      kDelayInch,
      Spec(1, 0, 354, 0, 0, "u"),
      Spec(2, 0, 354, 0, 0, "u"),
      Spec(3, 0, 40, 0.5),
      Spec(4, 20, 20000),
      Spec(5, 0, 206),
      Spec(6, 50, 5000, 0, 0, "ms"),
      Spec(7, 0, 295, 0.01),
      Spec(8, 20, 20000),
      Spec(9, 20, 20000),
      kGain,
      kQ,
      Spec(13, 0, 100, 1),
      Spec(14, 0, 100, 0.01, 100, "s"),
      Spec(15, 0, 50),
      Spec(16, 0, 20000),
      Spec(17, 0, 20000),
      Spec(18, 0, 20000),
      Spec(19, 0, 354),
      Spec(20, 2, 30, 1, 1, "s"),
      Spec(20, 1, 65535, 1),
      Spec(21, 0, 100, 0, 0, "s"),
      Spec(22, 0, 50),
      Spec(23, 0, 100, 1, 120, "dBu"),
      Spec(23, 0, 100, 1, 120),
      kOutLevel,
      Spec(24, 0, 420, 0.1, 30),
      Spec(24, 0, 360, 0.1, 30),
      Spec(25, 0, 66, 1, 60),
      Spec(26, 0, 120, 1, 120),
      Spec(26, 0, 120, 1, 120, "dB"),
      Spec(27, 0, 20, 1),
      Spec(28, 20, 1000),
      Spec(29, 5000, 20000),
      Spec(30, 0, 420, 0.1, 30),
      Spec(32, 0, 420, 0.1, 30),
      Spec(33, 0, 100),
  };
  for (const NumValueSpec& f : fields) {
    for (NumParse how : {NumParse::FocusLoss, NumParse::Silent}) {
      // NumKindParses skips a mode in which the kind reads no text at all, since nothing could
      // read back.
      if (!NumKindParses(f.nKind, how)) continue;
      int nBad = 0;
      // Walks every count of the range but stops after three mismatches per spec and mode, so a
      // broken kind does not flood the output.
      for (int v = f.nMin; v <= f.nMax && nBad < 3; ++v) {
        const std::string shown = Show(f, v);
        const auto back = ParseNumValue(f, shown, how);
        // A nullopt read prints as "<kept>", which never equals a shown text, so a kind that
        // refuses its own text counts as a mismatch.
        const std::string again = back ? Show(f, *back) : "<kept>";
        // Texts are compared rather than counts, because several counts can share one text:
        // kDelayCm 48 shows "35", which reads back as 49 and also shows "35".
        if (again != shown) {
          ++nBad;
          ADD_FAILURE() << "kind " << KindNumber(f.nKind) << " max " << f.nMax
                        << (how == NumParse::Silent ? " silent" : " focus loss") << ": " << v
                        << " shows " << shown << ", read back " << again;
        }
      }
    }
  }
}

// In ratio mode a step is one count below 11 (2.0:1) and five counts from 11 up, so 10+1 gives 11,
// 11+1 gives 16 and 11-1 gives 6. Mode 0 steps one count. Results stay within lower and upper, so
// 189+1 gives 191 and INT_MAX+1 stays INT_MAX.
TEST(NumValue, SpinStepsAndGrid) {
  struct Case {
    int nMode, a, d, nLower, nUpper, expect;
  } cases[] = {
      {kStepModeRatio, 10, 1, 1, 191, 11},
      {kStepModeRatio, 11, 1, 1, 191, 16},
      {kStepModeRatio, 11, -1, 1, 191, 6},
      {kStepModeRatio, 1, -1, 1, 191, 1},
      {kStepModeRatio, 189, 1, 1, 191, 191},
      {kStepModeRatio, 5, 0, 1, 191, 5},
      {0, 1000, 1, 20, 20000, 1001},
      {0, 20000, 1, 20, 20000, 20000},
      {0, 20, -3, 20, 20000, 20},
      {kStepModeRatio, 2147483647, 1, 1, 2147483647, 2147483647},
  };
  for (const Case& c : cases)
    EXPECT_EQ(SpinArrowStep(c.nMode, c.a, c.d, c.nLower, c.nUpper), c.expect)
        << c.nMode << " " << c.a << " " << c.d;

  // Arguments are the new count, the old count and the range. Moving up from 1000 snaps 1001 to
  // 1030, moving down snaps 999 to 972, and an unmoved value stays where it is.
  EXPECT_EQ(SnapToFreqGrid(1001, 1000, 20, 20000), 1030);
  EXPECT_EQ(SnapToFreqGrid(999, 1000, 20, 20000), 972);
  EXPECT_EQ(SnapToFreqGrid(1000, 1000, 20, 20000), 1000);
  EXPECT_EQ(SnapToFreqGrid(20000, 19999, 20, 20000), 20000);
  EXPECT_EQ(SnapToFreqGrid(20, 21, 20, 20000), 20);
  // The snapped result never passes the upper bound.
  EXPECT_EQ(SnapToFreqGrid(19000, 18900, 20, 19000), 19000);  // limited to the top

  // Delays step by whole shown units; the other kinds by one step count.
  EXPECT_EQ(StepDelayByKind(NumKind::kDelayMs, 48, 1, 0, 354), 49);
  // A step up from the top of the delay range stays at 354.
  EXPECT_EQ(StepDelayByKind(NumKind::kDelayMs, 354, 1, 0, 354), 354);
  // For the cm and inch kinds, each step that moves must change the shown number by at least one
  // unit, in the direction of d, and stay within 0..354.
  for (int nKind : {1, 2}) {
    const NumValueSpec f = Spec(nKind, 0, 354);
    for (int a : {0, 48, 200}) {  // the last step to the end may show the same distance
      for (int d : {-1, 1}) {
        const int b = StepDelayByKind(f.nKind, a, d, 0, 354);
        ASSERT_GE(b, 0);
        ASSERT_LE(b, 354);
        if (b == a) continue;
        int va = a, vb = b;
        const auto sa = FormatNumValue(f, va, false);
        const auto sb = FormatNumValue(f, vb, false);
        ASSERT_TRUE(sa && sb) << nKind << " " << a << " " << d;
        // These specs have no unit, so the text is a bare number that std::stod reads whole.
        const double da = std::stod(*sa);
        const double db = std::stod(*sb);
        EXPECT_GE(std::abs(db - da), 1) << nKind << " " << a << " " << d;
        EXPECT_EQ(d > 0, b > a);
      }
    }
  }
}
