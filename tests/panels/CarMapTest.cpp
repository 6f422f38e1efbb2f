// The car map both pages share: where each role sits, which group links its delay, which output
// owns a shared delay field, where the centre buttons stand and how a linked step moves a delay.
#include "panels/CarMap.h"

#include <gtest/gtest.h>

#include "model/Conversions.h"
#include "model/Globals.h"
#include "model/KTVData.h"
#include "model/OutData.h"
#include "model/SpeakerGroups.h"
#include "model/SpeakerRoles.h"

using namespace lumora::panels;

namespace {

// Writes output k's role to role state byte 26 + k, then resolves the speaker groups from those
// bytes.
void Resolve(const std::array<int, 8>& roles) {
  for (int k = 0; k < 8; ++k) g_byRoleState[26 + k] = static_cast<std::uint8_t>(roles[k]);
  g_SpeakerGroups.Resolve(nullptr);
}

// Roles 0, 27 and -1 sit nowhere; 25 has a map button but no delay field or level button; 26
// shares every place with 24, and roles 2, 4 and 6 share delay field 1.
TEST(CarMap, RolesSitOnTheirButtonsAndFields) {
  struct Case {
    int nRole, nMapButton, nField, nLevelButton;
  } cases[] = {
      {0, -1, -1, -1},     {1, 4605, 0, 6040},   {2, 4604, 1, 6041},   {4, 4606, 1, 6043},
      {6, 4608, 1, 6045},  {7, 4611, 3, 6046},   {12, 4614, 4, 6051},  {13, 4616, 8, 6055},
      {15, 4619, 9, 6057}, {18, 4620, 11, 6060}, {19, 4601, 6, 6052},  {20, 4600, 7, 6053},
      {21, 4602, 7, 6054}, {22, 4621, 12, 6061}, {23, 4622, 13, 6062}, {24, 4623, 14, 6063},
      {25, 4624, -1, -1},  {26, 4623, 14, 6063}, {27, -1, -1, -1},     {-1, -1, -1, -1},
  };
  for (const Case& c : cases) {
    const RolePlace p = PlaceOfRole(c.nRole);
    EXPECT_EQ(p.nMapButton, c.nMapButton) << "role " << c.nRole;
    EXPECT_EQ(p.nDelayField, c.nField) << "role " << c.nRole;
    EXPECT_EQ(p.nLevelButton, c.nLevelButton) << "role " << c.nRole;
  }
  // The reverse lookup gives 24 for button 4623 though role 26 sits there too, and -1 for a button
  // no role uses.
  EXPECT_EQ(RoleOfMapButton(4623), 24);
  EXPECT_EQ(RoleOfMapButton(4624), 25);
  EXPECT_EQ(RoleOfMapButton(4700), -1);
}

// When two outputs share a field the later one owns it: roles 2 and 6 at outputs 0 and 3 give
// field 1 to output 3, and in the reverse order to output 1.
TEST(CarMap, LaterOutputTakesASharedDelayFieldOver) {
  struct Case {
    const char* what;
    std::array<int, 8> roles;
    int nField, nOwner;
  } cases[] = {
      {"midrange then full range share field 1", {2, 0, 0, 6, 0, 0, 0, 0}, 1, 3},
      {"full range then midrange", {6, 2, 0, 0, 0, 0, 0, 0}, 1, 1},
      {"mono and rear subwoofer share field 14", {0, 0, 0, 0, 0, 24, 26, 0}, 14, 6},
      {"front subwoofer has no field", {25, 0, 0, 0, 0, 0, 0, 0}, 14, -1},
      {"no roles", {0, 0, 0, 0, 0, 0, 0, 0}, 0, -1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(DelayFieldOwners(c.roles)[static_cast<std::size_t>(c.nField)], c.nOwner) << c.what;
}

TEST(CarMap, RolesJoinTheirDelayGroups) {
  struct Case {
    int nRole;
    CarGroup group;
  } cases[] = {
      {1, CarGroup::kFrontLeft},  {5, CarGroup::kFrontLeft},   {6, CarGroup::kNone},
      {7, CarGroup::kFrontRight}, {11, CarGroup::kFrontRight}, {12, CarGroup::kNone},
      {13, CarGroup::kRearLeft},  {14, CarGroup::kRearLeft},   {15, CarGroup::kNone},
      {17, CarGroup::kRearRight}, {18, CarGroup::kNone},       {19, CarGroup::kCentre},
      {21, CarGroup::kNone},      {22, CarGroup::kSubs},       {24, CarGroup::kNone},
      {26, CarGroup::kNone},      {0, CarGroup::kNone},
  };
  for (const Case& c : cases) EXPECT_EQ(GroupOfRole(c.nRole), c.group) << "role " << c.nRole;
}

// The front group's code picks each side's link button; the right side uses 6804 in every case
// except the one without a tweeter.
TEST(CarMap, LinkButtonFollowsTheFrontGroupCode) {
  struct Case {
    std::array<int, 8> roles;
    int nLeftButton, nRightButton;
  } cases[] = {
      {{2, 0, 1, 0, 0, 0, 0, 0}, 6801, 6804},  // tweeter and midrange: code 1
      {{1, 3, 0, 0, 0, 0, 0, 0}, 6802, 6804},  // tweeter and woofer: code 2
      {{2, 3, 0, 0, 9, 8, 0, 0}, 6803, 6807},  // no tweeter: code 3
      {{1, 2, 3, 0, 7, 8, 9, 0}, 6800, 6804},  // three outputs: code 4
  };
  for (const Case& c : cases) {
    Resolve(c.roles);
    EXPECT_EQ(GroupLinkButton(g_SpeakerGroups, CarGroup::kFrontLeft), c.nLeftButton);
    EXPECT_EQ(GroupLinkButton(g_SpeakerGroups, CarGroup::kFrontRight), c.nRightButton);
  }
  // Each button from 6800 to 6811 belongs to a group, and 6812 to none.
  for (int nButton = 6800; nButton <= 6811; ++nButton)
    EXPECT_NE(GroupOfLinkButton(nButton), CarGroup::kNone) << nButton;
  EXPECT_EQ(GroupOfLinkButton(6812), CarGroup::kNone);
}

TEST(CarMap, LinkedStepMovesOnlyLinkedGroupPartners) {
  // Roles 1, 2 and 3 sit at outputs 0, 1 and 2; the second argument is the output being stepped,
  // and the result lists the other outputs of its group.
  Resolve({1, 2, 3, 6, 0, 0, 24, 0});
  // Resolve leaves the groups unlinked (flag 0): a step moves nobody else.
  EXPECT_TRUE(LinkedStepPartners(g_SpeakerGroups, 1, 0).empty());
  SetGroupFlag(g_SpeakerGroups, CarGroup::kFrontLeft, 1);
  // With the front-left flag set, stepping role 1 at output 0 moves outputs 1 and 2, and stepping
  // role 3 at output 2 moves outputs 0 and 1.
  EXPECT_EQ(LinkedStepPartners(g_SpeakerGroups, 1, 0), (std::vector<int>{1, 2}));
  EXPECT_EQ(LinkedStepPartners(g_SpeakerGroups, 3, 2), (std::vector<int>{0, 1}));
  // Full-range roles and the mono subwoofer never move others.
  EXPECT_TRUE(LinkedStepPartners(g_SpeakerGroups, 6, 3).empty());
  EXPECT_TRUE(LinkedStepPartners(g_SpeakerGroups, 24, 6).empty());
}

// Unit 1 steps by one and holds at 0 and 354; units 2 and 3 must match the centimetre and inch
// steppers and hold at the same ends in the cases tried.
TEST(CarMap, StepInUnitMovesByOneUnitAndClamps) {
  struct Case {
    int d, nDir, nUnit, nExpected;
  } cases[] = {
      {100, 1, 1, 101},
      {100, -1, 1, 99},
      {0, -1, 1, 0},
      {354, 1, 1, 354},
      {100, 1, 2, StepDelayCm(100, 1)},
      {100, -1, 2, StepDelayCm(100, -1)},
      {100, 1, 3, StepDelayInch(100, 1)},
      {354, 1, 2, 354},
      {0, -1, 3, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(StepDelayInUnit(c.d, c.nDir, c.nUnit), c.nExpected)
        << c.d << " " << c.nDir << " unit " << c.nUnit;
}

TEST(CarMap, CentreButtonsStandTogetherOnlyWhenBothShow) {
  EXPECT_EQ(CentreTweeterPlace(true), CentrePlace::kTogether);
  EXPECT_EQ(CentreTweeterPlace(false), CentrePlace::kAlone);
  EXPECT_EQ(CentreWooferPlace(true), CentrePlace::kTogether);
  EXPECT_EQ(CentreWooferPlace(false), CentrePlace::kAlone);
}

TEST(CarMap, FrontAndRearSubwoofersTakeTheSubwooferCrossover) {
  CKTV_Data data;
  // Each of the four subwoofer types, set on output 0 in turn, must give the same high-pass and
  // low-pass frequencies.
  for (int nType : {22, 24, 25, 26}) {
    CKTV_OutData* o = data.GetOutput(0);
    o->SetSpeakerType(static_cast<std::uint8_t>(nType));
    EXPECT_EQ(o->GetHighPass()->GetFreq(), 27) << nType;
    EXPECT_EQ(o->GetLowPass()->GetFreq(), 55) << nType;
  }
}

}  // namespace
