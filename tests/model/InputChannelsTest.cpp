// The music inputs, the microphone input and the effect block: their defaults, setters and
// whole-block fill and load.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "model/DeviceImage.h"
#include "model/EffectData.h"
#include "model/Globals.h"
#include "model/KTVData.h"
#include "model/OutputLinks.h"
#include "model/Prompts.h"
#include "tests/model/WalkFixture.h"

namespace {

using lumora::test::Bytes;
using lumora::test::CountingPrompts;

// Each test gets a fresh model and its own counting prompts, registered through g_pModelPrompts so
// that messages from the model can be read back.
class InputChannels : public ::testing::Test {
 protected:
  void SetUp() override { g_pModelPrompts = &m_prompts; }
  CountingPrompts m_prompts;
  CKTV_Data m_data;
};

TEST_F(InputChannels, RoutesBuildTheirChannelsInOrder) {
  EXPECT_EQ(m_data.GetMicInput(0)->GetName(), "Mic 1");
  EXPECT_EQ(m_data.GetMicInput(0)->GetEq().GetSize(), 11);
  for (int i = 0; i < 6; ++i) {
    const CMusic_InData& m = *m_data.GetMusicInput(i);
    EXPECT_EQ(m.GetName(), "Music " + std::to_string(i + 1));
    EXPECT_EQ(m.GetEq().GetSize(), 33);
    EXPECT_EQ(m.GetGain(), i == 0 ? 450 : 600);
    EXPECT_EQ(m.IsShown(), i == 0);
    EXPECT_EQ(m.GetHighPass()->GetType(), CFilter::kHighPass);
    // A music input's EQ has 33 entries, and its low-pass sits at index 32, the last of them.
    EXPECT_EQ(m.GetLowPass()->GetIndex(), 32);
  }
  const char* names[8] = {"FL", "FR", "SL", "SR", "Center", "ULF", "", ""};
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(m_data.GetOutput(i)->GetName(), names[i]);
    // Building the outputs also makes them reachable through g_pOutData and puts each output in a
    // link group of its own.
    EXPECT_EQ(g_pOutData[i], m_data.GetOutput(i));
    EXPECT_EQ(g_nLinkGroup[i], i);
  }
}

TEST_F(InputChannels, MusicSettersMarkOnlineAndBypassAllSparesTheCrossovers) {
  CMusic_InData& m = *m_data.GetMusicInput(2);
  // Offline, the gain change does not mark the level; online, SetGeqMode(0) does, and it leaves
  // band frequencies free.
  m.SetGain(100);
  EXPECT_FALSE(m.IsLevelDirty());
  g_bOnline = true;
  m.SetGeqMode(0);
  EXPECT_TRUE(m.IsLevelDirty());
  EXPECT_FALSE(m.GetBand(0)->IsFreqFixed());
  m.SetNoiseGate(9);
  EXPECT_TRUE(m.IsNoiseGateDirty());

  m.GetBand(1)->SetGainIndex(250);
  m.GetHighPass()->SetGainIndex(250);
  // Bypassing all bands leaves the high-pass alone, even though its gain index was set.
  m.SetAllBandsBypass(true);
  EXPECT_TRUE(m.UpdateAllBypassed());
  EXPECT_FALSE(m.GetHighPass()->IsBypassed());
}

TEST_F(InputChannels, MusicBlockFillsAndLoadsBackWithoutMarking) {
  CMusic_InData& m = *m_data.GetMusicInput(3);
  g_bOnline = true;
  m.SetGain(0x0234);
  m.SetOn(0);
  m.SetNoiseGate(55);
  m.SetGeqMode(0);
  m.GetBand(10)->SetGainIndex(123);
  // Clears the marks left by the online setters, so the load below can be shown to mark nothing.
  m.SetAllDirty(false);
  m.FillDeviceImage();
  const MusicBlock& b = g_CurPreset.music[3];
  // Slot 31, just past the 31 bands, holds the gain little-endian in its last two bytes: 0x0234 as
  // 0x34, 0x02.
  EXPECT_EQ(Bytes(b.Slot(31), b.Slot(31) + 8), (Bytes{0, 0, 0, 0, 0, 0, 0x34, 0x02}));
  EXPECT_EQ(b[MusicBlock::kNoiseGate], 55);
  EXPECT_EQ(b[MusicBlock::kSectLevel], 500 & 0xFF);

  CMusic_InData& other = *m_data.GetMusicInput(4);
  // Input 5 loads its name from block 4's bytes, so it reads Music 4.
  other.LoadFromDeviceImage(b.data());
  EXPECT_EQ(other.GetName(), "Music 4");
  EXPECT_EQ(other.GetGain(), 0x0234);
  EXPECT_EQ(other.GetNoiseGate(), 55);
  EXPECT_EQ(other.GetBand(10)->GetGainCode(), 123);
  EXPECT_FALSE(other.IsLevelDirty() || other.IsNoiseGateDirty());
  for (int i = 0; i < other.GetEq().GetSize(); ++i) EXPECT_FALSE(other.GetBand(i)->IsDirty()) << i;
}

// A name that fills the 8-byte field (as read from a device or a file) is written back as its 8
// bytes without a message; a longer one is refused and the field keeps its bytes.
TEST_F(InputChannels, EightByteNamesSurviveAndLongerOnesAreRefused) {
  MusicBlock& mb = g_CurPreset.music[0];
  // Eight bytes with no terminator fill the whole name field.
  std::memcpy(mb.data() + MusicBlock::kName, "Guitar_L", 8);
  CMusic_InData& m = *m_data.GetMusicInput(0);
  m.LoadFromDeviceImage(mb.data());
  EXPECT_EQ(m.GetName(), "Guitar_L");
  std::memset(mb.data() + MusicBlock::kName, 0, 8);
  m.FillDeviceImage();
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(mb.data() + MusicBlock::kName), 8),
            "Guitar_L");
  EXPECT_TRUE(m_prompts.shown.empty());

  m.SetName("Guitar_LR");
  m.FillDeviceImage();
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(mb.data() + MusicBlock::kName), 8),
            "Guitar_L");
  EXPECT_EQ(m_prompts.shown, (std::vector<std::string>{"Char len error!"}));
  EXPECT_EQ(mb[MusicBlock::kName + 8], 0) << "the next block is never touched";

  CMIC_InData& mic = *m_data.GetMicInput(0);
  mic.SetName("Karaoke1x");
  // SetName cuts the mic name to 8 bytes, so filling the block raises no second message.
  EXPECT_EQ(mic.GetName(), "Karaoke1") << "the field keeps 8 bytes";
  mic.FillDeviceImage();
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(g_CurPreset.mic.data() + MicBlock::kName), 8),
            "Karaoke1");
  EXPECT_EQ(m_prompts.shown.size(), 1u);
}

TEST_F(InputChannels, MicBlockRoundTripsEveryMemberAndZeroGainMutes) {
  // All other bytes start at zero; the zero gain in the block is what makes the loaded mic muted.
  MicBlock block{};
  block[MicBlock::kStageLevel] = 3;
  block[MicBlock::kPolarity] = 1;
  block[MicBlock::kMode] = 0;
  block[MicBlock::kOn] = 0;
  block.SetU16(MicBlock::kDelay, 0x0155);
  block.SetU16(MicBlock::kGain, 0);
  block[MicBlock::kNoiseGate] = 12;
  block.SetU16(MicBlock::kSectLevel, 0x0321);
  block[MicBlock::kSectA] = 7;
  block[MicBlock::kSectB] = 8;
  block.SetU16(MicBlock::kXover, 300);
  block[MicBlock::kXover + 2] = 0;
  block[MicBlock::kXover + 3] = 2;
  block.SetU16(MicBlock::kXover + 4, 9000);
  block[MicBlock::kXover + 6] = 1;
  block[MicBlock::kXover + 7] = 3;
  std::memcpy(block.data() + MicBlock::kName, "Vocal", 5);
  CMIC_InData& mic = *m_data.GetMicInput(0);
  mic.LoadFromDeviceImage(block.data());
  EXPECT_TRUE(mic.IsMuted());
  EXPECT_EQ(mic.GetGain(), 0);
  mic.FillDeviceImage();
  // Filling back must reproduce every byte the mic owns, from the stage level to the end of the
  // block.
  for (std::size_t i = MicBlock::kStageLevel; i < MicBlock::kSize; ++i) {
    if ((i >= 89 && i <= 95) || (i >= 100 && i <= 103)) continue;  // not the mic's bytes
    EXPECT_EQ(g_CurPreset.mic[i], block[i]) << i;
  }
  EXPECT_FALSE(mic.GetHighPass()->IsDirty());
}

TEST_F(InputChannels, EffectDefaultsAndLoadOfAllOnes) {
  CEffect_Data& fx = *m_data.GetEffect();
  EXPECT_EQ(fx.GetName(), "Effect");
  EXPECT_EQ(fx.GetEq().GetSize(), 5);
  EXPECT_EQ(fx.GetHighPass()->GetCharacteristic(), CFilter::kBessel);
  EXPECT_EQ(fx.GetLowPass()->GetFreq(), 20000);

  EffectBlock area{};
  // Bytes 128 to 143 hold the effect's A and B values, and all-255 input loads as 255 into each of
  // the eleven members.
  for (std::size_t i = 128; i < 144; ++i) area[i] = 255;
  fx.LoadFromDeviceImage(area.data());
  for (int v : {fx.m_nA1, fx.m_nA2, fx.m_nA3, fx.m_nA4, fx.m_nA5, fx.m_nB1, fx.m_nB2, fx.m_nB3,
                fx.m_nB4, fx.m_nB5, fx.m_nB6})
    EXPECT_EQ(v, 255);
}

TEST_F(InputChannels, EffectFillLeavesBytesItDoesNotOwn) {
  EffectBlock& area = g_CurPreset.effect;
  // 0xC3 fills the block so that any byte the fill writes shows up as changed.
  for (std::size_t i = 0; i < EffectBlock::kSize; ++i) area[i] = 0xC3;
  m_data.GetEffect()->FillDeviceImage();
  for (std::size_t i : {132, 133, 135, 141, 142}) EXPECT_EQ(area[i], 0xC3) << i;
  for (std::size_t i = 24; i < 120; ++i) EXPECT_EQ(area[i], 0xC3) << "band slots 3..14, " << i;
  // Bytes 128 and 140 take the defaults 20 and 50, and the name is written at 144 as a
  // zero-terminated string.
  EXPECT_EQ(area[128], 20);
  EXPECT_EQ(area[140], 50);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(area.data() + 144)), "Effect");
}

TEST_F(InputChannels, EffectIsLoadedOnlyWithPresetZeroOrSix) {
  PresetImage image{};
  image.effect[EffectBlock::kA1] = 99;
  for (int preset : {-1, 1, 5, 0, 6}) {
    // A1 is set back to 20 before each load, so a value of 99 can come only from this load.
    m_data.GetEffect()->m_nA1 = 20;
    m_data.LoadFromDeviceImage(image.data(), preset);
    EXPECT_EQ(m_data.GetEffect()->m_nA1, preset == 0 || preset == 6 ? 99 : 20) << preset;
  }
}

}  // namespace
