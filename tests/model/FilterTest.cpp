// Filter band values, change marking, octave stepping of the sent frequency, labels and storage.
#include "model/Filter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "model/Globals.h"

namespace {

// Turns a filter into a crossover by setting the type first and then SetBand(false); the tests use
// this pair whenever they need high-pass or low-pass behaviour instead of a band's.
CFilter& Crossover(CFilter& f, int nType) {
  f.SetType(nType);
  f.SetBand(false);
  return f;
}

// A new filter is a 1000 Hz peaking band at 0 dB with a flat curve. Its sent frequency starts at
// 20, not at the frequency, and bandwidth index 14 reads back as 0.19.
TEST(Filter, NewFilterIsAFlatCleanPeakingBand) {
  CFilter f;
  EXPECT_EQ(f.GetType(), CFilter::kPeq);
  EXPECT_EQ(f.GetFreq(), 1000);
  EXPECT_EQ(f.GetSentFreq(), 20);
  EXPECT_EQ(f.GetGain(), 0.0);
  EXPECT_DOUBLE_EQ(f.GetBandwidth(), 0.19);
  EXPECT_TRUE(f.m_bZeroGain);
  EXPECT_FALSE(f.IsDirty());
  EXPECT_EQ(f.GetGainCode(), 200);
  EXPECT_EQ(f.GetBandwidthIndex(), 14);
  for (double d : f.m_dResponse) EXPECT_EQ(d, 0.0);
}

// The cases show 0.1 dB per gain code around code 200 at 0 dB: 320 is 200 + 120, which gives +12
// dB, and 80 is 200 - 120, which gives -12 dB.
TEST(Filter, GainIndexSetsGainAndFlags) {
  struct Case {
    int nIndex;
    double dGain;
    bool bZeroGain;
  } const cases[] = {{200, 0.0, true}, {320, 12.0, false}, {80, -12.0, false}};
  for (const Case& c : cases) {
    CFilter f;
    f.m_bMute = true;
    f.SetGainIndex(c.nIndex);
    EXPECT_NEAR(f.GetGain(), c.dGain, 1e-9) << c.nIndex;
    EXPECT_EQ(f.m_bZeroGain, c.bZeroGain) << c.nIndex;
    // A non-zero gain clears the mute; 0 dB leaves it.
    EXPECT_EQ(f.m_bMute, c.bZeroGain) << c.nIndex;
    EXPECT_EQ(f.GetGainCode(), c.bZeroGain ? 200 : c.nIndex) << c.nIndex;
  }
}

// A mark needs g_bOnline, and SetSlope and SetCharacteristic also need a true second argument;
// offline nothing is marked even when marking is asked for.
TEST(Filter, SettersMarkOnlyWhileOnline) {
  for (bool online : {false, true}) {
    g_bOnline = online;
    CFilter f;
    f.SetGainIndex(230);
    EXPECT_EQ(f.IsDirty(), online);
    CFilter g;
    g.SetSlope(1, false);  // not asked to mark
    g.SetCharacteristic(1, false);
    EXPECT_FALSE(g.IsDirty());
    g.SetSlope(1, true);
    EXPECT_EQ(g.IsDirty(), online);
  }
}

// Online: frequency, sent frequency and dirty flag after each change-walk step.
struct Step {
  int nSent;
  bool bDirty;
};

// Each call moves the sent frequency one step toward the frequency. The dirty flag stays set on
// the step that arrives and clears only on the next call, which finds nothing left to move.
void ExpectSteps(CFilter& f, const std::vector<Step>& steps) {
  for (std::size_t i = 0; i < steps.size(); ++i) {
    f.StepSentFreq(false);
    EXPECT_EQ(f.GetSentFreq(), steps[i].nSent) << "step " << i;
    EXPECT_EQ(f.IsDirty(), steps[i].bDirty) << "step " << i;
  }
}

// A band sends a change within one octave at once; otherwise it keeps the old value and each step
// doubles or halves it. 1000 to 4000 goes 2000, 4000; 1000 to 400 goes 500, then 400, which is
// within an octave of 500; 1000 to 501 is sent at once because 501 is above 500.
TEST(Filter, OnlineBandFrequencyGoesOutOneOctaveAtATime) {
  g_bOnline = true;
  struct Case {
    int nFrom, nTo, nSentAtOnce;
    std::vector<Step> steps;
  } const cases[] = {
      {1000, 1500, 1500, {{1500, false}}},
      {1000, 4000, 1000, {{2000, true}, {4000, true}, {4000, false}}},
      {1000, 400, 1000, {{500, true}, {400, true}, {400, false}}},
      {100, 1600, 100, {{200, true}, {400, true}, {800, true}, {1600, true}, {1600, false}}},
      {1000, 501, 501, {{501, false}}},  // within an octave downward
  };
  for (const Case& c : cases) {
    CFilter f;
    f.SetFreq(c.nFrom, false);
    f.SetFreq(c.nTo, true);
    EXPECT_EQ(f.GetFreq(), c.nTo);
    EXPECT_EQ(f.GetSentFreq(), c.nSentAtOnce) << c.nFrom << " -> " << c.nTo;
    EXPECT_TRUE(f.IsDirty());
    ExpectSteps(f, c.steps);
  }
}

// A crossover sends a downward change only through steps, even within an octave: for 1000 to 800
// the sent value stays 1000 until the first step.
TEST(Filter, OnlineCrossoverTakesNoDownwardChangeAtOnce) {
  g_bOnline = true;
  CFilter f;
  Crossover(f, CFilter::kHighPass).SetFreq(1000, false);
  f.SetFreq(800, true);
  EXPECT_EQ(f.GetSentFreq(), 1000);
  ExpectSteps(f, {{800, true}, {800, false}});
  f.SetFreq(1500, true);  // upward within an octave: at once
  EXPECT_EQ(f.GetSentFreq(), 1500);
}

// Offline, SetFreq with marking asked for still sets the sent frequency equal to the frequency and
// leaves the filter clean, for all three types and at both 20 and 20000.
TEST(Filter, OfflineEditsKeepBothFrequenciesEqualAndClean) {
  for (int type : {CFilter::kPeq, CFilter::kHighPass, CFilter::kLowPass}) {
    CFilter f;
    if (type != CFilter::kPeq) Crossover(f, type);
    for (int hz : {20, 20000, 75, 5000}) {
      f.SetFreq(hz, true);
      EXPECT_EQ(f.GetSentFreq(), hz);
      EXPECT_FALSE(f.IsDirty());
    }
  }
}

TEST(Filter, SentFrequencyOfZeroCountsAsTwentyHertz) {
  g_bOnline = true;
  CFilter f;
  f.SetFreq(1000, false);
  f.SetSentFreq(0);
  // With sent 0 read as 20, the first upward step doubles it to 40 and the next to 80.
  ExpectSteps(f, {{40, true}, {80, true}});
  // Both at 0 Hz (a block start-up never filled): nothing to send.
  CFilter z;
  z.SetFreq(0, false);
  ExpectSteps(z, {{0, false}});
  // A target of 0 Hz is reached, not chased for ever.
  CFilter down;
  down.SetFreq(0, false);
  down.SetSentFreq(20);
  // Downward steps halve with integer division (20, 10, 5, 2, 1, 0), and the call after 0 is
  // reached clears the flag.
  ExpectSteps(down, {{10, true}, {5, true}, {2, true}, {1, true}, {0, true}, {0, false}});
}

TEST(Filter, ShelfTypesClampTheFrequencyAndStepTheSentOne) {
  CFilter f;
  f.SetFreq(5000, false);
  g_bOnline = true;
  // Switching to low shelf caps the frequency at 2000 but leaves the sent value at 5000, which
  // then steps down 2500, 2000.
  f.SetEqType(CFilter::kLowShelf);
  EXPECT_EQ(f.GetType(), CFilter::kLowShelf);
  EXPECT_EQ(f.GetFreq(), 2000);
  EXPECT_EQ(f.GetSentFreq(), 5000);
  ExpectSteps(f, {{2500, true}, {2000, true}, {2000, false}});

  CFilter h;
  h.SetFreq(500, false);
  // Type code 4 raises a 500 Hz high shelf to 2000 Hz and sets slope 1.
  h.SetTypeCode(4);  // high shelf, 12 dB/Oct
  EXPECT_EQ(h.GetType(), CFilter::kHighShelf);
  EXPECT_EQ(h.GetSlope(), 1);
  EXPECT_EQ(h.GetFreq(), 2000);
  // Codes the selector does not have change nothing, and mark nothing.
  CFilter n;
  n.SetEqType(7);
  n.SetTypeCode(5);
  EXPECT_EQ(n.GetType(), CFilter::kPeq);
  EXPECT_FALSE(n.IsDirty());
}

TEST(Filter, SlopeAndCharacteristicRulesOfCrossovers) {
  CFilter hp;
  Crossover(hp, CFilter::kHighPass);
  hp.SetCharacteristic(CFilter::kBessel, true);
  hp.SetSlope(0, true);  // no first-order Bessel: Butterworth
  EXPECT_EQ(hp.GetCharacteristic(), CFilter::kButterworth);
  hp.SetCharacteristic(CFilter::kBessel, true);  // at slope 0 it stays Bessel
  EXPECT_EQ(hp.GetCharacteristic(), CFilter::kBessel);

  CFilter lp;
  lp.SetFreq(1000, false);
  lp.SetType(CFilter::kLowPass);
  // Making a band low-pass sets its sent frequency to 20000 while the frequency stays 1000.
  EXPECT_EQ(lp.GetSentFreq(), 20000);
  EXPECT_EQ(lp.GetFreq(), 1000);
}

TEST(Filter, BandBypassKeepsTheGain) {
  CFilter f;
  f.SetGainIndex(230);  // +3 dB
  // Bypass reports gain code 200 and a flat curve but keeps the +3 dB value, so turning bypass off
  // brings back code 230 and the curve, which at point 136 is expected above 2.9.
  f.SetBypass(true);
  EXPECT_EQ(f.GetGainCode(), 200);
  EXPECT_NEAR(f.GetGain(), 3.0, 1e-9);
  for (double d : f.m_dResponse) EXPECT_EQ(d, 0.0);
  f.SetBypass(false);
  EXPECT_EQ(f.GetGainCode(), 230);
  EXPECT_GT(f.m_dResponse[136], 2.9);

  // A band at 0 dB cannot be switched; a muted one loses only its mute.
  CFilter z;
  z.m_bMute = true;
  z.SetBypass(false);
  EXPECT_FALSE(z.m_bMute);
  EXPECT_TRUE(z.m_bZeroGain);
}

TEST(Filter, ChannelBypassRestoresTheBandsOwnMute) {
  for (bool before : {false, true}) {
    g_bOnline = true;
    CFilter f;
    f.SetGainIndex(260);
    f.m_bMute = before;
    // Cleared here so that the last check shows the channel bypass marks nothing.
    f.m_bDirty = false;
    f.SetAllBypass(true);
    EXPECT_TRUE(f.m_bMute);
    for (double d : f.m_dResponse) EXPECT_EQ(d, 0.0);
    f.SetAllBypass(false);
    // Turning channel bypass off restores the mute that was set before it, so only an unmuted band
    // gets its +6 dB curve (code 260) back.
    EXPECT_EQ(f.m_bMute, before);
    EXPECT_EQ(f.m_dResponse[136] > 5.9, !before);
    EXPECT_FALSE(f.IsDirty());  // the channel sends itself
  }
}

TEST(Filter, ResetAndCopy) {
  g_bOnline = true;
  CFilter f;
  f.SetTypeCode(2);
  f.SetGainIndex(300);
  f.SetBandwidthIndex(100);
  f.m_bMute = true;
  f.m_bDirty = false;
  // ResetBand puts type, slope, both frequencies, bandwidth and gain back to their defaults at the
  // given frequency, and it marks nothing even when online.
  f.ResetBand(63);
  EXPECT_EQ(f.GetType(), CFilter::kPeq);
  EXPECT_EQ(f.GetSlope(), 0);
  EXPECT_EQ(f.GetFreq(), 63);
  EXPECT_EQ(f.GetSentFreq(), 63);
  EXPECT_EQ(f.GetBandwidthIndex(), 14);
  EXPECT_EQ(f.GetGainCode(), 200);
  EXPECT_TRUE(f.m_bMute);  // untouched
  EXPECT_FALSE(f.IsDirty());

  CFilter src, dst;
  src.SetFreq(4000, false);
  src.SetSentFreq(2000);
  src.SetGainIndex(150);
  dst.SetIndex(7);
  dst.SetFreqFixed(true);
  // CopyFrom takes the frequency and sets the sent value equal to it (4000, not the source's
  // 2000), takes the gain and the curve, and keeps the destination's index and fixed-frequency
  // flag.
  dst.CopyFrom(src);
  EXPECT_EQ(dst.GetFreq(), 4000);
  EXPECT_EQ(dst.GetSentFreq(), 4000);
  EXPECT_EQ(dst.GetGainCode(), 150);
  EXPECT_EQ(dst.GetIndex(), 7);
  EXPECT_TRUE(dst.IsFreqFixed());
  EXPECT_TRUE(std::equal(dst.m_dResponse, dst.m_dResponse + kGraphPoints, src.m_dResponse));
}

TEST(Filter, ResponseFollowsEverySetter) {
  // Each edit must reach the curve: compare with the curve computed from scratch.
  CFilter f;
  auto expectFresh = [&f](const char* what) {
    CFilter fresh;
    fresh.SetBand(f.m_bBand);
    fresh.CopyFrom(f);
    // The type is written directly so that no setter clamps or marks anything before the curve is
    // recomputed.
    fresh.m_nType = f.GetType();
    // Peak and shelf curves are recomputed only when not bypassed, so a bypassed filter is
    // compared with the flat default curve; crossover curves are always recomputed.
    switch (f.GetType()) {
      case CFilter::kPeq:
        if (!f.IsBypassed()) fresh.CalcPeakResponse();
        break;
      case CFilter::kHighPass:
        fresh.CalcHighPassResponse();
        break;
      case CFilter::kLowPass:
        fresh.CalcLowPassResponse();
        break;
      default:
        if (!f.IsBypassed()) fresh.CalcShelfResponse();
    }
    for (int i = 0; i < kGraphPoints; ++i)
      ASSERT_DOUBLE_EQ(f.m_dResponse[i], fresh.m_dResponse[i]) << what << " point " << i;
  };
  f.SetGainIndex(300);
  expectFresh("gain");
  f.SetBandwidthIndex(150);
  expectFresh("bandwidth");
  f.SetFreq(250, true);
  expectFresh("frequency");
  f.SetTypeCode(1);
  expectFresh("low shelf");
  f.SetTypeCode(2);
  expectFresh("low shelf 12 dB");
  f.SetGainIndex(120);
  expectFresh("shelf gain");
  f.SetFreq(1200, true);
  expectFresh("shelf frequency");
  f.SetEqType(CFilter::kPeq);
  expectFresh("back to a band");
  CFilter x;
  Crossover(x, CFilter::kLowPass);
  x.SetFreq(3000, true);
  x.SetSlope(5, true);
  x.SetCharacteristic(CFilter::kBessel, true);
  CFilter y;
  y.SetBand(false);
  y.CopyFrom(x);
  // The copy already holds the source's curve, and recomputing the low-pass curve from the copied
  // values gives the same points, so slope 5 with Bessel reached the curve.
  EXPECT_TRUE(std::equal(x.m_dResponse, x.m_dResponse + kGraphPoints, y.m_dResponse));
  y.CalcLowPassResponse();
  EXPECT_TRUE(std::equal(x.m_dResponse, x.m_dResponse + kGraphPoints, y.m_dResponse));
}

TEST(Filter, LabelsByType) {
  struct Case {
    int nTypeCode;  // -1 high-pass, -2 low-pass
    int nGain, nBandwidth, nSlope;
    bool bFixed, bChinese;
    const char* sLabel;
  } const cases[] = {
      {0, 200, 14, 0, false, false, "1000Hz 7.588Q 0.0dB"},
      {0, 235, 0, 0, false, false, "1000Hz 28.85Q 3.5dB"},
      {0, 235, 0, 0, true, false, "3.5dB"},
      {1, 80, 14, 0, false, false, "Lo 1000Hz 6dB/Oct -12.0dB"},
      {4, 320, 14, 0, false, false, "Hi 2000Hz 12dB/Oct 12.0dB"},
      {-1, 200, 14, 8, false, false, "OFF"},
      {-2, 200, 14, 8, false, true, "关闭"},
      {-1, 200, 14, 7, false, false, "1000Hz "},
  };
  // On a crossover, slope 8 reads OFF, or the Chinese word when g_bChineseUi is set; slope 7 gives
  // only the frequency; a fixed frequency leaves only the gain.
  for (const Case& c : cases) {
    g_bChineseUi = c.bChinese;
    CFilter f;
    if (c.nTypeCode < 0)
      Crossover(f, c.nTypeCode == -1 ? CFilter::kHighPass : CFilter::kLowPass);
    else
      f.SetTypeCode(c.nTypeCode);
    f.SetFreq(1000, false);
    // SetFreq does not clamp, so the 1000 Hz high shelf is given its type again, which moves it to
    // the 2000 Hz the label shows.
    if (f.GetType() == CFilter::kHighShelf) f.SetEqType(CFilter::kHighShelf);
    f.SetGainIndex(c.nGain);
    f.SetBandwidthIndex(c.nBandwidth);
    if (c.nTypeCode < 0) f.SetSlope(c.nSlope, false);
    f.SetFreqFixed(c.bFixed);
    // GetLabel also stores its text in m_strLabel.
    EXPECT_EQ(f.GetLabel(), c.sLabel);
    EXPECT_EQ(f.m_strLabel, c.sLabel);
  }
  // A bypassed band reads 0.0 dB; an unknown type keeps the last label.
  CFilter b;
  b.SetGainIndex(260);
  b.SetBypass(true);
  EXPECT_EQ(b.GetLabel(), "1000Hz 7.588Q 0.0dB");
  b.m_nType = 9;
  EXPECT_EQ(b.GetLabel(), "1000Hz 7.588Q 0.0dB");
  // A stored bandwidth index outside the Q table reads its nearest entry.
  b.m_nType = CFilter::kPeq;
  b.m_dBandwidth = 40.0;
  EXPECT_EQ(b.GetLabel(), "1000Hz 0.404Q 0.0dB");
}

// The stored form, built from the layout: int32 type, freq, sent; double gain; int32 mute,
// zero-gain; double bandwidth; int32 characteristic, slope, index; little-endian.
std::vector<std::uint8_t> StoredFilter() {
  std::vector<std::uint8_t> b;
  // Writes the low byte first, one byte for each 8-bit shift.
  auto i32 = [&b](std::uint32_t v) {
    for (int k = 0; k < 4; ++k) b.push_back(static_cast<std::uint8_t>(v >> (8 * k)));
  };
  auto f64 = [&b](double d) {
    std::uint64_t v;
    // memcpy copies the double's bits into an integer so they can be shifted out byte by byte.
    std::memcpy(&v, &d, 8);
    for (int k = 0; k < 8; ++k) b.push_back(static_cast<std::uint8_t>(v >> (8 * k)));
  };
  i32(1);     // low shelf
  i32(250);   // frequency
  i32(125);   // sent
  f64(-4.5);  // gain
  i32(0);     // mute
  i32(0);     // zero gain
  f64(0.5);   // bandwidth
  i32(1);     // characteristic
  i32(1);     // slope
  i32(6);     // index
  // Three ints, a double, two ints, a double and three ints make 12 + 8 + 8 + 8 + 12 = 48 bytes.
  return b;
}

TEST(Filter, LoadsAndStoresItsFortyEightBytes) {
  const std::vector<std::uint8_t> bytes = StoredFilter();
  ASSERT_EQ(bytes.size(), 48u);
  CFilter f;
  f.m_bDirty = true;
  lumora::platform::Archive in(bytes.data(), bytes.size());
  // An archive built over a byte pointer and length is read from, so Serialize loads; one built on
  // a vector is written to, and writing back gives the same 48 bytes.
  ASSERT_TRUE(f.Serialize(in));
  EXPECT_EQ(f.GetType(), CFilter::kLowShelf);
  EXPECT_EQ(f.GetFreq(), 250);
  EXPECT_EQ(f.GetSentFreq(), 125);
  EXPECT_EQ(f.GetGain(), -4.5);
  EXPECT_FALSE(f.IsBypassed());
  EXPECT_EQ(f.GetBandwidth(), 0.5);
  EXPECT_EQ(f.GetCharacteristic(), 1);
  EXPECT_EQ(f.GetSlope(), 1);
  EXPECT_EQ(f.GetIndex(), 6);
  EXPECT_TRUE(f.IsDirty());           // loading leaves the dirty flag as it was
  EXPECT_LT(f.m_dResponse[0], -4.0);  // the response follows the load

  std::vector<std::uint8_t> out;
  lumora::platform::Archive store(out);
  ASSERT_TRUE(f.Serialize(store));
  EXPECT_EQ(out, bytes);
}

TEST(Filter, ShortStoredFilterFailsAndChangesNothing) {
  const std::vector<std::uint8_t> bytes = StoredFilter();
  CFilter f;
  f.SetGainIndex(260);
  // One byte short of 48: the load fails, the archive reports failure, and the earlier type,
  // frequency and gain code 260 remain.
  lumora::platform::Archive in(bytes.data(), 47);
  EXPECT_FALSE(f.Serialize(in));
  EXPECT_TRUE(in.Failed());
  EXPECT_EQ(f.GetType(), CFilter::kPeq);
  EXPECT_EQ(f.GetFreq(), 1000);
  EXPECT_EQ(f.GetGainCode(), 260);
}

}  // namespace
