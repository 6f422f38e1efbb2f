/*
 * Resolve on g_SpeakerGroups is checked here: it reads the eight output roles from g_byRoleState
 * slots 26 to 33 and fills m_nValue with per-position flags, codes, roles and output indices,
 * leaving -1 where nothing applies. The local Resolve helper writes the roles and then resolves,
 * optionally with a window. At reads back one entry by the class's index constants. SetPairFlag is
 * tested on its own, because it maps a member count to a flag.
 */
#include "model/SpeakerGroups.h"

#include <gtest/gtest.h>

#include <vector>

#include "model/SpeakerRoles.h"

namespace {

// Roles go into slots 26 onward, in order, one per output.
void Resolve(std::initializer_list<int> roles, ResolveWindow* wnd = nullptr) {
  int k = 0;
  for (int r : roles) g_byRoleState[26 + k++] = static_cast<std::uint8_t>(r);
  g_SpeakerGroups.Resolve(wnd);
}

int At(int i) { return g_SpeakerGroups.m_nValue[i]; }

}  // namespace

TEST(SpeakerGroups, FrontCodes) {
  using G = SpeakerGroups;
  // Codes seen for a two-output front group: tweeter and woofer give 2, tweeter and midrange give
  // 1, and midrange and woofer give 3. Three outputs give 4, and a single output leaves the flag
  // at -1.
  struct Case {
    const char* what;
    std::initializer_list<int> roles;
    int leftFlag, leftCode, rightFlag, rightCode;
  } cases[] = {
      {"tweeter and woofer", {1, 3, 0, 0, 0, 0, 0, 0}, 0, 2, -1, -1},
      {"tweeter and midrange", {2, 0, 1, 0, 0, 0, 0, 0}, 0, 1, -1, -1},
      {"midrange and woofer", {2, 3, 0, 0, 0, 0, 0, 0}, 0, 3, -1, -1},
      {"three outputs", {1, 2, 3, 0, 0, 0, 0, 0}, 0, 4, -1, -1},
      {"one output", {4, 0, 0, 0, 0, 0, 0, 0}, -1, -1, -1, -1},
      {"full range joins no group", {6, 12, 0, 0, 0, 0, 0, 0}, -1, -1, -1, -1},
      {"right side", {0, 0, 0, 0, 9, 7, 0, 0}, -1, -1, 0, 2},
      {"right mid-tweeter and mid-woofer", {10, 11, 0, 0, 0, 0, 0, 0}, -1, -1, 0, 3},
  };
  for (const Case& c : cases) {
    Resolve(c.roles);
    EXPECT_EQ(At(G::kFrontLeftFlag), c.leftFlag) << c.what;
    EXPECT_EQ(At(G::kFrontLeftCode), c.leftCode) << c.what;
    EXPECT_EQ(At(G::kFrontRightFlag), c.rightFlag) << c.what;
    EXPECT_EQ(At(G::kFrontRightCode), c.rightCode) << c.what;
  }
}

TEST(SpeakerGroups, OtherPositions) {
  using G = SpeakerGroups;
  Resolve({13, 14, 16, 19, 22, 23, 24, 21});
  EXPECT_EQ(At(G::kRearLeftFlag), 0);
  EXPECT_EQ(At(G::kRearLeftOutputs + 0), 0);
  EXPECT_EQ(At(G::kRearLeftOutputs + 1), 1);
  EXPECT_EQ(At(G::kRearRightFlag), -1);
  EXPECT_EQ(At(G::kRearRightOutputs + 2), 2);
  EXPECT_EQ(At(G::kCentreFlag), -1);
  EXPECT_EQ(At(G::kCentreOutputs + 3), 3);
  EXPECT_EQ(At(G::kCentreOutputs + 7), -1);  // centre full range joins no group
  EXPECT_EQ(At(G::kSubFlag), 0);
  EXPECT_EQ(At(G::kSubOutputs + 6), -1);  // mono subwoofer joins no group
}

// Five front-left roles, as a device or a file may send: three recorded, the count goes on, and
// nothing after the roles area is touched.
TEST(SpeakerGroups, FiveFrontLeftRolesStayInTheirArea) {
  using G = SpeakerGroups;
  // Only the first three roles are recorded, but all five output indices are. The role 200 on
  // output 8 adds nothing, and every other entry has to stay at -1.
  Resolve({1, 2, 3, 4, 5, 22, 23, 200});
  std::vector<int> want(G::kSize, -1);
  want[G::kFrontLeftRoles + 0] = 1;
  want[G::kFrontLeftRoles + 1] = 2;
  want[G::kFrontLeftRoles + 2] = 3;
  for (int k = 0; k < 5; ++k) want[G::kFrontLeftOutputs + k] = k;
  want[G::kSubFlag] = 0;
  want[G::kSubOutputs + 5] = 5;
  want[G::kSubOutputs + 6] = 6;
  EXPECT_EQ(std::vector<int>(g_SpeakerGroups.m_nValue, g_SpeakerGroups.m_nValue + G::kSize), want);
}

TEST(SpeakerGroups, PairFlagAndWindow) {
  struct Case {
    int count, before, after;
  } cases[] = {{0, 5, -1}, {1, 5, -1}, {2, 5, 0}, {3, 5, 0}, {4, 5, 5}, {8, -1, -1}};
  for (const Case& c : cases) {
    int flag = c.before;
    SpeakerGroups::SetPairFlag(c.count, &flag);
    EXPECT_EQ(flag, c.after) << c.count;
  }
  struct Window : ResolveWindow {
    int hidden = 0;
    void Hide() override { ++hidden; }
  } wnd;
  // With no output holding a role, Resolve calls Hide on the window once.
  Resolve({0, 0, 0, 0, 0, 0, 0, 0}, &wnd);
  EXPECT_EQ(wnd.hidden, 1);
}
