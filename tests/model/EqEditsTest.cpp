// Whole-EQ edits: a paste keeps a tweeter's high-pass, resets put every band back at the
// frequency its channel kind starts from, a reset reaches the whole link group, and linked pairs
// share what the EQ mode lets them share.
#include "model/EqEdits.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "model/Conversions.h"
#include "model/DeviceImage.h"
#include "model/Filter.h"
#include "model/Globals.h"
#include "model/InitData.h"
#include "model/KTVData.h"
#include "model/MusicInData.h"
#include "model/OutData.h"
#include "model/OutputLinks.h"
#include "model/SpeakerRoles.h"

using namespace lumora::model;

namespace {

// By this scale code 200 is 0 dB and 260 is +6 dB, and the tests below read 200 as a flat band
// after a reset.
constexpr int kGainPlus6 = 260;  // 0.1 dB steps from -20 dB

// Reads the 8-byte crossover record that LoadCrossover takes back, so the slope is checked in the
// form a paste or copy stores it.
std::uint8_t HighPassSlope(const CKTV_OutData& out) {
  std::uint8_t rec[8];
  out.GetCrossoverRecord(rec);
  return rec[XoverOffsets::kHpSlope];
}

// Read-modify-write, so every crossover field except the high-pass slope keeps its value.
void SetHighPassSlope(CKTV_OutData& out, std::uint8_t bySlope) {
  std::uint8_t rec[8];
  out.GetCrossoverRecord(rec);
  rec[XoverOffsets::kHpSlope] = bySlope;
  out.LoadCrossover(rec);
}

// Every band of a channel moved away from flat.
template <class Channel>
void Detune(Channel& ch, int nBands) {
  // Frequencies 1000 + i differ from each band's starting frequency, so a reset shows in both
  // frequency and gain.
  for (int i = 0; i < nBands; ++i) {
    ch.GetBand(i)->SetFreq(1000 + i, false);
    ch.GetBand(i)->SetGainIndex(kGainPlus6);
  }
}

class EqEdits : public ::testing::Test {
 protected:
  void SetUp() override {
    InitData();
    // Each output starts in a group of its own, so nothing is linked unless a test sets groups.
    for (int i = 0; i < 8; ++i) g_nLinkGroup[i] = i;
  }
  CKTV_Data data;
};

TEST_F(EqEdits, APastedHighPassThatIsOffStaysOnForATweeterOnly) {
  const struct {
    int nRole;
    std::uint8_t bySourceSlope;
    std::uint8_t byPastedSlope;
  } cases[] = {
      {kRoleFrontLeftTweeter, CFilter::kSlopeOff, 1},
      {kRoleFrontRightTweeter, CFilter::kSlopeOff, 1},
      {kRoleRearLeftTweeter, CFilter::kSlopeOff, 1},
      {kRoleRearRightTweeter, CFilter::kSlopeOff, 1},
      {kRoleCentreTweeter, CFilter::kSlopeOff, 1},
      {kRoleFrontRightTweeter, 3, 3},
      {2, CFilter::kSlopeOff, CFilter::kSlopeOff},  // midrange
      {kRoleSubLeft, CFilter::kSlopeOff, CFilter::kSlopeOff},
      {kRoleNone, CFilter::kSlopeOff, CFilter::kSlopeOff},
  };
  // Band 4 of the source is +6 dB, and the target's band 4 is put back to 200 on each pass, so the
  // gain check shows that each paste carried the bands over.
  CKTV_OutData& from = *data.GetOutput(0);
  from.GetBand(4)->SetGainIndex(kGainPlus6);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.nRole);
    SetHighPassSlope(from, c.bySourceSlope);
    // The target's slope is set to 2 on every pass. A tweeter pasted from an off source must end
    // at 1, and any other role must end off, so neither result can be the target's old value.
    SetHighPassSlope(*data.GetOutput(5), 2);
    data.GetOutput(5)->GetBand(4)->SetGainIndex(200);
    // Gives output 5 the case's role.
    g_byRoleState[kRoleOfOutput + 5] = static_cast<std::uint8_t>(c.nRole);
    EXPECT_TRUE(PasteOutputEq(data, 0, 5));
    EXPECT_EQ(HighPassSlope(*data.GetOutput(5)), c.byPastedSlope);
    EXPECT_EQ(data.GetOutput(5)->GetBand(4)->GetGainCode(), kGainPlus6);
    EXPECT_EQ(HighPassSlope(from), c.bySourceSlope) << "the source is left alone";
  }
}

// Unlike a paste, a copy leaves the off slope off even when the target is a tweeter.
TEST_F(EqEdits, ACopyTakesTheHighPassAsItIsWhateverTheRole) {
  SetHighPassSlope(*data.GetOutput(0), CFilter::kSlopeOff);
  g_byRoleState[kRoleOfOutput + 5] = kRoleFrontLeftTweeter;
  EXPECT_TRUE(CopyOutputEq(data, 0, 5));
  EXPECT_EQ(HighPassSlope(*data.GetOutput(5)), CFilter::kSlopeOff);
}

TEST_F(EqEdits, ResetsPutEveryBandBackAtItsChannelsFrequency) {
  const struct {
    const char* name;
    bool bInput;
  } cases[] = {{"output", false}, {"music input", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CKTV_OutData& out = *data.GetOutput(2);
    CMusic_InData& in = *data.GetMusicInput(2);
    // Both kinds of channel are detuned before each reset, so the +6 dB check on the other kind
    // shows the reset kept to one kind.
    Detune(out, 31);
    Detune(in, in.GetBandCount());
    EXPECT_TRUE(c.bInput ? ResetInputEq(data, 2) : ResetOutputEq(data, 2));
    for (int i = 0; i < 31; ++i) {
      SCOPED_TRACE(i);
      const CFilter& band = c.bInput ? *in.GetBand(i) : *out.GetBand(i);
      // An input's 15 low bands start from frequencies of their own.
      const int nFreq = c.bInput && i < 15 ? g_nBandFreq15[i] : g_nThirdOctFreq[i];
      EXPECT_EQ(band.GetFreq(), nFreq);
      EXPECT_EQ(band.GetGainCode(), 200);
      EXPECT_EQ(band.GetType(), CFilter::kPeq);
      // The other kind of channel is left alone.
      const CFilter& other = c.bInput ? *out.GetBand(i) : *in.GetBand(i);
      EXPECT_EQ(other.GetGainCode(), kGainPlus6);
    }
  }
}

TEST_F(EqEdits, ALinkedResetReachesEveryOutputOfTheGroupOnly) {
  const struct {
    int nOutput;
    std::array<int, 8> groups;
    std::vector<int> reset;
  } cases[] = {
      {4, {0, 0, 2, 3, 0, 5, 6, 7}, {4, 0, 1}},
      {2, {0, 0, 2, 3, 0, 5, 6, 7}, {2}},
      {-1, {0, 1, 2, 3, 4, 5, 6, 7}, {}},
      {8, {0, 1, 2, 3, 4, 5, 6, 7}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.nOutput);
    // Overwrites all eight groups. In the first case outputs 0, 1 and 4 share group 0.
    std::copy(c.groups.begin(), c.groups.end(), g_nLinkGroup);
    // Every output is detuned again, because the previous case reset some of them.
    for (int i = 0; i < 8; ++i) Detune(*data.GetOutput(i), 31);
    // The reset list names the requested output first and then the rest of its group in ascending
    // order, as in {4, 0, 1}. Indexes -1 and 8 give an empty list.
    EXPECT_EQ(ResetLinkedOutputEq(data, c.nOutput), c.reset);
    for (int i = 0; i < 8; ++i) {
      const bool bReset = std::find(c.reset.begin(), c.reset.end(), i) != c.reset.end();
      EXPECT_EQ(data.GetOutput(i)->GetBand(9)->GetGainCode(), bReset ? 200 : kGainPlus6) << i;
    }
  }
}

TEST_F(EqEdits, AChannelOutsideTheRangeChangesNothing) {
  Detune(*data.GetOutput(0), 31);
  SetHighPassSlope(*data.GetOutput(0), CFilter::kSlopeOff);
  for (const int n : {-1, 8}) {
    EXPECT_FALSE(CopyOutputEq(data, 0, n));
    EXPECT_FALSE(CopyOutputEq(data, n, 0));
    EXPECT_FALSE(PasteOutputEq(data, n, 0));
    EXPECT_FALSE(ResetOutputEq(data, n));
  }
  for (const int n : {-1, 6}) EXPECT_FALSE(ResetInputEq(data, n));
  // Output 0 is still detuned and its slope still off, so none of the rejected calls wrote to it,
  // including those with output 0 as the target.
  EXPECT_EQ(data.GetOutput(0)->GetBand(9)->GetGainCode(), kGainPlus6);
  EXPECT_EQ(HighPassSlope(*data.GetOutput(0)), CFilter::kSlopeOff);
}

TEST_F(EqEdits, LinkedPairsShareWhatTheEqModeAllows) {
  using Copies = std::vector<std::pair<int, int>>;
  const struct {
    bool bTenBands;
    int nDirection;
    Copies copies;
    std::array<int, 3> groups;  // link groups of outputs 1, 2 and 7 afterwards
  } cases[] = {
      // In 31 bands output 7 cannot share output 1's EQ: it is put in a group of its own.
      {false, 0, {{0, 1}}, {0, 0, 6}},
      {true, 0, {{0, 6}, {0, 1}}, {0, 0, 0}},
      {true, 1, {{6, 0}, {1, 0}}, {1, 1, 3}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.bTenBands << c.nDirection);
    // The groups are reset for each case, and output 6 starts in group 3 rather than its own.
    for (int i = 0; i < 8; ++i) g_nLinkGroup[i] = i;
    g_nLinkGroup[6] = 3;
    // Only the first two pairs are valid. The copies show the invalid pairs are skipped and valid
    // pairs run in array order.
    g_LinkPairs[0] = {0, 6, true};
    g_LinkPairs[1] = {0, 1, true};
    g_LinkPairs[2] = {2, 3, false};
    g_LinkPairs[3] = {4, 5, false};
    // A true value here is the ten-band mode.
    g_DevSys.system_data[DeviceSystemBlock::kEqBandMode] = c.bTenBands;
    Copies copies;
    std::vector<int> groupsSeen;  // the led output's group when it takes the EQ
    EXPECT_TRUE(LinkOutputPairs(c.nDirection, [&](int nLeader, int nLed) {
      copies.emplace_back(nLeader, nLed);
      groupsSeen.push_back(g_nLinkGroup[nLed]);
      // The callback runs while this thread holds g_csSend.
      EXPECT_TRUE(g_csSend.HeldByThisThread());
    }));
    EXPECT_EQ(copies, c.copies);
    // When a copy runs, the led output's group already equals the leader's index. In the last case
    // output 0 reads group 6, then group 1.
    for (std::size_t k = 0; k < copies.size(); ++k) EXPECT_EQ(groupsSeen[k], copies[k].first);
    EXPECT_EQ((std::array<int, 3>{g_nLinkGroup[0], g_nLinkGroup[1], g_nLinkGroup[6]}), c.groups);
  }
  // With no valid pair, LinkOutputPairs returns false and never calls the callback.
  for (OutPair& pair : g_LinkPairs) pair.bValid = false;
  EXPECT_FALSE(LinkOutputPairs(0, [](int, int) { ADD_FAILURE(); }));
}

}  // namespace
