// The change walk: which pending change leaves next, in which frame, byte for byte.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "model/Conversions.h"
#include "model/DeviceImage.h"
#include "model/Globals.h"
#include "model/KTVData.h"
#include "model/ModelView.h"
#include "model/OutputLinks.h"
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
  EXPECT_EQ(Next(), ItemFrame(4, 0, 31, 0, {0x01, 0x00, 0x23, 0x01, 0x00, 0x00, 0x00, 0x00}))
      << "output 1 level: on, polarity, level, delay, GEQ mode, type";
  EXPECT_EQ(Next(), ItemFrame(4, 2, 5, 1, {63, 0x00, 0x94, 0x02, 14, 0x00, 0x00, 0x00}))
      << "output 3 band 6, linked: 63 Hz, gain 660, bandwidth 14";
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
  m_data.SetAllDirty(false);
  EXPECT_FALSE(g_bMasterDirty);
  std::vector<int> sent;
  for (Bytes f = Next(); f != StatusFrame(); f = Next()) {
    EXPECT_EQ(f[8], 6);
    EXPECT_EQ(f[9], 0);
    sent.push_back(f[14] | (f[15] << 8));
  }
  EXPECT_EQ(sent, (std::vector<int>{80, 160, 160}));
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

}  // namespace
