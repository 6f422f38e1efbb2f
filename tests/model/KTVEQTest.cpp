// Filter chains: layouts, the band record, the summed curve, layout on the graph and storage.
#include "model/KTVEQ.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

#include "model/DeviceImage.h"
#include "model/Globals.h"

namespace {

using Record = std::array<std::uint8_t, 8>;

// Copies the eight bytes PackBand points to into a value, so records compare with == and print on
// failure.
Record Packed(CKTVEQ& eq, int i) {
  const std::uint8_t* p = eq.PackBand(i);
  Record r;
  std::copy(p, p + 8, r.begin());
  return r;
}

// The output-channel layout that most tests share: 31 third-octave bands, then the high-pass and
// low-pass.
CKTVEQ& OutputChain(CKTVEQ& eq) {
  eq.BuildGraphicBands(30, 32, 11, 20, 20000);
  return eq;
}

// Each builder gives its bands followed by two crossovers, so the size is bands + 2: microphone 9
// + 2 = 11, music 31 + 2 = 33, effect 3 + 2 = 5, output 31 + 2 = 33.
TEST(KTVEQ, LayoutsOfTheFourChannelKinds) {
  CKTVEQ mic, music, effect, out;
  mic.BuildBands(8, 10, 20000);
  music.BuildBandsMixed(30, 32, 20000);
  effect.BuildThreeBands(2, 8, 20000);
  OutputChain(out);
  EXPECT_EQ(mic.GetSize(), 11);
  EXPECT_EQ(music.GetSize(), 33);
  EXPECT_EQ(effect.GetSize(), 5);
  EXPECT_EQ(out.GetSize(), 33);
  for (CKTVEQ* eq : {&mic, &music, &effect, &out}) {
    EXPECT_EQ(eq->GetHighPass()->GetType(), CFilter::kHighPass);
    EXPECT_EQ(eq->GetLowPass()->GetType(), CFilter::kLowPass);
    EXPECT_EQ(eq->GetHighPass()->GetFreq(), 20);
    EXPECT_EQ(eq->GetLowPass()->GetFreq(), 20000);
    EXPECT_EQ(eq->GetLowPass()->GetSentFreq(), 20000);
    for (int i = 0; i < eq->GetSize(); ++i) {
      EXPECT_FALSE((*eq)[i]->IsDirty());
      // m_bBand is set only for the bands. Only a band's GetIndex equals its position; the
      // crossovers' indices come from the build arguments (microphone high-pass 10, effect 8,
      // music low-pass 32).
      EXPECT_EQ((*eq)[i]->m_bBand, i < eq->GetSize() - 2);
      if (i < eq->GetSize() - 2) {
        EXPECT_EQ((*eq)[i]->GetIndex(), i);
      }
    }
  }
  // Microphone: nine bands from 20 Hz (low shelf) to 1035 Hz (high shelf), Bessel crossovers.
  EXPECT_EQ(mic[0]->GetType(), CFilter::kLowShelf);
  EXPECT_EQ(mic[0]->GetFreq(), 20);
  EXPECT_EQ(mic[4]->GetType(), CFilter::kPeq);
  EXPECT_EQ(mic[8]->GetType(), CFilter::kHighShelf);
  EXPECT_EQ(mic[8]->GetFreq(), 1035);
  EXPECT_EQ(mic.GetHighPass()->GetCharacteristic(), CFilter::kBessel);
  EXPECT_EQ(mic.GetHighPass()->GetIndex(), 10);
  // Music input: the 15-band table, then 630 Hz up from the third-octave table.
  EXPECT_EQ(music[14]->GetFreq(), 20000);
  EXPECT_EQ(music[15]->GetFreq(), 630);
  EXPECT_EQ(music[30]->GetFreq(), 20000);
  EXPECT_EQ(music.GetLowPass()->GetIndex(), 32);
  // Effect: 100 Hz, 1 kHz, 10 kHz; Bessel crossovers of graph kind 8 at slope 0.
  EXPECT_EQ(effect[1]->GetFreq(), 1000);
  EXPECT_EQ(effect.GetHighPass()->GetCharacteristic(), CFilter::kBessel);
  EXPECT_EQ(effect.GetHighPass()->GetSlope(), 0);
  EXPECT_EQ(effect.GetHighPass()->m_nGraphKind, 8);
  EXPECT_EQ(effect.GetHighPass()->GetIndex(), 8);
  // Output: third-octave bands; Linkwitz-Riley crossovers, the low-pass of graph kind 12.
  EXPECT_EQ(out[17]->GetFreq(), 1000);
  EXPECT_EQ(out.GetHighPass()->GetCharacteristic(), CFilter::kLinkwitzRiley);
  EXPECT_EQ(out.GetHighPass()->m_nGraphKind, 11);
  EXPECT_EQ(out.GetLowPass()->m_nGraphKind, 12);
}

// The record layout follows the construction in the round-trip test: 16-bit little-endian
// frequency, gain field and bandwidth index, then a slope byte and a type byte. The gain field is
// the gain index plus 400, so 0 dB (index 200) goes as 600, 320 as 720 and 80 as 480. A bypassed
// band sends the 0 dB field but keeps its gain in the model.
TEST(KTVEQ, BandRecordsPackAsTheDeviceReadsThem) {
  CKTVEQ eq;
  OutputChain(eq);
  CFilter& b = *eq[17];
  EXPECT_EQ(Packed(eq, 17), (Record{0xE8, 0x03, 0x58, 0x02, 0x0E, 0x00, 0x00, 0x00}));
  b.SetGainIndex(320);  // +12 dB: 720
  EXPECT_EQ(Packed(eq, 17), (Record{0xE8, 0x03, 0xD0, 0x02, 0x0E, 0x00, 0x00, 0x00}));
  b.SetGainIndex(80);  // -12 dB: 480
  EXPECT_EQ(Packed(eq, 17), (Record{0xE8, 0x03, 0xE0, 0x01, 0x0E, 0x00, 0x00, 0x00}));
  b.SetGainIndex(230);  // +3 dB bypassed: 600, and the gain stays in the model
  b.SetBypass(true);
  EXPECT_EQ(Packed(eq, 17), (Record{0xE8, 0x03, 0x58, 0x02, 0x0E, 0x00, 0x00, 0x00}));
  EXPECT_NEAR(b.GetGain(), 3.0, 1e-9);
  // Slope and type bytes; the frequency field carries the frequency last sent.
  b.SetSentFreq(4000);
  b.SetTypeCode(4);
  b.SetBandwidthIndex(295);
  EXPECT_EQ(Packed(eq, 17), (Record{0xA0, 0x0F, 0x58, 0x02, 0x27, 0x01, 0x01, 0x02}));
}

// Unpacking resets the frequency, sent frequency, gain, bandwidth, type and slope from the record
// and leaves the band not dirty even online. The earlier gain index of 300 is gone, and a 0 dB
// peaking band's response is all zeros.
TEST(KTVEQ, UnpackingARecordLeavesACleanBand) {
  g_bOnline = true;
  CKTVEQ eq;
  OutputChain(eq);
  CFilter& b = *eq[5];
  b.SetGainIndex(300);
  const Record def{0xE8, 0x03, 0x58, 0x02, 0x0E, 0x00, 0x00, 0x00};
  eq.UnpackBand(def.data(), 5);
  EXPECT_EQ(b.GetFreq(), 1000);
  EXPECT_EQ(b.GetSentFreq(), 1000);
  EXPECT_EQ(b.GetGain(), 0.0);
  EXPECT_TRUE(b.m_bZeroGain);
  EXPECT_EQ(b.GetBandwidthIndex(), 14);
  EXPECT_EQ(b.GetType(), CFilter::kPeq);
  EXPECT_EQ(b.GetSlope(), 0);
  EXPECT_FALSE(b.IsDirty());
  for (double d : b.m_dResponse) EXPECT_EQ(d, 0.0);
  // A low shelf at 150 Hz, +4.5 dB, 12 dB/Oct: frequency and sent frequency both 150.
  const Record shelf{0x96, 0x00, 0x85, 0x02, 0x0E, 0x00, 0x01, 0x01};
  eq.UnpackBand(shelf.data(), 5);
  EXPECT_EQ(b.GetFreq(), 150);
  EXPECT_EQ(b.GetSentFreq(), 150);
  EXPECT_EQ(b.GetType(), CFilter::kLowShelf);
  EXPECT_EQ(b.GetGainCode(), 245);
  EXPECT_FALSE(b.IsDirty());
  // A filter given the same type, frequency and gain through setters must have the same response
  // curve, so unpacking also recomputes the response.
  CFilter fresh;
  fresh.SetTypeCode(2);
  fresh.SetFreq(150, false);
  fresh.SetGainIndex(245);
  EXPECT_TRUE(std::equal(b.m_dResponse, b.m_dResponse + kGraphPoints, fresh.m_dResponse));
}

// Sweeps every gain field from 400 to 800. The bandwidth step is 1 when the gain is a multiple of
// 50 and 37 otherwise, for example every bandwidth at 450. The frequency is spread over 20 to
// 19999 Hz, the type over 0 to 2, and the slope is nonzero only for nonzero types. ASSERT stops at
// the first record that does not survive unpack then pack.
TEST(KTVEQ, PackAndUnpackAreAnIdentityOverTheWholeRange) {
  CKTVEQ eq;
  OutputChain(eq);
  for (int gain = 400; gain <= 800; ++gain) {
    for (int bw = 0; bw <= 295; bw += (gain % 50 == 0 ? 1 : 37)) {
      const int freq = 20 + (gain * 7 + bw) % 19980;
      const int type = gain % 3, slope = type ? gain % 2 : 0;
      const Record rec{static_cast<std::uint8_t>(freq),  static_cast<std::uint8_t>(freq >> 8),
                       static_cast<std::uint8_t>(gain),  static_cast<std::uint8_t>(gain >> 8),
                       static_cast<std::uint8_t>(bw),    static_cast<std::uint8_t>(bw >> 8),
                       static_cast<std::uint8_t>(slope), static_cast<std::uint8_t>(type)};
      eq.UnpackBand(rec.data(), 3);
      ASSERT_EQ(Packed(eq, 3), rec) << "gain code " << gain << " bandwidth " << bw;
    }
  }
}

// An online SetFreq marks the band dirty. Each StepSentFreq doubles the sent frequency until the
// next doubling would pass the target, then lands on it: 20, 40 … 640, 1000. 1000 is packed twice
// because the band is still dirty after reaching it; the size cap keeps the loop finite.
TEST(KTVEQ, OnlineBandReachesItsFrequencyInOctaveRecords) {
  CKTVEQ eq;
  OutputChain(eq);
  g_bOnline = true;
  CFilter& b = *eq[0];  // 20 Hz
  b.SetFreq(1000, true);
  std::vector<int> sent;
  // The change walk: step, then pack, while the band is dirty.
  while (b.IsDirty() && sent.size() < 20) {
    b.StepSentFreq(false);
    const std::uint8_t* r = eq.PackBand(0);
    sent.push_back(r[0] | (r[1] << 8));
  }
  EXPECT_EQ(sent, (std::vector<int>{40, 80, 160, 320, 640, 1000, 1000}));
}

// With every response zero the sum sits at the middle of the graph: top 10 + 240 / 2 = 130. The
// first point lies at 19.7 Hz on a 900-wide axis, and point 240 lies on the right edge at 940.
TEST(KTVEQ, FlatChainSumsToTheZeroLine) {
  CKTVEQ eq;
  OutputChain(eq);
  eq.Layout({40, 10, 940, 250});
  eq.SumResponse();
  for (int i = 0; i < kGraphPoints; ++i) {
    EXPECT_EQ(eq.m_ptCurve[i].y, 130);
    EXPECT_FLOAT_EQ(eq.m_ptfCurve[i].y, 130.0f);
  }
  EXPECT_EQ(eq.m_ptCurve[0].x, 40 + FreqToX(19.7, 900));
  EXPECT_EQ(eq.m_ptCurve[240].x, 940);
}

// Each curve point is the sum of all 33 element responses, mapped by GainToY over the 240-high
// graph and offset by the top of 10. A boost therefore lies above 130 (smaller y) and a cut below
// it.
TEST(KTVEQ, SumIsTheSumOfEveryElement) {
  CKTVEQ eq;
  OutputChain(eq);
  eq.Layout({40, 10, 940, 250});
  eq[10]->SetGainIndex(260);  // +6 dB at 200 Hz
  eq[24]->SetGainIndex(140);  // -6 dB at 5 kHz
  eq.GetHighPass()->SetSlope(1, false);
  eq.GetHighPass()->SetFreq(80, false);
  eq.SumResponse();
  for (int i = 0; i < kGraphPoints; ++i) {
    double s = 0;
    for (int k = 0; k < eq.GetSize(); ++k) s += eq[k]->m_dResponse[i];
    EXPECT_EQ(eq.m_ptCurve[i].y, GainToY(s, 240) + 10) << i;
    EXPECT_FLOAT_EQ(eq.m_ptfCurve[i].y, GainToYF(s, 240) + 10.0f) << i;
  }
  EXPECT_LT(eq.m_ptCurve[FreqToIndex(200)].y, 130);
  EXPECT_GT(eq.m_ptCurve[FreqToIndex(5000)].y, 130);
  EXPECT_GT(eq.m_ptCurve[0].y, eq.m_ptCurve[FreqToIndex(80)].y);  // the high-pass cuts below 80
}

// In band mode 1, output elements 10 to 30 are parked at one off-graph rectangle while bands 0 to
// 9 and both crossovers stay placed. In the 11-element microphone chain, position 10 is the
// low-pass, which gets width 0. Switching back to mode 0 and laying out again places every handle.
TEST(KTVEQ, TenBandModeParksTheHiddenHandles) {
  g_DevSys.system_data[DeviceSystemBlock::kEqBandMode] = 1;
  CKTVEQ out, mic;
  OutputChain(out);
  mic.BuildBands(8, 10, 20000);
  const lumora::platform::Rect parked{24, -6, 40, 10};
  out.Layout({40, 10, 940, 250});
  mic.Layout({40, 10, 940, 250});
  for (int i = 0; i < out.GetSize(); ++i)
    EXPECT_EQ(out[i]->m_rcHandle == parked, i >= 10 && i <= 30) << i;
  EXPECT_EQ(mic.GetLowPass()->m_nGraphWidth, 0);  // position 10 of the microphone chain
  EXPECT_EQ(mic.GetHighPass()->m_nGraphWidth, 900);
  g_DevSys.system_data[DeviceSystemBlock::kEqBandMode] = 0;
  out.Layout({40, 10, 940, 250});
  for (int i = 0; i < out.GetSize(); ++i) EXPECT_NE(out[i]->m_rcHandle, parked) << i;
}

// CopyFrom takes each element's record values, the slope and the computed response, checked here
// on every packed record and the low-pass curve.
TEST(KTVEQ, CopyTakesEveryValue) {
  CKTVEQ a, b;
  OutputChain(a);
  OutputChain(b);
  a[3]->SetGainIndex(290);
  a[3]->SetBandwidthIndex(44);
  a.GetLowPass()->SetSlope(5, false);
  a.GetLowPass()->SetFreq(3000, false);
  b.CopyFrom(a);
  for (int i = 0; i < a.GetSize(); ++i) EXPECT_EQ(Packed(a, i), Packed(b, i)) << i;
  EXPECT_EQ(b.GetLowPass()->GetSlope(), 5);
  EXPECT_TRUE(std::equal(a.GetLowPass()->m_dResponse, a.GetLowPass()->m_dResponse + kGraphPoints,
                         b.GetLowPass()->m_dResponse));
}

// Serialize writes 48 bytes per element, so the five effect elements give 240 bytes. Gain index
// 150 is stored as the double -5.0 dB (150 - 200 = -50 tenths). A failed load leaves b at the
// default index 200.
TEST(KTVEQ, StoresAndLoadsTheWholeChain) {
  CKTVEQ a, b;
  a.BuildThreeBands(2, 8, 20000);
  b.BuildThreeBands(2, 8, 20000);
  a[1]->SetGainIndex(150);
  a.GetHighPass()->SetFreq(120, false);
  std::vector<std::uint8_t> bytes;
  lumora::platform::Archive store(bytes);
  ASSERT_TRUE(a.Serialize(store));
  ASSERT_EQ(bytes.size(), 5u * 48);
  // Element 1's gain sits at bytes 48 + 12 as a double.
  double gain;
  std::memcpy(&gain, bytes.data() + 48 + 12, 8);
  EXPECT_NEAR(gain, -5.0, 1e-9);

  // One byte short: the load fails and no element changes.
  lumora::platform::Archive shortIn(bytes.data(), bytes.size() - 1);
  EXPECT_FALSE(b.Serialize(shortIn));
  EXPECT_EQ(b[1]->GetGainCode(), 200);
  lumora::platform::Archive in(bytes.data(), bytes.size());
  ASSERT_TRUE(b.Serialize(in));
  for (int i = 0; i < a.GetSize(); ++i) EXPECT_EQ(Packed(a, i), Packed(b, i)) << i;
  EXPECT_EQ(b.GetHighPass()->GetFreq(), 120);
}

}  // namespace
