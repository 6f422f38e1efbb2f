#include "model/SpeakerRoles.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <random>
#include <vector>

#include "model/InitData.h"
#include "model/OutputLinks.h"

namespace {

using States = std::array<int, 25>;  // none and roles 1..24

States Current() {
  States s{};
  for (int r = 0; r <= 24; ++r) s[r] = g_byRoleState[r];
  return s;
}

void SetRoles(std::initializer_list<int> roles) {
  int k = 0;
  for (int r : roles) g_byRoleState[26 + k++] = static_cast<std::uint8_t>(r);
}

// Reset, outputs' roles, recalculation: what the program does after reading the roles.
void Recalc(std::initializer_list<int> roles) {
  ResetRoleStates();
  SetRoles(roles);
  RecalcRoleStates();
}

}  // namespace

// From an empty table, the states each role leaves behind, read off the rule tables by hand.
TEST(SpeakerRoles, TakeFromEmptyTable) {
  struct Case {
    int role;
    States want;
  } cases[] = {
      //     0  1  2  3  4  5  6  7  8  9 10 11 12 13 14 15 16 17 18 19 20 21 22 23 24
      {0, {2, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3}},
      {1, {3, 2, 3, 3, 1, 3, 1, 3, 3, 3, 1, 3, 1, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3}},
      {2, {3, 3, 2, 3, 1, 1, 1, 3, 3, 3, 1, 1, 1, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3}},
      {3, {3, 3, 3, 2, 3, 1, 1, 3, 3, 3, 3, 1, 1, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3}},
      {4, {3, 1, 1, 3, 2, 1, 1, 1, 1, 3, 3, 1, 1, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3}},
      {5, {3, 3, 1, 1, 1, 2, 1, 3, 1, 1, 1, 3, 1, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3}},
      {6, {3, 1, 1, 1, 1, 1, 2, 1, 1, 1, 1, 1, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3}},
      {7, {3, 3, 3, 3, 1, 3, 1, 2, 3, 3, 1, 3, 1, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3}},
      {12, {3, 1, 1, 1, 1, 1, 3, 1, 1, 1, 1, 1, 2, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3}},
      {13, {3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 2, 3, 1, 3, 3, 1, 3, 3, 3, 3, 3, 3}},
      {14, {3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 2, 1, 3, 3, 1, 3, 3, 3, 3, 3, 3}},
      {15, {3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 1, 1, 2, 1, 1, 3, 3, 3, 3, 3, 3, 3}},
      {17, {3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 1, 3, 2, 1, 3, 3, 3, 3, 3, 3}},
      {19, {3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 2, 3, 1, 3, 3, 3}},
      {21, {3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 1, 1, 2, 3, 3, 3}},
      {23, {3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 2, 1}},
  };
  for (const Case& c : cases) {
    ResetRoleStates();
    EXPECT_TRUE(TakeRole(c.role, 0));
    EXPECT_EQ(Current(), c.want) << "role " << c.role;
  }
}

TEST(SpeakerRoles, TakeThenReleaseLeavesTheTableEmpty) {
  for (int r = 1; r <= 24; ++r) {
    ResetRoleStates();
    TakeRole(r, 0);
    ReleaseRole(r, 0);
    States empty;
    empty.fill(3);
    empty[0] = 3;
    EXPECT_EQ(Current(), empty) << "role " << r;
  }
}

TEST(SpeakerRoles, ReleaseCases) {
  struct Case {
    const char* what;
    std::vector<int> roles;  // outputs 1..8 before the release
    int release;             // the role given up by the output holding it
    int output;
    std::vector<std::pair<int, int>> want;  // role, state
  } cases[] = {
      {"full range with its twin still taken",
       {6, 12, 0, 0, 0, 0, 0, 0},
       6,
       0,
       {{6, 3}, {1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}, {12, 2}}},
      {"woofer beside a tweeter",
       {1, 3, 0, 0, 0, 0, 0, 0},
       3,
       1,
       {{1, 2}, {2, 3}, {3, 3}, {4, 1}, {5, 3}, {6, 1}, {7, 3}, {10, 1}, {11, 3}, {12, 1}}},
      {"rear full with its twin taken",
       {15, 18, 0, 0, 0, 0, 0, 0},
       15,
       0,
       {{13, 1}, {14, 1}, {15, 3}, {16, 1}, {17, 1}, {18, 2}}},
      {"centre tweeter beside the woofer",
       {19, 20, 0, 0, 0, 0, 0, 0},
       19,
       0,
       {{19, 3}, {20, 2}, {21, 1}}},
      {"none, another output has none", {0, 5, 0, 0, 0, 0, 0, 0}, 0, 0, {{0, 2}}},
      {"none, the last one", {0, 1, 2, 13, 14, 19, 20, 22}, 0, 0, {{0, 3}}},
  };
  for (const Case& c : cases) {
    ResetRoleStates();
    for (int k = 0; k < 8; ++k) g_byRoleState[26 + k] = static_cast<std::uint8_t>(c.roles[k]);
    RecalcRoleStates();
    ReleaseRole(c.release, c.output);
    for (auto [role, state] : c.want)
      EXPECT_EQ(g_byRoleState[role], state) << c.what << ", role " << role;
  }
}

TEST(SpeakerRoles, DefaultRolesRecalculated) {
  Recalc({6, 12, 15, 18, 22, 23, 0, 0});
  const States want = {2, 1, 1, 1, 1, 1, 2, 1, 1, 1, 1, 1, 2, 1, 1, 2, 1, 1, 2, 3, 3, 3, 2, 2, 1};
  EXPECT_EQ(Current(), want);
}

TEST(SpeakerRoles, RolesOutsideTheTableAreRefused) {
  Recalc({1, 0, 0, 0, 0, 0, 0, 0});
  const std::array<std::uint8_t, 34> before = std::to_array(g_byRoleState);
  for (int bad : {-1, 25, 26, 27, 255, 100000}) {
    EXPECT_FALSE(TakeRole(bad, 0)) << bad;
    EXPECT_FALSE(ReleaseRole(bad, 0)) << bad;
  }
  EXPECT_EQ(std::to_array(g_byRoleState), before);
  // A role byte above 24 from a device or a file is skipped, the others still apply.
  Recalc({200, 7, 0, 0, 0, 0, 0, 0});
  EXPECT_EQ(g_byRoleState[7], 2);
  EXPECT_EQ(g_byRoleState[0], 2);
  EXPECT_EQ(g_byRoleState[25], 3);
}

TEST(SpeakerRoles, RemoveDuplicateRoles) {
  SetRoles({3, 3, 9, 9, 0, 0, 0, 0});
  EXPECT_TRUE(RemoveDuplicateRoles());
  const std::uint8_t want[8] = {3, 0, 9, 0, 0, 0, 0, 0};
  EXPECT_EQ(std::memcmp(g_byRoleState + 26, want, 8), 0);
  EXPECT_FALSE(RemoveDuplicateRoles());
  EXPECT_TRUE(AnyOutputHasRole());
  SetRoles({0, 0, 0, 0, 0, 0, 0, 0});
  EXPECT_FALSE(AnyOutputHasRole());
}

TEST(SpeakerRoles, LinkPairs) {
  struct Case {
    std::initializer_list<int> roles;
    std::vector<std::array<int, 2>> pairs, ordered;
  } cases[] = {
      {{7, 1, 0, 0, 0, 0, 0, 0}, {{0, 1}}, {{1, 0}}},
      {{1, 7, 13, 16, 22, 23, 24, 19}, {{0, 1}, {2, 3}, {4, 5}}, {{0, 1}, {2, 3}, {4, 5}}},
      {{25, 26, 0, 0, 0, 0, 0, 0}, {}, {{0, 1}}},
      {{18, 0, 15, 0, 0, 0, 0, 0}, {{0, 2}}, {{2, 0}}},
      // Five pairs possible: the fifth is dropped.
      {{1, 7, 2, 8, 3, 9, 13, 16},
       {{0, 1}, {2, 3}, {4, 5}, {6, 7}},
       {{0, 1}, {2, 3}, {4, 5}, {6, 7}}},
      {{1, 2, 3, 0, 0, 0, 0, 0}, {}, {}},
  };
  auto valid = [](const OutPair* p) {
    std::vector<std::array<int, 2>> v;
    for (int n = 0; n < 4; ++n)
      if (p[n].bValid) v.push_back({p[n].nFirst, p[n].nSecond});
    return v;
  };
  for (const Case& c : cases) {
    SetRoles(c.roles);
    EXPECT_EQ(BuildLinkPairs(), !c.pairs.empty());
    EXPECT_EQ(valid(g_RolePairs), c.pairs);
    EXPECT_EQ(BuildOrderedLinkPairs(), !c.ordered.empty());
    EXPECT_EQ(valid(g_LinkPairs), c.ordered);
  }
}

TEST(SpeakerRoles, LinkedOutputs) {
  for (int k = 0; k < 8; ++k) g_nLinkGroup[k] = k;
  EXPECT_FALSE(IsOutputLinked(3));
  g_nLinkGroup[6] = 3;
  EXPECT_TRUE(IsOutputLinked(3));
  EXPECT_TRUE(IsOutputLinked(6));
  EXPECT_FALSE(IsOutputLinked(0));
  EXPECT_FALSE(IsOutputLinked(-1));
  EXPECT_FALSE(IsOutputLinked(8));
}

// A left mid-woofer beside a right woofer leaves the left tweeter free. Taking it must not strip
// the held mid-woofer of its taken state, or the page would offer that role a second time.
TEST(SpeakerRoles, HeldRoleStaysTakenWhenSidesDiffer) {
  Recalc({5, 9, 0, 0, 0, 0, 0, 0});
  ASSERT_EQ(g_byRoleState[1], kRoleFree);
  ReleaseRole(0, 2);
  g_byRoleState[26 + 2] = 1;
  TakeRole(1, 2);
  EXPECT_EQ(g_byRoleState[5], kRoleTaken);
  EXPECT_EQ(g_byRoleState[9], kRoleTaken);
  EXPECT_EQ(g_byRoleState[1], kRoleTaken);
}

// The output page offers only free roles (and none) and changes a role by release, write, take.
// Whatever the order, no two outputs share a role, every held role is taken, nothing else is,
// and "none" is taken exactly while an output has it. From the defaults and from an empty map.
TEST(SpeakerRoles, RandomRoleChangesKeepTheTableConsistent) {
  for (unsigned seed = 1; seed <= 8; ++seed) {
    if (seed % 2)
      InitData();
    else
      Recalc({0, 0, 0, 0, 0, 0, 0, 0});
    std::mt19937 rng(seed);
    for (int step = 0; step < 3000; ++step) {
      const int k = static_cast<int>(rng() % 8);
      std::vector<int> offered = {0};
      for (int r = 1; r <= 24; ++r)
        if (g_byRoleState[r] == kRoleFree) offered.push_back(r);
      const int role = offered[rng() % offered.size()];
      ReleaseRole(g_byRoleState[26 + k], k);
      g_byRoleState[26 + k] = static_cast<std::uint8_t>(role);
      TakeRole(role, k);

      bool held[25] = {};
      for (int o = 0; o < 8; ++o) {
        const int r = g_byRoleState[26 + o];
        ASSERT_LE(r, 24);
        ASSERT_FALSE(r != 0 && held[r])
            << "seed " << seed << " step " << step << ": role " << r << " held twice";
        held[r] = true;
      }
      for (int r = 0; r <= 24; ++r)
        ASSERT_EQ(g_byRoleState[r] == kRoleTaken, held[r])
            << "seed " << seed << " step " << step << ": role " << r << " state "
            << int(g_byRoleState[r]);
    }
  }
}
