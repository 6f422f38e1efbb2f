// The output channel: its setters' rules, linking, speaker-type crossovers and device items.
#include "model/OutData.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>

#include "model/BypassAll.h"
#include "model/DeviceImage.h"
#include "model/Globals.h"
#include "model/KTVData.h"
#include "model/OutputLinks.h"
#include "tests/model/WalkFixture.h"

namespace {

using lumora::test::Bytes;

// Owns a CKTV_Data per test; Out(i) reaches its output i.
class OutData : public ::testing::Test {
 protected:
  CKTV_OutData& Out(int i) { return *m_data.GetOutput(i); }
  // True when any of the six dirty groups of output i is marked.
  bool AnyGroupMarked(int i) {
    CKTV_OutData& o = Out(i);
    return o.IsLevelDirty() || o.IsAuxMixDirty() || o.IsLimiterDirty() || o.IsSourceMixDirty() ||
           o.IsNameDirty() || o.IsLRMixDirty();
  }
  CKTV_Data m_data;
};

// Level 0 mutes, and any nonzero level unmutes; GetLevel returns what was set either way.
TEST_F(OutData, LevelZeroIsMuted) {
  Out(0).SetLevel(0);
  EXPECT_TRUE(Out(0).IsMuted());
  EXPECT_EQ(Out(0).GetLevel(), 0);
  Out(0).SetLevel(1);
  EXPECT_FALSE(Out(0).IsMuted());
  EXPECT_EQ(Out(0).GetLevel(), 1);
}

// In offline mode each setter stores its value and marks no group. The numbered aux setters are
// 1-based and GetAuxMix is 0-based, so SetAuxMix4 reads back at 3. Speaker type 13 sets the
// high-pass to 5300 Hz and its sent frequency at once, with no stepping.
TEST_F(OutData, OfflineSettersChangeValuesAndMarkNothing) {
  CKTV_OutData& o = Out(1);
  o.SetLevel(5);
  o.SetDelay(6);
  o.SetOn(0);
  o.SetPolarity(1);
  o.SetGeqMode(1);
  o.SetAuxMix4(1);
  o.SetCompressorRatio(3);
  o.SetMixInputMask(2);
  o.SetLimiterRelease(9);
  o.SetHiLevelMix6(4);
  o.SetBluetoothMixL(1);
  o.SetLeftInputOff(true);
  o.SetName("Door");
  o.SetSpeakerType(13);
  EXPECT_EQ(o.GetDelay(), 6);
  EXPECT_EQ(o.GetAuxMix(3), 1);
  EXPECT_EQ(o.GetLeftSel(), 0);
  EXPECT_FALSE(AnyGroupMarked(1));
  EXPECT_FALSE(o.GetHighPass()->IsDirty());
  EXPECT_EQ(o.GetHighPass()->GetSentFreq(), 5300) << "offline a crossover is in step at once";
}

// Setting g_nLinkGroup[1] to 0 puts output 1 in output 0's group. Online, polarity on output 0
// marks output 1's level group but keeps output 1's own polarity. GEQ mode is copied, and it fixes
// the frequency of all 31 bands but not of the crossover. Output 2, outside the group, is
// untouched.
TEST_F(OutData, LinkedPolarityMarksButDoesNotCopyAndGeqModeIsShared) {
  g_nLinkGroup[1] = 0;
  g_bOnline = true;
  Out(0).SetPolarity(1);
  EXPECT_EQ(Out(1).GetPolarity(), 0);
  EXPECT_TRUE(Out(1).IsLevelDirty());
  EXPECT_FALSE(Out(2).IsLevelDirty());

  Out(0).SetGeqMode(1);
  EXPECT_EQ(Out(1).GetGeqMode(), 1);
  for (int i = 0; i < 31; ++i) EXPECT_TRUE(Out(1).GetBand(i)->IsFreqFixed()) << i;
  EXPECT_FALSE(Out(1).GetHighPass()->IsFreqFixed());
  EXPECT_EQ(Out(2).GetGeqMode(), 0);
}

// Outputs 3 and 5 join output 2's group. One AUX level alone stays on output 2, but a
// compressor-ratio change copies the ratio and every aux byte, so 11 reaches both members, and
// marks their aux group. Output 4 is not marked.
TEST_F(OutData, RatioCopiesAllAuxBytesToTheGroupButOneAuxLevelStaysOwn) {
  g_nLinkGroup[3] = g_nLinkGroup[5] = 2;
  g_bOnline = true;
  Out(2).SetAuxMix1(11);
  EXPECT_EQ(Out(3).GetAuxMix(0), 100) << "an AUX level alone is not passed";
  EXPECT_FALSE(Out(3).IsAuxMixDirty());
  Out(2).SetCompressorRatio(4);
  for (int i : {3, 5}) {
    EXPECT_EQ(Out(i).GetAuxMix(0), 11) << i;
    EXPECT_EQ(Out(i).GetCompressorRatio(), 4) << i;
    EXPECT_TRUE(Out(i).IsAuxMixDirty()) << i;
  }
  EXPECT_FALSE(Out(4).IsAuxMixDirty());
}

// Output 0 already holds limiter level 420, so setting 420 marks nothing and leaves linked output
// 1 at its loaded 1. 421 is a change: all five limiter values are copied, so output 1's
// high-pass-off flag takes output 0's 0.
TEST_F(OutData, UnchangedLimiterValueMarksNothingAndChangesNoLinkedOutput) {
  g_nLinkGroup[1] = 0;
  g_bOnline = true;
  Out(1).LoadLimiter(std::array<std::uint8_t, 8>{1, 0, 2, 0, 3, 0, 1, 1}.data());
  Out(0).SetLimiterLevel(420);
  EXPECT_FALSE(Out(0).IsLimiterDirty());
  EXPECT_EQ(Out(1).GetLimiterLevel(), 1);
  Out(0).SetLimiterLevel(421);
  EXPECT_EQ(Out(1).GetLimiterLevel(), 421);
  EXPECT_EQ(Out(1).GetHighPassOff(), 0) << "all five limiter values are passed";
  EXPECT_TRUE(Out(1).IsLimiterDirty());
}

// Every speaker type sets both crossovers to Butterworth at slope 1. Types outside the table, 18
// and 200 here, get the same 20 / 20000 Hz as type 0. Only type 13 among these gives the high-pass
// graph kind 11.
TEST_F(OutData, SpeakerTypeAppliesItsCrossover) {
  struct Case {
    int type, hp, lp, hpKind;
  };
  const Case cases[] = {{0, 20, 20000, 12}, {13, 5300, 20000, 11}, {2, 600, 2900, 12},
                        {20, 70, 360, 12},  {10, 600, 20000, 12},  {5, 70, 2900, 12},
                        {22, 27, 55, 12},   {18, 20, 20000, 12},   {200, 20, 20000, 12}};
  for (const Case& c : cases) {
    CKTV_OutData& o = Out(3);
    o.SetSpeakerType(static_cast<std::uint8_t>(c.type));
    EXPECT_EQ(o.GetHighPass()->GetFreq(), c.hp) << c.type;
    EXPECT_EQ(o.GetLowPass()->GetFreq(), c.lp) << c.type;
    EXPECT_EQ(o.GetHighPass()->m_nGraphKind, c.hpKind) << c.type;
    for (CFilter* f : {o.GetHighPass(), o.GetLowPass()}) {
      EXPECT_EQ(f->GetCharacteristic(), CFilter::kButterworth) << c.type;
      EXPECT_EQ(f->GetSlope(), 1) << c.type;
    }
  }
  // Follows the last case (type 200, 20 Hz): the type's graph kind changes to 11 but the 20 Hz
  // high-pass stays.
  Out(3).SetSpeakerTypeKeepCrossover(7);
  EXPECT_EQ(Out(3).GetHighPass()->m_nGraphKind, 11);
  EXPECT_EQ(Out(3).GetHighPass()->GetFreq(), 20);
}

// Indices 0, 2 and 4 select left 1 and right 50, indices 1, 3 and 5 select left 50 and right 1,
// and 6 and 7 leave both at 50.
TEST_F(OutData, IndexSetsOneSelectionOfTheFirstSixOutputs) {
  const std::pair<int, int> expected[8] = {{1, 50}, {50, 1}, {1, 50},  {50, 1},
                                           {1, 50}, {50, 1}, {50, 50}, {50, 50}};
  for (int i = 0; i < 8; ++i) {
    CKTV_OutData fresh;
    fresh.SetIndex(static_cast<std::uint8_t>(i));
    EXPECT_EQ(fresh.GetLeftSel(), expected[i].first) << i;
    EXPECT_EQ(fresh.GetRightSel(), expected[i].second) << i;
  }
}

// CopyEqFrom takes the band gains, the GEQ mode (so fixed band frequencies) and the pass-off
// flags. It keeps output 0's muted level and marks no group even online.
TEST_F(OutData, CopyEqTakesFiltersModeAndPassOffsButMarksNothing) {
  g_bOnline = true;
  Out(1).GetBand(4)->SetGainIndex(300);
  Out(1).SetGeqMode(1);
  Out(1).SetLowPassOff(1);
  Out(0).SetLevel(0);
  Out(0).SetAllDirty(false);
  Out(0).CopyEqFrom(Out(1));
  EXPECT_EQ(Out(0).GetBand(4)->GetGainCode(), 300);
  EXPECT_EQ(Out(0).GetGeqMode(), 1);
  EXPECT_TRUE(Out(0).GetBand(0)->IsFreqFixed());
  EXPECT_EQ(Out(0).GetLowPassOff(), 1);
  EXPECT_TRUE(Out(0).IsMuted());
  EXPECT_FALSE(AnyGroupMarked(0));
}

// UpdateAllBypassed is true only after SetAllBandsBypass(true), crossovers included; band 0 holds
// a nonzero gain throughout.
TEST_F(OutData, BypassAllIncludesTheCrossovers) {
  Out(2).GetBand(0)->SetGainIndex(250);
  EXPECT_FALSE(Out(2).UpdateAllBypassed());
  Out(2).SetAllBandsBypass(true);
  EXPECT_TRUE(Out(2).UpdateAllBypassed());
  Out(2).SetAllBandsBypass(false);
  EXPECT_FALSE(Out(2).UpdateAllBypassed());
}

// The page asks whether a restore would leave every filter bypassed before it changes anything:
// the answer is the one a restore then gives, and asking changes nothing.
TEST_F(OutData, WhatARestoreWouldLeaveIsKnownBeforehand) {
  // Each case pairs band 5 at 0 dB or +3.3 dB with bypassed or not. The prediction must not change
  // UpdateAllBypassed and must equal the result after SetAllBandsBypass(false).
  const struct {
    int nGain;  // band 5's gain code; 200 is 0.0 dB
    bool bBypassedFirst;
  } cases[] = {{200, false}, {200, true}, {233, false}, {233, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.nGain << c.bBypassedFirst);
    CKTV_OutData& o = Out(3);
    o.GetBand(5)->SetGainIndex(c.nGain);
    if (c.bBypassedFirst) o.SetAllBandsBypass(true);
    const bool bBypassed = o.UpdateAllBypassed();
    const bool bAnswer = lumora::model::AllBypassedOnRestore(o);
    EXPECT_EQ(o.UpdateAllBypassed(), bBypassed) << "asking changed the output";
    o.SetAllBandsBypass(false);
    EXPECT_EQ(o.UpdateAllBypassed(), bAnswer);
  }
}

// ---- Device items.

TEST_F(OutData, ItemWritersFillTheirSlotsAndTheMutedLevelIsZero) {
  // FillDeviceImage writes output 6 into slots 31 to 35 of its preset block, 8 bytes each. The
  // delay 0x0203 appears little-endian as 3, 2, and untouched aux levels show their default 100.
  // Reading the block back into a separately built output gives a muted level again.
  CKTV_OutData& o = Out(6);
  o.SetLevel(0);
  o.SetDelay(0x0203);
  o.SetPolarity(1);
  o.SetSpeakerType(9);  // 70 / 360 Hz
  o.SetHiLevelMix3(33);
  o.SetBluetoothMixR(44);
  o.SetAuxMix6(66);
  o.SetMixInputMask(0x5A);
  o.SetLimiterAttack(0x0102);
  o.SetHighPassOff(1);
  o.FillDeviceImage();
  const OutBlock& b = g_CurPreset.out[6];
  const auto slot = [&](int n) { return Bytes(b.Slot(n), b.Slot(n) + 8); };
  EXPECT_EQ(slot(31), (Bytes{1, 1, 0, 0, 3, 2, 0, 9}));
  EXPECT_EQ(slot(32), (Bytes{70, 0, 1, 1, 0x68, 0x01, 1, 1}));
  EXPECT_EQ(slot(33), (Bytes{100, 100, 33, 100, 0, 0, 100, 44}));
  EXPECT_EQ(slot(34), (Bytes{100, 100, 100, 100, 100, 66, 1, 0x5A}));
  EXPECT_EQ(slot(35), (Bytes{0xA4, 0x01, 0x02, 0x01, 100, 0, 1, 0}));

  CKTV_OutData back;
  back.BuildEq(30, 32, 12, 20, 20000);
  back.LoadFromDeviceImage(b.data());
  EXPECT_TRUE(back.IsMuted());
}

TEST_F(OutData, FillLeavesTheNameSlotAlone) {
  // Marker bytes in 288 to 295 of output 0's block must survive a fill after a name change, so
  // FillDeviceImage does not write the name.
  for (int i = 0; i < 8; ++i) g_CurPreset.out[0][288 + i] = static_cast<std::uint8_t>(0xE0 + i);
  Out(0).SetName("Anything long");
  Out(0).FillDeviceImage();
  for (int i = 0; i < 8; ++i) EXPECT_EQ(g_CurPreset.out[0][288 + i], 0xE0 + i);
}

// Online, each crossover write while dirty sends one 24-byte frame, whose bytes 14 and 15 hold the
// high-pass frequency little-endian. The frequency doubles from 20 until 5120, then lands on 5300,
// which goes twice before the dirty flag clears. The direct write sends 5300 at once and leaves
// nothing dirty.
TEST_F(OutData, WalkStepsTheSpeakerCrossoverButTheDirectWriteSendsItAtOnce) {
  g_bOnline = true;
  Out(2).SetSpeakerType(13);  // high-pass 20 -> 5300 Hz
  std::vector<int> sent;
  while (Out(2).TakeCrossoverDirty()) {
    const Bytes f = lumora::test::FrameBytes(Out(2).WriteCrossoverItem(true));
    ASSERT_EQ(f.size(), 24u);
    sent.push_back(f[14] | (f[15] << 8));
  }
  EXPECT_EQ(sent, (std::vector<int>{40, 80, 160, 320, 640, 1280, 2560, 5120, 5300, 5300}));

  Out(3).SetSpeakerType(13);
  const Bytes f = lumora::test::FrameBytes(Out(3).WriteCrossoverItemDirect());
  EXPECT_EQ(lumora::test::FrameBytes(Out(3).WriteCrossoverItem(true)), f);
  EXPECT_EQ(f[14] | (f[15] << 8), 5300);
  EXPECT_FALSE(Out(3).TakeCrossoverDirty());
}

// A load sets GEQ mode and speaker type 13 but keeps the block's crossover frequency of 1000, not
// the type's 5300. Nothing is marked dirty, not even online.
TEST_F(OutData, LoadSetsFixedBandsInGeqModeAndMarksNothing) {
  g_bOnline = true;
  OutBlock block{};
  block[OutBlock::kGeqMode] = 1;
  block[OutBlock::kSpkType] = 13;
  block.SetU16(OutBlock::kLevel, 321);
  block.SetU16(OutBlock::kXover, 1000);
  block.SetU16(OutBlock::kXover + 4, 8000);
  Out(4).LoadFromDeviceImage(block.data());
  for (int i = 0; i < 31; ++i) EXPECT_TRUE(Out(4).GetBand(i)->IsFreqFixed()) << i;
  EXPECT_EQ(Out(4).GetSpeakerType(), 13);
  EXPECT_EQ(Out(4).GetHighPass()->GetFreq(), 1000) << "no crossover defaults on load";
  EXPECT_FALSE(AnyGroupMarked(4));
  EXPECT_FALSE(Out(4).TakeCrossoverDirty());
  for (int i = 0; i < 31; ++i) EXPECT_FALSE(Out(4).GetBand(i)->IsDirty()) << i;
}

// Bands are 0 to 30, so -1, 31 and 32 are refused with nullptr and the preset block stays
// byte-identical.
TEST_F(OutData, BandItemOutsideTheBandsIsRefusedAndWritesNothing) {
  const OutBlock before = g_CurPreset.out[1];
  for (int band : {-1, 31, 32}) EXPECT_EQ(Out(1).WriteBandItem(band, 5), nullptr) << band;
  EXPECT_EQ(g_CurPreset.out[1].bytes, before.bytes);
  EXPECT_EQ(Out(1).WriteLevelItem(false), nullptr) << "without bFrame only the slot is written";
}

// The compressor level, attack and release setters store nothing; each getter stays 0.
TEST_F(OutData, CompressorKeepsOnlyItsRatio) {
  Out(0).SetCompressorLevel(5);
  Out(0).SetCompressorAttack(5);
  Out(0).SetCompressorRelease(5);
  EXPECT_EQ(Out(0).GetCompressorLevel(), 0);
  EXPECT_EQ(Out(0).GetCompressorAttack(), 0);
  EXPECT_EQ(Out(0).GetCompressorRelease(), 0);
}

}  // namespace

// The stored release is milliseconds minus 50, clamped to 0 to 4950. 10 ms stores 0 and shows 50;
// 9000 ms stores 4950 and shows 5000.
TEST_F(OutData, LimiterReleaseInMillisecondsIsTheStoredValuePlusFifty) {
  struct Case {
    int ms;
    short stored;
    int shown;
  } cases[] = {{50, 0, 50}, {150, 100, 150}, {5000, 4950, 5000}, {10, 0, 50}, {9000, 4950, 5000}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ms);
    Out(2).SetLimiterReleaseMs(c.ms);
    EXPECT_EQ(Out(2).GetLimiterRelease(), c.stored);
    EXPECT_EQ(Out(2).GetLimiterReleaseMs(), c.shown);
  }
}
