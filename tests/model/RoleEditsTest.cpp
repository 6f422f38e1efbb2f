// What a speaker role sets on its output: the input mix it starts from and its speaker type.
#include "model/RoleEdits.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

#include "model/DeviceImage.h"
#include "model/Globals.h"
#include "model/InitData.h"
#include "model/KTVData.h"
#include "model/OutData.h"
#include "model/SpeakerRoles.h"
#include "tests/support/WorkerWrite.h"

using namespace lumora::model;

namespace {

// A zero-based output index, so the fourth output; every mix test below uses it.
constexpr int kOut = 3;

// Points into g_CurPreset's output block at the mix offset, with no range check, so nOutput has to
// be 0 to 7.
std::uint8_t* MixBytes(int nOutput) {
  return g_CurPreset.out[static_cast<std::size_t>(nOutput)].data() + OutBlock::kHiMix;
}

// The mix as the output object holds it, in the image's order.
InputMix OutputMix(const CKTV_OutData& out) {
  // Builds the image order from the object's getters: entries 0 to 5 are high-level inputs, 6 and
  // 7 are Bluetooth left and right, and 8 to 13 are AUX 1 to 6.
  InputMix mix{};
  for (int i = 0; i < 6; ++i) {
    mix[static_cast<std::size_t>(i)] = out.GetHiLevelMix(i);
    mix[static_cast<std::size_t>(8 + i)] = out.GetAuxMix(i);
  }
  mix[6] = out.GetBluetoothMixL();
  mix[7] = out.GetBluetoothMixR();
  return mix;
}

InputMix ImageMix(int nOutput) {
  InputMix mix{};
  std::copy_n(MixBytes(nOutput), kMixBytes, mix.begin());
  return mix;
}

class RoleEdits : public ::testing::Test {
 protected:
  // The fixture's data member is built before SetUp runs, so InitData resets the shared globals
  // after that object exists.
  void SetUp() override { InitData(); }
  CKTV_Data data;
};

// Type 0 clears every mix byte. The centre types mix each side at 50, and type 24 takes both sides
// at 100.
TEST_F(RoleEdits, EachSpeakerTypeStartsFromTheMixOfItsSide) {
  //                 high-level 1..6         BT L, R   AUX 1..6
  const InputMix left{100, 0, 0, 0, 0, 0, 100, 0, 100, 0, 0, 0, 0, 0};
  const InputMix right{0, 100, 0, 0, 0, 0, 0, 100, 0, 100, 0, 0, 0, 0};
  const InputMix rearLeft{0, 0, 100, 0, 0, 0, 100, 0, 0, 0, 100, 0, 0, 0};
  const InputMix rearRight{0, 0, 0, 100, 0, 0, 0, 100, 0, 0, 0, 100, 0, 0};
  const InputMix centre{50, 50, 0, 0, 0, 0, 50, 50, 50, 50, 0, 0, 0, 0};
  const InputMix both{100, 100, 0, 0, 0, 0, 100, 100, 100, 100, 0, 0, 0, 0};
  const struct {
    int nType;
    InputMix mix;
  } cases[] = {{0, {}},         {1, left},      {6, left},      {7, right},
               {12, right},     {13, rearLeft}, {15, rearLeft}, {16, rearRight},
               {18, rearRight}, {19, centre},   {21, centre},   {22, left},
               {23, right},     {24, both},     {25, left},     {26, right}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.nType);
    // The value 77 matches no expected mix byte, so any byte that WriteMixDefaults leaves
    // unwritten makes both checks fail.
    std::fill_n(MixBytes(kOut), kMixBytes, std::uint8_t{77});
    EXPECT_TRUE(WriteMixDefaults(data, kOut, c.nType));
    EXPECT_EQ(ImageMix(kOut), c.mix);
    EXPECT_EQ(OutputMix(*data.GetOutput(kOut)), c.mix);
  }
}

TEST_F(RoleEdits, AnUnknownTypeLeavesTheImageAndTheOutputTakesWhatItHolds) {
  for (const int nType : {-1, 27, 255}) {
    SCOPED_TRACE(nType);
    // Every byte differs, counting from 1 or from 20, so the output taking a byte from the wrong
    // slot shows in the comparison.
    std::iota(MixBytes(kOut), MixBytes(kOut) + kMixBytes,
              static_cast<std::uint8_t>(nType == 27 ? 1 : 20));
    const InputMix held = ImageMix(kOut);
    const PresetImage before = g_CurPreset;
    EXPECT_TRUE(WriteMixDefaults(data, kOut, nType));
    EXPECT_TRUE(std::equal(before.data(), before.data() + PresetImage::kSize, g_CurPreset.data()));
    EXPECT_EQ(OutputMix(*data.GetOutput(kOut)), held);
  }
}

// Output 1's role is set to sub, so the check shows that out-of-range outputs are refused even
// when a valid role exists: the image stays byte for byte as before.
TEST_F(RoleEdits, AnOutputOutsideTheEightChangesNothing) {
  g_byRoleState[kRoleOfOutput + 0] = kRoleSub;
  const PresetImage before = g_CurPreset;
  for (const int nOutput : {-1, 8}) {
    EXPECT_FALSE(WriteMixDefaults(data, nOutput, kRoleSub));
    EXPECT_EQ(ApplyOutputRole(data, nOutput), nullptr);
  }
  EXPECT_TRUE(std::equal(before.data(), before.data() + PresetImage::kSize, g_CurPreset.data()));
}

TEST_F(RoleEdits, TheMixIsReadUnderTheSendLock) {
  // The reply parser writes the image under the lock: the output takes the whole write.
  std::fill_n(MixBytes(kOut), kMixBytes, std::uint8_t{0});
  lumora::test::ReadWhileWorkerWrites(
      [] { std::fill_n(MixBytes(kOut), kMixBytes, std::uint8_t{60}); },
      [this] { WriteMixDefaults(data, kOut, 27); });
  InputMix sixty;
  sixty.fill(60);
  EXPECT_EQ(OutputMix(*data.GetOutput(kOut)), sixty);
}

TEST_F(RoleEdits, AnOutputTakesTheRoleTheTableGivesIt) {
  // Each role is written into output 5's slot of the table, and ApplyOutputRole has to return that
  // same output object carrying it.
  for (const int nRole : {int{kRoleSub}, int{kRoleFrontLeftTweeter}, int{kRoleNone}}) {
    SCOPED_TRACE(nRole);
    g_byRoleState[kRoleOfOutput + 5] = static_cast<std::uint8_t>(nRole);
    CKTV_OutData* pOut = ApplyOutputRole(data, 5);
    ASSERT_EQ(pOut, data.GetOutput(5));
    EXPECT_EQ(pOut->GetSpeakerType(), nRole);
  }
}

using Roles = std::array<std::uint8_t, 8>;

void SetSystemRoles(const Roles& roles) {
  std::copy(roles.begin(), roles.end(), g_DevSys.system_spk_type.begin());
}
Roles SystemRoles() {
  Roles r{};
  std::copy_n(g_DevSys.system_spk_type.begin(), 8, r.begin());
  return r;
}
Roles TableRoles() {
  Roles r{};
  std::copy_n(g_byRoleState + kRoleOfOutput, 8, r.begin());
  return r;
}
Roles OutputTypes(const CKTV_Data& data) {
  Roles r{};
  for (int i = 0; i < 8; ++i) r[static_cast<std::size_t>(i)] = data.GetOutput(i)->GetSpeakerType();
  return r;
}

// In the second case, output 3 reads role 1 and output 5 reads role 7, which outputs 1 and 2
// already hold. The later copies become 0 and the correction reports true. The role table changes
// only once FollowSystemRoles runs.
TEST_F(RoleEdits, RolesReadTwiceStayWithTheFirstOutputAndAreCorrected) {
  const struct {
    Roles read;
    bool bCorrected;
    Roles roles;
  } cases[] = {
      {{1, 7, 22, 23, 0, 0, 0, 0}, false, {1, 7, 22, 23, 0, 0, 0, 0}},
      {{1, 7, 1, 23, 7, 0, 0, 0}, true, {1, 7, 0, 23, 0, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    SetSystemRoles(c.read);
    const Roles table = TableRoles();
    EXPECT_EQ(CorrectSystemRoles(), c.bCorrected);
    EXPECT_EQ(SystemRoles(), c.roles);
    EXPECT_EQ(TableRoles(), table) << "the worker leaves the role table to the GUI thread";
    FollowSystemRoles(data);
    EXPECT_EQ(TableRoles(), c.roles);
  }
}

TEST_F(RoleEdits, OutputsFollowTheSystemRolesAndKeepTheirCrossovers) {
  std::uint8_t before[8];
  // The eight-byte crossover record of output 2 is kept, so it can show that following new roles
  // leaves the crossover untouched.
  data.GetOutput(2)->GetCrossoverRecord(before);
  const Roles roles{6, 12, 22, 23, 13, 16, 19, 0};
  SetSystemRoles(roles);
  CorrectSystemRoles();
  g_bOutMapLocked = true;
  EXPECT_TRUE(FollowSystemRoles(data));
  // Following the roles clears the locked map flag. The final check expects a second call to
  // return false once the map is unlocked.
  EXPECT_FALSE(g_bOutMapLocked);
  EXPECT_EQ(OutputTypes(data), roles);
  EXPECT_EQ(g_byRoleState[kRoleSubLeft], kRoleTaken) << "the role states follow";
  std::uint8_t after[8];
  data.GetOutput(2)->GetCrossoverRecord(after);
  EXPECT_TRUE(std::equal(before, before + 8, after));
  EXPECT_FALSE(FollowSystemRoles(data)) << "unlocked already";
}

// The cases cover three situations. A locked map is unlocked and the call returns true. A locked
// map with keep stays locked and returns false. An unlocked map returns false.
TEST_F(RoleEdits, RolesOfAFileAreAdoptedAndTheMapUnlockedUnlessKept) {
  const struct {
    bool bLocked, bKeep, bUnlocked;
  } cases[] = {{true, false, true}, {true, true, false}, {false, false, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.bLocked << c.bKeep);
    // 30 is no role, so it becomes 0. The second 22 repeats the first, so only output 2 keeps it.
    SetSystemRoles({30, 22, 22, 1, 0, 0, 0, 0});  // unknown, then one role twice
    g_bOutMapLocked = c.bLocked;
    EXPECT_EQ(AdoptSystemRoles(data, c.bKeep), c.bUnlocked);
    EXPECT_EQ(g_bOutMapLocked, c.bLocked && c.bKeep);
    const Roles adopted{0, 22, 0, 1, 0, 0, 0, 0};
    EXPECT_EQ(SystemRoles(), adopted);
    EXPECT_EQ(TableRoles(), adopted);
    EXPECT_EQ(OutputTypes(data), adopted);
  }
}

}  // namespace
