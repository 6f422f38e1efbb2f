// The change walk: which pending change leaves next, in which frame, byte for byte.
#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "model/Conversions.h"
#include "model/DeviceImage.h"
#include "model/Globals.h"
#include "model/KTVData.h"
#include "model/ModelView.h"
#include "model/OutputLinks.h"
#include "model/SystemValues.h"
#include "tests/model/WalkFixture.h"

namespace {

using lumora::test::Bytes;
using lumora::test::FrameBytes;
using lumora::test::ItemFrame;
using lumora::test::PresetNameFrame;
using lumora::test::StatusFrame;

// Slot n of a block as the walk must have sent it.
template <typename Block>
Bytes SlotBytes(const Block& block, int n) {
  return Bytes(block.Slot(n), block.Slot(n) + 8);
}

class ChangeWalk : public ::testing::Test {
 protected:
  void SetUp() override { g_pModelView = &m_view; }

  // The image already reads "Custom" as preset 0 and the view has shown it, so the walk sends
  // only the edits.
  void AlreadyCustom() {
    StringToField(g_CurPreset.name.data(), 16, "Custom");
    g_DevSys.cur_password_data[0] = 0;
    g_strEmpty = "Custom";
  }

  Bytes Next() { return FrameBytes(m_data.SendNextChanged()); }

  lumora::test::CountingView m_view;
  CKTV_Data m_data;
};

TEST_F(ChangeWalk, NothingPendingGivesTheStatusRequestEveryTime) {
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Next(), StatusFrame());
  EXPECT_FALSE(g_bBulkQueued);
}

TEST_F(ChangeWalk, SendsChangesInItsOwnOrderWhateverTheOrderOfTheEdits) {
  AlreadyCustom();
  g_nLinkGroup[3] = g_nLinkGroup[2];  // outputs 3 and 4 linked
  for (int i = 0; i < 8; ++i) g_CurPreset.out[0][OutBlock::kName + i] = 'a' + i;
  for (int i = 0; i < 8; ++i) g_DevSys.system_data[i] = 0x30 + i;
  g_bOnline = true;

  // Edits in the reverse of the walk's order.
  m_data.GetOutput(2)->GetBand(5)->SetGainIndex(260);  // +6.0 dB at 63 Hz
  m_data.GetOutput(0)->SetLevel(0x0123);
  m_data.GetOutput(0)->SetName("Front");
  m_data.GetMusicInput(1)->SetGain(0x0141);
  g_bMasterDirty = true;

  EXPECT_EQ(Next(), ItemFrame(9, 5, 0, 0, {0x30, 0x31, 0x32, 0x33, 0x34, 0x35, 0x36, 0x37}))
      << "master (system item 5)";
  EXPECT_EQ(Next(), ItemFrame(3, 1, 31, 0, {0x00, 0x00, 0x01, 0x01, 0x00, 0x00, 0x41, 0x01}))
      << "music 2 level: -, polarity, GEQ mode, on, delay, gain";
  EXPECT_EQ(Next(), ItemFrame(4, 0, 36, 0, {'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h'}))
      << "output 1 name: the bytes already in the image";
  EXPECT_EQ(Next(), ItemFrame(4, 2, 5, 1, {63, 0x00, 0x94, 0x02, 14, 0x00, 0x00, 0x00}))
      << "output 3 band 6, linked: 63 Hz, gain 660, bandwidth 14; output 1 gave way";
  EXPECT_EQ(Next(), ItemFrame(4, 0, 31, 0, {0x01, 0x00, 0x23, 0x01, 0x00, 0x00, 0x00, 0x00}))
      << "output 1 level: on, polarity, level, delay, GEQ mode, type";
  EXPECT_EQ(Next(), StatusFrame());
  EXPECT_TRUE(g_bBulkQueued);
  EXPECT_EQ(m_view.nPresetName, 0);
}

TEST_F(ChangeWalk, EveryGroupOfAnOutputLeavesAsItsItemInOrder) {
  AlreadyCustom();
  g_bOnline = true;
  CKTV_OutData& o = *m_data.GetOutput(4);
  o.SetBluetoothMixR(7);
  o.SetLimiterLevel(300);
  o.SetAuxMix2(9);
  o.SetSpeakerType(22);  // crossover 27 / 55 Hz, within an octave of nothing sent: steps
  const std::vector<int> expectedItems = {32, 34, 35, 33};
  for (int item : expectedItems) {
    const Bytes f = Next();
    ASSERT_EQ(f.size(), 24u);
    EXPECT_EQ(f[9], item);
    EXPECT_EQ(Bytes(f.begin() + 14, f.begin() + 22), SlotBytes(g_CurPreset.out[4], item));
    if (f[9] == 32) {  // the crossover keeps stepping until it arrives
      while (o.GetHighPass()->IsDirty() || o.GetLowPass()->IsDirty()) EXPECT_EQ(Next()[9], 32);
    }
  }
  EXPECT_EQ(Next(), StatusFrame());
  EXPECT_EQ(o.GetHighPass()->GetSentFreq(), 27);
  EXPECT_EQ(o.GetLowPass()->GetSentFreq(), 55);
}

TEST_F(ChangeWalk, MusicNoiseGateAndBandsFollowItsLevel) {
  AlreadyCustom();
  g_bOnline = true;
  CMusic_InData& m = *m_data.GetMusicInput(5);
  m.GetBand(3)->SetGainIndex(150);
  m.SetNoiseGate(77);
  m.SetOn(0);
  EXPECT_EQ(Next()[9], 31);
  EXPECT_EQ(Next(), ItemFrame(3, 5, 33, 0, {77, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(Next()[9], 3);
  EXPECT_EQ(Next(), StatusFrame());
}

TEST_F(ChangeWalk, EditsMadeOfflineAreNeverSent) {
  AlreadyCustom();
  m_data.GetOutput(0)->SetLevel(10);
  m_data.GetOutput(1)->GetBand(4)->SetFreq(5000, true);
  m_data.GetMusicInput(0)->SetNoiseGate(3);
  m_data.GetOutput(2)->SetSpeakerType(1);
  g_bOnline = true;  // the link comes up
  m_data.SetAllDirty(false);
  EXPECT_EQ(Next(), StatusFrame());
  EXPECT_FALSE(g_bBulkQueued);
}

TEST_F(ChangeWalk, LargeFrequencyChangeStepsOneOctavePerFrame) {
  AlreadyCustom();
  g_bOnline = true;
  CFilter& band = *m_data.GetOutput(0)->GetBand(7);
  ASSERT_EQ(band.GetFreq(), 100);
  band.SetFreq(1600, true);
  for (int sent : {200, 400, 800, 1600, 1600}) {
    const Bytes f = Next();
    ASSERT_EQ(f.size(), 24u);
    EXPECT_EQ(f[9], 7);
    EXPECT_EQ(f[14] | (f[15] << 8), sent);
  }
  EXPECT_EQ(Next(), StatusFrame());

  band.SetGainIndex(230);  // a gain change alone: one frame
  EXPECT_EQ(Next()[9], 7);
  EXPECT_EQ(Next(), StatusFrame());
}

TEST_F(ChangeWalk, SetAllDirtyWipesMarksButLetsAFrequencyFinishItsSteps) {
  AlreadyCustom();
  g_bOnline = true;
  m_data.GetOutput(3)->SetDelay(5);
  m_data.GetMusicInput(2)->SetGain(1);
  m_data.GetOutput(5)->GetBand(2)->SetGainIndex(100);
  m_data.GetOutput(6)->GetBand(0)->SetFreq(20 * 8, true);  // three octaves up
  g_bMasterDirty = true;
  g_bSourceSetDirty = true;
  m_data.SetAllDirty(false);
  EXPECT_FALSE(g_bMasterDirty);
  EXPECT_FALSE(g_bSourceSetDirty);
  std::vector<int> sent;
  for (Bytes f = Next(); f != StatusFrame(); f = Next()) {
    EXPECT_EQ(f[8], 6);
    EXPECT_EQ(f[9], 0);
    sent.push_back(f[14] | (f[15] << 8));
  }
  EXPECT_EQ(sent, (std::vector<int>{80, 160, 160}));
}

// Building a master item ends the pending state of its bytes (a read's reply brings the
// processor's value again); the other item's bytes stay pending until their own frame, and a
// link's reset of the marks ends them too.
TEST_F(ChangeWalk, BuildingAMasterItemEndsThePendingStateOfItsBytesOnly) {
  using lumora::model::IsPendingByte;
  using lumora::model::SystemValue;
  AlreadyCustom();
  lumora::model::WriteSystemValue(SystemValue::kSystemMaster, 30);
  lumora::model::WriteSystemValue(SystemValue::kVolumeAux1, 40);
  g_bMasterDirty = true;
  const Bytes f = Next();
  ASSERT_EQ(f.size(), 24u);
  EXPECT_EQ(std::make_pair(f[7], f[8]), std::make_pair(std::uint8_t{9}, std::uint8_t{5}));
  EXPECT_EQ(f[14], 30);
  EXPECT_FALSE(IsPendingByte(5, 0));
  EXPECT_TRUE(IsPendingByte(2, 5));
  m_data.SetAllDirty(false);
  EXPECT_FALSE(IsPendingByte(2, 5));
}

TEST_F(ChangeWalk, FirstChangeAfterALoadRenamesThePresetCustom) {
  StringToField(g_CurPreset.name.data(), 16, "Rock");
  g_DevSys.cur_password_data[0] = 3;
  g_strEmpty = "Rock";
  m_data.LoadFromDeviceImage(g_CurPreset.data(), 3);
  g_bBulkQueued = false;  // a finished read clears it
  g_bOnline = true;

  m_data.GetOutput(0)->SetOn(0);
  EXPECT_EQ(Next()[9], 31) << "the change itself first";
  EXPECT_EQ(Next(), PresetNameFrame("Custom"));
  EXPECT_EQ(BytesToString(g_CurPreset.name.data(), 16), "Custom");
  EXPECT_EQ(m_view.nPresetName, 1);

  // Until the view handles the notice the name goes out again, but no second notice is posted.
  EXPECT_EQ(Next(), PresetNameFrame("Custom"));
  EXPECT_EQ(Next(), PresetNameFrame("Custom"));
  EXPECT_EQ(m_view.nPresetName, 1);

  // The view's handler shows the name and asks for it to be sent.
  PresetNameNoticeHandled();
  g_bPresetNameDirty = true;
  EXPECT_EQ(Next(), PresetNameFrame("Custom"));
  EXPECT_EQ(g_DevSys.cur_password_data[0], 0);
  EXPECT_FALSE(g_bPresetNameDirty);

  // The label still shows the old name: one more exchange.
  EXPECT_EQ(Next(), PresetNameFrame("Custom"));
  EXPECT_EQ(g_strEmpty, "Custom");
  EXPECT_EQ(m_view.nPresetName, 2);
  EXPECT_EQ(Next(), StatusFrame());
  EXPECT_EQ(m_view.nOther, 0);
}

TEST_F(ChangeWalk, WithoutAViewTheExchangeStillSendsTheName) {
  g_pModelView = nullptr;
  g_bBulkQueued = true;
  EXPECT_EQ(Next(), PresetNameFrame("Custom"));
  EXPECT_FALSE(g_bPresetNamePending) << "nothing was posted, so nothing is pending";
}

// ---- Turns. A handle dragged on the graph marks its channel again before every call; a linked
// partner, marked once at each of the graph's notices, must still get its frames meanwhile. The
// master takes its turn among the channels: over a slow link a drag of its volume marks it again
// before every call too.

// A music input (frame type 3) or an output (type 4) and its number there; the master is system
// item 5 (type 9).
struct WalkChannel {
  int nType;
  int n;
};
bool operator==(WalkChannel a, WalkChannel b) { return a.nType == b.nType && a.n == b.n; }

constexpr WalkChannel kOut1{4, 0}, kOut2{4, 1}, kOut8{4, 7}, kMusic1{3, 0}, kMusic2{3, 1},
    kMaster{9, 5};

CFilter& BandOf(CKTV_Data& d, WalkChannel c, int j) {
  return c.nType == 3 ? *d.GetMusicInput(c.n)->GetBand(j) : *d.GetOutput(c.n)->GetBand(j);
}

// One edit of a channel. Step 0 is the single edit of the channel that waits, with a number of
// frames the case gives; steps 1, 2, ... drag the busy channel, each to a value it does not hold.
using TurnEdit = void (*)(CKTV_Data&, WalkChannel, int nStep);

void BandGain(CKTV_Data& d, WalkChannel c, int nStep) {
  BandOf(d, c, 5).SetGainIndex(nStep == 0 ? 260 : 100 + nStep % 2 * 10);
}
void BandFrequency(CKTV_Data& d, WalkChannel c, int nStep) {
  // Band 8 stands at 100 Hz: 1600 Hz goes out as 200, 400, 800, 1600, 1600.
  BandOf(d, c, 7).SetFreq(nStep == 0 ? 1600 : 100 + nStep % 2 * 10, true);
}
void HighPass(CKTV_Data& d, WalkChannel c, int nStep) {
  CFilter& f = *d.GetOutput(c.n)->GetHighPass();
  if (nStep == 0) f.SetFreq(100, false);  // sent as it stands: 150 Hz is then one frame
  f.SetFreq(nStep == 0 ? 150 : 100 + nStep % 2 * 10, true);
}
void LowPass(CKTV_Data& d, WalkChannel c, int nStep) {
  CFilter& f = *d.GetOutput(c.n)->GetLowPass();
  if (nStep == 0) f.SetFreq(5000, false);
  f.SetFreq(nStep == 0 ? 7000 : 5000 + nStep % 2 * 100, true);
}
void OutLevel(CKTV_Data& d, WalkChannel c, int nStep) {
  d.GetOutput(c.n)->SetLevel(static_cast<short>(nStep == 0 ? 300 : 200 + nStep % 2));
}
void OutAuxMix(CKTV_Data& d, WalkChannel c, int nStep) {
  d.GetOutput(c.n)->SetAuxMix2(static_cast<std::uint8_t>(nStep == 0 ? 50 : 10 + nStep % 2));
}
void OutLimiter(CKTV_Data& d, WalkChannel c, int nStep) {
  d.GetOutput(c.n)->SetLimiterLevel(static_cast<short>(nStep == 0 ? 300 : 100 + nStep % 2));
}
void OutSourceMix(CKTV_Data& d, WalkChannel c, int nStep) {
  d.GetOutput(c.n)->SetBluetoothMixR(static_cast<std::uint8_t>(nStep == 0 ? 50 : 10 + nStep % 2));
}
void OutName(CKTV_Data& d, WalkChannel c, int nStep) {
  d.GetOutput(c.n)->SetName(nStep % 2 ? "Left" : "Right");
}
void MusicLevel(CKTV_Data& d, WalkChannel c, int nStep) {
  d.GetMusicInput(c.n)->SetGain(nStep == 0 ? 300 : 100 + nStep % 2);
}
void MusicNoiseGate(CKTV_Data& d, WalkChannel c, int nStep) {
  d.GetMusicInput(c.n)->SetNoiseGate(nStep == 0 ? 60 : 10 + nStep % 2);
}
// The master volume as the level page sets it: the value, then the mark.
void MasterVolume(int nStep) {
  lumora::model::WriteSystemValue(lumora::model::SystemValue::kSystemMaster, 20 + nStep % 40);
  g_bMasterDirty = true;
}

// The edit is the channels'; the master, busy or waiting, has its volume set instead, and its
// frame carries item 0.
struct TurnCase {
  const char* what;
  WalkChannel busy;
  WalkChannel waiting;
  TurnEdit edit;
  int nItem;
  std::size_t nWaitingFrames;

  void Edit(CKTV_Data& d, WalkChannel c, int nStep) const {
    if (c == kMaster)
      MasterVolume(nStep);
    else
      edit(d, c, nStep);
  }
  int ItemOf(WalkChannel c) const { return c == kMaster ? 0 : nItem; }
};
void PrintTo(const TurnCase& c, std::ostream* os) { *os << c.what; }

const TurnCase kTurnCases[] = {
    {"the partner's band gain", kOut1, kOut2, BandGain, 5, 1},
    {"the partner's band frequency, an octave a frame", kOut1, kOut2, BandFrequency, 7, 5},
    {"the partner's high-pass (the H handle)", kOut1, kOut2, HighPass, 32, 1},
    {"the partner's low-pass", kOut1, kOut2, LowPass, 32, 1},
    {"the partner's level", kOut1, kOut2, OutLevel, 31, 1},
    {"another output's AUX mix", kOut1, kOut2, OutAuxMix, 34, 1},
    {"another output's limiter", kOut1, kOut2, OutLimiter, 35, 1},
    {"another output's source mix", kOut1, kOut2, OutSourceMix, 33, 1},
    {"another output's name", kOut1, kOut2, OutName, 36, 1},
    {"an output ahead of the dragged one", kOut2, kOut1, BandGain, 5, 1},
    {"another music input's band", kMusic1, kMusic2, BandGain, 5, 1},
    {"another music input's level", kMusic1, kMusic2, MusicLevel, 31, 1},
    {"another music input's noise gate", kMusic1, kMusic2, MusicNoiseGate, 33, 1},
    {"an output behind a dragged music input", kMusic1, kOut8, BandGain, 5, 1},
    {"a music input after the last output: the turns wrap round", kOut8, kMusic1, BandGain, 5, 1},
    {"an output's level behind a master drag", kMaster, kOut2, OutLevel, 31, 1},
    {"the last output's band behind a master drag", kMaster, kOut8, BandGain, 5, 1},
    {"an output's band frequency behind a master drag", kMaster, kOut1, BandFrequency, 7, 5},
    {"a music input's level behind a master drag", kMaster, kMusic1, MusicLevel, 31, 1},
    {"the master behind a dragged output", kOut8, kMaster, BandGain, 5, 1},
    {"the master behind a dragged music input", kMusic2, kMaster, BandGain, 5, 1},
};

class ChangeWalkTurns : public ChangeWalk, public ::testing::WithParamInterface<TurnCase> {};

TEST_P(ChangeWalkTurns, AChannelMarkedBeforeEveryCallGivesWayEveryOtherFrame) {
  const TurnCase& c = GetParam();
  AlreadyCustom();
  g_bOnline = true;
  c.Edit(m_data, c.waiting, 0);
  std::vector<std::size_t> waitingAt;  // the calls that sent the waiting channel's frames
  const std::size_t nCalls = 2 * c.nWaitingFrames + 6;
  for (std::size_t call = 0; call < nCalls; ++call) {
    c.Edit(m_data, c.busy, static_cast<int>(call) + 1);
    const Bytes f = Next();
    ASSERT_EQ(f.size(), 24u);
    ASSERT_EQ(f[4], 0xA1) << "a data frame at call " << call;
    const WalkChannel to{f[7], f[8]};
    EXPECT_EQ(f[9], c.ItemOf(to)) << "call " << call;
    if (to == c.waiting)
      waitingAt.push_back(call);
    else
      EXPECT_TRUE(to == c.busy) << "call " << call;
  }
  // Every other frame at the most: the waiting channel's frame k leaves by call 2k + 1, and
  // once it has none left the dragged channel has every call again.
  ASSERT_EQ(waitingAt.size(), c.nWaitingFrames);
  for (std::size_t k = 0; k < waitingAt.size(); ++k) EXPECT_LE(waitingAt[k], 2 * k + 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, ChangeWalkTurns, ::testing::ValuesIn(kTurnCases),
                         [](const ::testing::TestParamInfo<TurnCase>& info) {
                           return "Case" + std::to_string(info.index);
                         });

// A master drag and a drag on the graph share the calls; once both have stopped, the master's
// last frame carries its last value.
TEST_F(ChangeWalk, AMasterDragTakesEveryOtherCallAndItsLastValueLeaves) {
  AlreadyCustom();
  g_bOnline = true;
  std::vector<Bytes> masterFrames;
  std::vector<int> types;
  const auto take = [&](const Bytes& f) {
    types.push_back(f[7]);
    if (WalkChannel{f[7], f[8]} == kMaster) masterFrames.push_back(f);
  };
  for (int step = 1; step <= 9; ++step) {
    MasterVolume(step);
    BandGain(m_data, kOut1, step);
    take(Next());
  }
  MasterVolume(10);  // one more move of the volume as the button goes up
  for (Bytes f = Next(); f != StatusFrame(); f = Next()) take(f);
  // Output 1's last move was still marked: it leaves in its turn, then the master's.
  EXPECT_EQ(types, (std::vector<int>{9, 4, 9, 4, 9, 4, 9, 4, 9, 4, 9}));
  ASSERT_FALSE(masterFrames.empty());
  const Bytes& last = masterFrames.back();
  EXPECT_EQ(Bytes(last.begin() + 14, last.end() - 2),
            Bytes(g_DevSys.system_data.begin(), g_DevSys.system_data.end()));
  EXPECT_EQ(last[14], 20 + 10) << "the level page's master is system data byte 0";
}

// The output page's master volume as a move of its fader stores it: the source's byte, then the
// marks of the source settings (item 2) and of the master (item 5).
void SourceMasterVolume(int nStep) {
  lumora::model::WriteSystemValue(lumora::model::SystemValue::kVolumeAux1, 20 + nStep % 40);
  g_bSourceSetDirty = true;
  g_bMasterDirty = true;
}

// A drag of the output page's master marks both its items before every call: they share the
// master's turns, one after the other, and the channels marked before the drag keep theirs. Once
// the drag stops, the last frame of each item carries its last value.
TEST_F(ChangeWalk, TheOutputPagesMasterDragSharesTheMastersTurnsAndBothLastValuesLeave) {
  AlreadyCustom();
  g_bOnline = true;
  m_data.GetMusicInput(0)->SetGain(300);
  m_data.GetOutput(1)->SetLevel(300);
  using Dest = std::pair<int, int>;  // type, channel (the item number of a system frame)
  std::vector<Dest> sent;
  Bytes lastSource, lastMaster;
  const auto take = [&](const Bytes& f) {
    sent.emplace_back(f[7], f[8]);
    if (f[7] == 9) (f[8] == 2 ? lastSource : lastMaster) = f;
  };
  for (int step = 1; step <= 8; ++step) {
    SourceMasterVolume(step);
    take(Next());
  }
  SourceMasterVolume(9);  // the button goes up
  for (Bytes f = Next(); f != StatusFrame(); f = Next()) take(f);
  const std::vector<Dest> expected = {
      {9, 2}, {3, 0}, {4, 1},          // the source settings, then music 1 and output 2
      {9, 5}, {9, 2}, {9, 5}, {9, 2},  // nothing else is marked: the master's two items in turn
      {9, 5}, {9, 2}, {9, 5}};         // after the drag, each with its last value
  EXPECT_EQ(sent, expected);
  ASSERT_EQ(lastSource.size(), 24u);
  EXPECT_EQ(Bytes(lastSource.begin() + 14, lastSource.end() - 2),
            Bytes(g_DevSys.pc_source_set.begin(), g_DevSys.pc_source_set.end()));
  EXPECT_EQ(lastSource[14 + 5], 20 + 9) << "AUX 1's volume is the source settings' byte 5";
  ASSERT_EQ(lastMaster.size(), 24u);
  EXPECT_EQ(Bytes(lastMaster.begin() + 14, lastMaster.end() - 2),
            Bytes(g_DevSys.system_data.begin(), g_DevSys.system_data.end()));
}

TEST_F(ChangeWalk, EveryChannelWithMarksTakesItsTurnWithItsOwnRulesInOrder) {
  AlreadyCustom();
  g_bOnline = true;
  m_data.GetMusicInput(2)->GetBand(1)->SetGainIndex(150);
  m_data.GetMusicInput(2)->SetNoiseGate(40);
  m_data.GetOutput(1)->GetBand(3)->SetGainIndex(150);
  m_data.GetOutput(1)->SetAuxMix2(9);
  m_data.GetOutput(1)->SetLevel(100);
  m_data.GetOutput(7)->SetName("Sub");

  using Dest = std::tuple<int, int, int>;  // type, channel, item
  std::vector<Dest> sent;
  for (int step = 1; step <= 11; ++step) {
    m_data.GetOutput(0)->GetBand(5)->SetGainIndex(100 + step % 2 * 10);  // a drag on output 1
    const Bytes f = Next();
    sent.emplace_back(f[7], f[8], f[9]);
  }
  const std::vector<Dest> expected = {
      {3, 2, 33}, {4, 0, 5}, {4, 1, 31}, {4, 7, 36},  // music 3's gate, output 1, 2 and 8
      {3, 2, 1},  {4, 0, 5}, {4, 1, 34},              // music 3's band, output 1, output 2
      {4, 0, 5},  {4, 1, 3},                          // output 1, output 2's band
      {4, 0, 5},  {4, 0, 5}};                         // nothing else pending
  EXPECT_EQ(sent, expected);
}

}  // namespace
