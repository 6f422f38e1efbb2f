// The factory preset the simulator starts with and the preset tool writes: the inputs' values
// written out by hand from the channels' defaults, the outputs as the program's own "factory
// defaults" sends them.
#include "model/FactoryPreset.h"

#include <gtest/gtest.h>

#include <cstring>

#include "model/Conversions.h"
#include "model/CurrentPreset.h"
#include "model/DeviceImage.h"
#include "model/Globals.h"
#include "model/InitData.h"
#include "model/KTVData.h"
#include "model/OutputLinks.h"

namespace {

// Music input bands 1..15 and 16..31.
const int kMusicBandHz[31] = {20,   32,   53,    87,    143,  235,   386,   632,   1035, 1696, 2778,
                              4551, 7455, 12210, 20000, 630,  800,   1000,  1250,  1600, 2000, 2500,
                              3150, 4000, 5000,  6300,  8000, 10000, 12500, 16000, 20000};
const int kMicBandHz[9] = {20, 32, 53, 87, 143, 235, 386, 632, 1035};

class FactoryPreset : public ::testing::Test {
 protected:
  void SetUp() override {
    InitData();
    lumora::model::LoadFactoryPresets();
  }
  void TearDown() override { InitData(); }
};

TEST_F(FactoryPreset, MusicInputsHoldTheChannelDefaults) {
  for (int n = 0; n < kMusicInputs; ++n) {
    SCOPED_TRACE(n);
    const MusicBlock& m = g_CurPreset.music[n];
    // Spread over the band frequencies, 0 dB, 0.19 octave, PEQ.
    for (int b = 0; b < MusicBlock::kBands; ++b) {
      EXPECT_EQ(m.U16(b * 8), kMusicBandHz[b]) << b;
      EXPECT_EQ(m.U16(b * 8 + 2), 600) << b;
      EXPECT_EQ(m.U16(b * 8 + 4), 14) << b;
      EXPECT_EQ(m[b * 8 + 6], 0) << b;
      EXPECT_EQ(m[b * 8 + 7], 0) << b;
    }
    // No roll-off: high-pass 20 Hz, low-pass 20000 Hz, at the first slope (built Bessel, which
    // plays Butterworth there).
    EXPECT_EQ(m.U16(MusicBlock::kXover), 20);
    EXPECT_EQ(m[MusicBlock::kXover + 2], 1);
    EXPECT_EQ(m[MusicBlock::kXover + 3], 0);
    EXPECT_EQ(m.U16(MusicBlock::kXover + 4), 20000);
    EXPECT_EQ(m[MusicBlock::kXover + 6], 1);
    EXPECT_EQ(m[MusicBlock::kXover + 7], 0);
    // On, not inverted, no delay, graphic EQ; input 1 starts 15 dB down.
    EXPECT_EQ(m[MusicBlock::kOn], 1);
    EXPECT_EQ(m[MusicBlock::kPolarity], 0);
    EXPECT_EQ(m[MusicBlock::kGeqMode], 1);
    EXPECT_EQ(m.U16(MusicBlock::kDelay), 0);
    EXPECT_EQ(m.U16(MusicBlock::kGain), n == 0 ? 450 : 600);
    EXPECT_EQ(m[MusicBlock::kNoiseGate], 40);
    EXPECT_EQ(m.U16(MusicBlock::kSectLevel), 500);
    EXPECT_EQ(BytesToStringN(m.data() + MusicBlock::kName, MusicBlock::kNameSize),
              "Music " + std::to_string(n + 1));
  }
}

TEST_F(FactoryPreset, MicrophoneHoldsItsChannelDefaults) {
  const MicBlock& mic = g_CurPreset.mic;
  for (int b = 0; b < MicBlock::kBands; ++b) {
    EXPECT_EQ(mic.U16(b * 8), kMicBandHz[b]) << b;
    EXPECT_EQ(mic.U16(b * 8 + 2), 600) << b;
  }
  EXPECT_EQ(mic[7], 1);          // band 1 a low shelf
  EXPECT_EQ(mic[8 * 8 + 7], 2);  // band 9 a high shelf
  EXPECT_EQ(mic.U16(MicBlock::kXover), 20);
  EXPECT_EQ(mic.U16(MicBlock::kXover + 4), 20000);
  EXPECT_EQ(mic[MicBlock::kOn], 1);
  EXPECT_EQ(mic.U16(MicBlock::kGain), 400);
  EXPECT_EQ(BytesToStringN(mic.data() + MicBlock::kName, MicBlock::kNameSize), "Mic 1");
}

// What the program sends after loading the factory defaults is what the factory preset holds.
TEST_F(FactoryPreset, OutputsAreWhatTheProgramsFactoryDefaultsSend) {
  const PresetImage factory = g_CurPreset;
  for (int k = 0; k < kOutputs; ++k)
    EXPECT_EQ(std::memcmp(factory.out[k].data(), g_DefOutBlock31[k].data(), OutBlock::kSize), 0)
        << k;

  InitData();
  CKTV_Data data;
  lumora::model::ResetOutputsToDefaults(&data);
  data.FillDeviceImage();
  for (int k = 0; k < kOutputs; ++k)
    EXPECT_EQ(std::memcmp(g_CurPreset.out[k].data(), factory.out[k].data(), OutBlock::kSize), 0)
        << k;
}

// A device read of the factory preset (its music inputs and outputs) leaves the program's objects
// as they were built: loading the blocks and filling them back changes no byte, so the program
// holds and sends what the processor holds.
TEST_F(FactoryPreset, AParameterSetReadingItGivesItBackUnchanged) {
  const PresetImage factory = g_CurPreset;
  CKTV_Data data;
  data.LoadFromDeviceImage(g_CurPreset.data(), -1);
  data.FillDeviceImage();
  for (std::size_t i = PresetImage::kMusicOffset; i < PresetImage::kSize; ++i)
    ASSERT_EQ(g_CurPreset.data()[i], factory.data()[i]) << "offset " << i;
}

TEST_F(FactoryPreset, StoredPresetsAreTheFactoryPresetUnderABlankName) {
  for (int p = 0; p < kStoredPresets; ++p) {
    SCOPED_TRACE(p);
    EXPECT_EQ(BytesToString(g_StoredPreset[p].data(), PresetImage::kNameSize), "");
    EXPECT_EQ(g_StoredPreset[p].name[0], ' ');
    EXPECT_EQ(std::memcmp(g_StoredPreset[p].data() + PresetImage::kNameSize,
                          g_CurPreset.data() + PresetImage::kNameSize,
                          PresetImage::kSize - PresetImage::kNameSize),
              0);
  }
}

// The parameter set the preset is made with is its own: one that exists keeps its output links.
TEST(FactoryPresetLinks, AnExistingParameterSetKeepsItsLinks) {
  InitData();
  CKTV_Data data;
  g_nLinkGroup[1] = 0;
  g_bLinkOn = true;
  lumora::model::LoadFactoryPresets();
  for (int k = 0; k < kOutputs; ++k) EXPECT_EQ(g_pOutData[k], data.GetOutput(k)) << k;
  EXPECT_EQ(g_nLinkGroup[1], 0);
  EXPECT_TRUE(g_bLinkOn);
  data.ResetOutputLinks();
  InitData();
}

}  // namespace
