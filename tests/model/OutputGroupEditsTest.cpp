// The link-group rule as the model carries it out: the group's other outputs in order, the same
// value for EQ and crossover edits, the same clipped change for level and delay, each edit under
// the send lock and announced once, with its sender, after the lock is free.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <vector>

#include "model/Filter.h"
#include "model/Globals.h"
#include "model/KTVData.h"
#include "model/ModelEvents.h"
#include "model/OutData.h"
#include "model/OutputGroupEdits.h"
#include "model/OutputLinks.h"
#include "tests/support/WorkerWrite.h"

using namespace lumora::model;
using lumora::ModelEvent;
using lumora::ModelNotice;

namespace {

// One layout of g_nLinkGroup, the output asked about and the other members expected, in ascending
// order.
struct GroupCase {
  std::array<int, 8> groups;
  int nOutput;
  std::vector<int> linked;
};

// Members are the outputs with the same group number as nOutput, excluding itself. For example,
// groups {5,1,5,3,5,5,6,7} and output 4 give 0, 2 and 5. LinkGroupOf adds the output itself in
// sorted place, giving 0, 2, 4 and 5. Outputs 8 and -1 give empty lists. The groups are reset at
// the end because they are global.
TEST(OutputGroupEdits, OtherMembersInOrder) {
  const GroupCase cases[] = {
      {{0, 1, 2, 3, 4, 5, 6, 7}, 2, {}},
      {{0, 0, 2, 3, 4, 5, 6, 7}, 1, {0}},
      {{5, 1, 5, 3, 5, 5, 6, 7}, 4, {0, 2, 5}},
      {{0, 0, 0, 0, 0, 0, 0, 0}, 7, {0, 1, 2, 3, 4, 5, 6}},
      {{0, 0, 0, 0, 0, 0, 0, 0}, 8, {}},
      {{0, 0, 0, 0, 0, 0, 0, 0}, -1, {}},
  };
  for (const GroupCase& c : cases) {
    std::copy(c.groups.begin(), c.groups.end(), g_nLinkGroup);
    EXPECT_EQ(LinkedOutputs(c.nOutput), c.linked) << c.nOutput;
    std::vector<int> group = c.linked;
    if (c.nOutput >= 0 && c.nOutput < 8)
      group.insert(std::upper_bound(group.begin(), group.end(), c.nOutput), c.nOutput);
    EXPECT_EQ(LinkGroupOf(c.nOutput), group) << c.nOutput;
  }
  for (int i = 0; i < 8; ++i) g_nLinkGroup[i] = i;
}

// ShiftClipped moves nValue by nNew - nOld and clamps to [0, nMax]. For example, 300 + 20 = 320,
// 590 + 20 = 610 clamps to 600, 10 - 20 clamps to 0, 100 + 354 clamps to 354, and no change leaves
// 200.
TEST(OutputGroupEdits, SameClippedChange) {
  struct Case {
    int nValue, nOld, nNew, nMax, nExpected;
  };
  const Case cases[] = {
      {300, 500, 520, 600, 320}, {590, 500, 520, 600, 600}, {10, 500, 480, 600, 0},
      {100, 0, 354, 354, 354},   {200, 200, 200, 354, 200},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ShiftClipped(c.nValue, c.nOld, c.nNew, 0, c.nMax), c.nExpected) << c.nValue;
}

// Records every notice, with what the group held and whether the lock was free when it came.
struct RecordingSink : lumora::ModelEventSink {
  // bLockHeld latches true if any notice arrives while this thread holds g_csSend.
  void OnModelEvent(const ModelNotice& n) override {
    notices.push_back(n);
    bLockHeld = bLockHeld || g_csSend.HeldByThisThread();
    if (onNotice) onNotice();
  }
  std::vector<ModelNotice> notices;
  bool bLockHeld = false;
  std::function<void()> onNotice;
};

// Outputs 1, 4 and 6 (indices 0, 3, 5) form a group; the others stand alone.
class GroupFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    SetUpGroup();
    m_hub.Subscribe(&m_sink);
  }
  // Static so a test case can restore the group after constructing a fresh CKTV_Data, which resets
  // link groups.
  static void SetUpGroup() {
    for (int i = 0; i < 8; ++i) g_nLinkGroup[i] = i;
    g_nLinkGroup[3] = g_nLinkGroup[5] = 0;
  }
  void TearDown() override {
    m_hub.Unsubscribe(&m_sink);
    for (int i = 0; i < 8; ++i) g_nLinkGroup[i] = i;
  }
  CKTV_OutData& Out(int n) { return *m_data.GetOutput(n); }
  CFilter& Band(int n, int i) { return *Out(n).GetBand(i); }

  CKTV_Data m_data;
  lumora::ModelEventHub m_hub;
  RecordingSink m_sink;
  // Only its address matters: the notice's pSender must equal &m_nPage.
  const int m_nPage = 0;  // stands for the page that makes the edits
  // Declared last, so m_data, m_hub and m_nPage are already constructed when m_edits takes them.
  OutputGroupEdits m_edits{m_data, m_hub, &m_nPage};
};

const ModelNotice kEditedFirst{ModelEvent::kOutputEdited, 0, 0, nullptr};

// Each case restores default EQ for all outputs and rebuilds the group, with output 4 outside it
// as control. The sink samples all three members at notice time, so the edit must be applied to
// the whole group before the single notice goes out.
TEST_F(GroupFixture, EachEditReachesTheGroupAndIsAnnouncedOnceAfterTheLock) {
  struct Case {
    const char* name;
    std::function<void(OutputGroupEdits&)> edit;
    std::function<int(CKTV_OutData&)> value;
    int nExpected;
  };
  const Case cases[] = {
      {"band frequency", [](auto& e) { e.SetBandFrequency(0, 4, 315); },
       [](auto& o) { return o.GetBand(4)->GetFreq(); }, 315},
      {"bandwidth", [](auto& e) { e.SetBandBandwidth(0, 4, 90); },
       [](auto& o) { return o.GetBand(4)->GetBandwidthIndex(); }, 90},
      {"gain", [](auto& e) { e.SetBandGain(0, 4, 260); },
       [](auto& o) { return o.GetBand(4)->GetGainCode(); }, 260},
      {"shape", [](auto& e) { e.SetBandShape(0, 0, CFilter::kLowShelf); },
       [](auto& o) { return o.GetBand(0)->GetType(); }, CFilter::kLowShelf},
      {"shelf slope", [](auto& e) { e.SetShelfSlope(0, 0, 1); },
       [](auto& o) { return o.GetBand(0)->GetSlope(); }, 1},
      {"bypass", [](auto& e) { e.SetBandBypass(0, 4, true); },
       [](auto& o) { return o.GetBand(4)->IsBypassed() ? 1 : 0; }, 1},
      {"crossover type", [](auto& e) { e.SetCrossoverType(0, true, 2); },
       [](auto& o) { return o.GetHighPass()->GetCharacteristic(); }, 2},
      {"crossover slope", [](auto& e) { e.SetCrossoverSlope(0, false, 3); },
       [](auto& o) { return o.GetLowPass()->GetSlope(); }, 3},
      {"crossover frequency", [](auto& e) { e.SetCrossoverFrequency(0, true, 160); },
       [](auto& o) { return o.GetHighPass()->GetFreq(); }, 160},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CKTV_Data fresh;  // its making resets the link groups
    for (int n = 0; n < 8; ++n) Out(n).CopyEqFrom(*fresh.GetOutput(n));
    SetUpGroup();
    Band(0, 4).SetGainIndex(230);  // a band away from 0.0 dB can be bypassed
    Band(3, 4).SetGainIndex(230);
    Band(5, 4).SetGainIndex(230);
    const int nAlone = c.value(Out(4));
    m_sink.notices.clear();
    std::vector<int> seen;
    m_sink.onNotice = [&] {
      for (int n : {0, 3, 5}) seen.push_back(c.value(Out(n)));
    };

    c.edit(m_edits);

    for (int n : {0, 3, 5}) EXPECT_EQ(c.value(Out(n)), c.nExpected) << "output " << n;
    EXPECT_EQ(c.value(Out(4)), nAlone) << "an output outside the group";
    ModelNotice expected = kEditedFirst;
    expected.pSender = &m_nPage;
    EXPECT_EQ(m_sink.notices, std::vector<ModelNotice>{expected});
    EXPECT_EQ(seen, (std::vector<int>{c.nExpected, c.nExpected, c.nExpected}))
        << "the whole group holds the edit before anyone hears of it";
  }
  m_sink.onNotice = nullptr;
  EXPECT_FALSE(m_sink.bLockHeld);
}

TEST_F(GroupFixture, NothingToChangeIsNotAnnounced) {
  const int nHz = Band(0, 4).GetFreq();
  EXPECT_FALSE(m_edits.SetBandFrequency(0, 4, nHz));
  EXPECT_FALSE(m_edits.SetBandFrequency(0, 31, 1000)) << "band 31 is the high-pass";
  EXPECT_FALSE(m_edits.SetBandGain(8, 4, 260));
  EXPECT_FALSE(m_edits.SetBandGain(-1, 4, 260));
  EXPECT_FALSE(m_edits.SetCrossoverType(0, true, -1));
  EXPECT_FALSE(m_edits.SetLevel(0, Out(0).GetLevel()));
  EXPECT_FALSE(m_edits.SetDelay(0, Out(0).GetDelay()));
  m_edits.SetCrossoverSlope(0, true, 5);
  m_edits.CopyBandToGroup(0, 40);
  EXPECT_TRUE(m_sink.notices.empty());
  EXPECT_EQ(Band(3, 4).GetFreq(), nHz);
}

// Levels start at 590 - i and delays at 10 * i. Output 0's level moves 590 to 580 (-10), so member
// 3 goes 587 to 577 and member 5 goes 585 to 575, while output 4 keeps 586. The delay change 0 to
// 40 adds 40: 30 to 70 and 50 to 90. The three accepted edits give three notices.
TEST_F(GroupFixture, LevelAndDelayMoveEachMemberByTheSameClippedChange) {
  for (int i = 0; i < 8; ++i) {
    Out(i).SetLevel(static_cast<short>(590 - i));
    Out(i).SetDelay(static_cast<short>(10 * i));
  }
  Out(0).SetOn(0);
  EXPECT_TRUE(m_edits.SetLevel(0, 580));
  EXPECT_TRUE(m_edits.SetDelay(0, 40));
  EXPECT_EQ(Out(0).GetLevel(), 580);
  EXPECT_EQ(Out(0).GetOn(), 1) << "a level change switches the output on";
  EXPECT_EQ(Out(3).GetLevel(), 577);
  EXPECT_EQ(Out(5).GetLevel(), 575);
  EXPECT_EQ(Out(4).GetLevel(), 586);
  EXPECT_EQ(Out(0).GetDelay(), 40);
  EXPECT_EQ(Out(3).GetDelay(), 70);
  EXPECT_EQ(Out(5).GetDelay(), 90);
  EXPECT_EQ(Out(4).GetDelay(), 40);
  // A delay past the range is the range's end; members stop at theirs.
  EXPECT_TRUE(m_edits.SetDelay(0, 400));
  EXPECT_EQ(Out(0).GetDelay(), kOutputDelayMax);
  EXPECT_EQ(Out(5).GetDelay(), kOutputDelayMax);
  EXPECT_EQ(m_sink.notices.size(), 3u);
}

// The high-pass request of 8000 is limited to output 0's own low-pass of 5000. Member 3 stops at
// its own low-pass of 200, and member 5 gets 5000, what output 0 ends with rather than what was
// asked.
TEST_F(GroupFixture, EachMemberKeepsItsCrossoversApart) {
  Out(0).GetLowPass()->SetFreq(5000, true);
  Out(3).GetLowPass()->SetFreq(200, true);
  Out(5).GetLowPass()->SetFreq(20000, true);
  EXPECT_EQ(m_edits.SetCrossoverFrequency(0, true, 8000), 5000) << "the output's own low-pass";
  EXPECT_EQ(Out(3).GetHighPass()->GetFreq(), 200);
  EXPECT_EQ(Out(5).GetHighPass()->GetFreq(), 5000) << "what the output holds";
  // A handle dragged on the graph: the output's new frequency goes to the group the same way.
  Out(0).GetHighPass()->SetFreq(100, true);
  m_edits.CopyCrossoverToGroup(0, true);
  EXPECT_EQ(Out(3).GetHighPass()->GetFreq(), 100);
  EXPECT_EQ(Out(5).GetHighPass()->GetFreq(), 100);
}

// OFF sets output 0's low-pass-off flag and moves every member's low-pass to kLowPassOffHz, with
// g_bLpOffShown set for members only. A slope of 0 turns the group back on with slope 0 and
// characteristic 0.
TEST_F(GroupFixture, OffMovesTheGroupToTheEndAndASlopeTurnsItBackOn) {
  Out(0).GetLowPass()->SetSlope(2, true);
  m_edits.SetCrossoverSlope(0, false, kCrossoverOff);
  EXPECT_EQ(Out(0).GetLowPassOff(), 1);
  for (int n : {0, 3, 5}) {
    EXPECT_EQ(Out(n).GetLowPass()->GetFreq(), kLowPassOffHz) << n;
    EXPECT_TRUE(g_bLpOffShown[n]) << n;
  }
  EXPECT_EQ(Out(0).GetLowPass()->GetSlope(), 2) << "OFF keeps the slope";
  EXPECT_FALSE(g_bLpOffShown[4]);
  m_edits.SetCrossoverSlope(0, false, 0);
  EXPECT_EQ(Out(0).GetLowPassOff(), 0);
  for (int n : {0, 3, 5}) {
    EXPECT_FALSE(g_bLpOffShown[n]) << n;
    EXPECT_EQ(Out(n).GetLowPass()->GetSlope(), 0) << n;
    EXPECT_EQ(Out(n).GetLowPass()->GetCharacteristic(), 0) << n;
  }
}

// The page's edit waits while the worker holds the lock, so it lands after the worker's 5000 Hz
// and every member ends at 315.
TEST_F(GroupFixture, AWorkerHoldingTheLockSeesTheGroupEditWholeOrNotAtAll) {
  // The worker stores a member's band while the page's edit waits for the lock: the edit then
  // lands on top of it, as it would for a group edit made under the lock.
  lumora::test::ReadWhileWorkerWrites([&] { Band(3, 4).SetFreq(5000, true); },
                                      [&] { m_edits.SetBandFrequency(0, 4, 315); });
  for (int n : {0, 3, 5}) EXPECT_EQ(Band(n, 4).GetFreq(), 315) << n;
}

}  // namespace
