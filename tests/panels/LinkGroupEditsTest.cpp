// The link-group rule every output editor uses: the group's other outputs in order, the same
// value for EQ edits and the same clipped change for level and delay.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

#include "model/KTVData.h"
#include "model/OutData.h"
#include "model/OutputLinks.h"
#include "panels/output/LinkGroupEdits.h"

using namespace lumora::panels;

namespace {

struct GroupCase {
  std::array<int, 8> groups;
  int nOutput;
  std::vector<int> linked;
};

TEST(LinkGroupEdits, OtherMembersInOrder) {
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
  }
  for (int i = 0; i < 8; ++i) g_nLinkGroup[i] = i;
}

TEST(LinkGroupEdits, SameClippedChange) {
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

TEST(LinkGroupEdits, LevelAndDelayReachOnlyTheGroup) {
  CKTV_Data data;
  for (int i = 0; i < 8; ++i) g_nLinkGroup[i] = i;
  g_nLinkGroup[3] = g_nLinkGroup[5] = 0;
  for (int i = 0; i < 8; ++i) {
    data.GetOutput(i)->SetLevel(static_cast<short>(590 - i));
    data.GetOutput(i)->SetDelay(static_cast<short>(10 * i));
  }
  // Output 1 (index 0) goes from 590 to 580 and from delay 0 to 40.
  PassLevelChange(data, 0, 590, 580);
  PassDelayChange(data, 0, 0, 40);
  EXPECT_EQ(data.GetOutput(3)->GetLevel(), 577);
  EXPECT_EQ(data.GetOutput(5)->GetLevel(), 575);
  EXPECT_EQ(data.GetOutput(4)->GetLevel(), 586);
  EXPECT_EQ(data.GetOutput(0)->GetLevel(), 590);  // the edited output is the caller's
  EXPECT_EQ(data.GetOutput(3)->GetDelay(), 70);
  EXPECT_EQ(data.GetOutput(5)->GetDelay(), 90);
  EXPECT_EQ(data.GetOutput(4)->GetDelay(), 40);
  for (int i = 0; i < 8; ++i) g_nLinkGroup[i] = i;
}

}  // namespace
