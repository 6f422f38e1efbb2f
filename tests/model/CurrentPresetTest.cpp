// The current preset's edits that the view asks of the model: each leaves the image, the system
// block and the lock flags as one consistent change.
#include <gtest/gtest.h>

#include <cstring>
#include <set>

#include "model/CurrentPreset.h"
#include "model/DeviceImage.h"
#include "model/Globals.h"
#include "model/InitData.h"
#include "model/KTVData.h"
#include "model/OutData.h"
#include "model/PresetLock.h"
#include "model/SpeakerRoles.h"

namespace {

using namespace lumora::model;

class CurrentPresetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_DevSys = {};
    g_CurPreset = {};
    g_bDataLocked = false;
    g_bUnlocked = false;
    g_strLockPassword.clear();
  }
};

TEST_F(CurrentPresetTest, AdoptingALoadedPresetTakesItsEqModeAndLeavesThePasswordToTheReader) {
  struct Case {
    std::uint8_t byModeInFile;
    bool bTenBands;
  } const cases[] = {{0, false}, {1, true}, {7, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.byModeInFile));
    WriteLockPassword(g_CurPreset, "4711");
    g_CurPreset.data()[kLockEqModeOffset] = c.byModeInFile;
    // The file reader took the lock and its password in the step that loaded the preset.
    TakeLoadedLock(g_CurPreset);
    ASSERT_TRUE(g_bDataLocked);
    // Taken once: what the program holds from then on is not read again from the image.
    WriteLockPassword(g_CurPreset, "9999");
    EXPECT_EQ(AdoptLoadedEqMode(), c.bTenBands);
    EXPECT_EQ(g_strLockPassword, "4711");
    EXPECT_EQ(g_DevSys.system_data[DeviceSystemBlock::kEqBandMode], c.bTenBands ? 1 : 0);
    // An out-of-range byte is mended in the image too, so a save does not carry it on.
    EXPECT_EQ(g_CurPreset.data()[kLockEqModeOffset], c.bTenBands ? 1 : 0);
  }
}

TEST_F(CurrentPresetTest, AnUnlockedPresetKeepsTheSessionPassword) {
  g_strLockPassword = "kept";
  WriteLockPassword(g_CurPreset, "other");
  AdoptLoadedEqMode();
  EXPECT_EQ(g_strLockPassword, "kept");
}

TEST_F(CurrentPresetTest, ResetClearsTheLockAndTakesTheModesDefaults) {
  for (const bool bTenBands : {false, true}) {
    SCOPED_TRACE(bTenBands);
    g_DevSys.system_data[DeviceSystemBlock::kEqBandMode] = bTenBands ? 1 : 0;
    g_bDataLocked = true;
    g_bUnlocked = true;
    std::memset(g_CurPreset.data() + PresetImage::kOutOffset, 0xA5,
                PresetImage::kSize - PresetImage::kOutOffset);
    ResetOutputsToDefaults(nullptr);
    EXPECT_FALSE(g_bDataLocked);
    EXPECT_FALSE(g_bUnlocked);
    const auto& first = bTenBands ? g_DefOutBlock10[0] : g_DefOutBlock31[0];
    EXPECT_EQ(std::memcmp(&g_CurPreset.out[0], &first, sizeof(first)), 0);
    EXPECT_EQ(std::memcmp(&g_CurPreset.out[7], &g_DefOutBlock31[7], sizeof(first)), 0);
  }
}

// The defaults hold one role map: the outputs' blocks and objects, the role table and the system
// block's roles all give each output the default role, and no role twice, whatever map stood.
TEST_F(CurrentPresetTest, TheDefaultsLeaveOneRoleMap) {
  InitData();
  CKTV_Data data;
  const std::uint8_t before[kOutputs] = {1, 7, 13, 16, 22, 23, 3, 9};
  for (int n = 0; n < kOutputs; ++n) {
    g_byRoleState[kRoleOfOutput + n] = before[n];
    g_DevSys.system_spk_type[static_cast<std::size_t>(n)] = before[n];
    data.GetOutput(n)->SetSpeakerTypeKeepCrossover(before[n]);
  }
  for (const bool bTenBands : {false, true}) {
    SCOPED_TRACE(bTenBands);
    g_DevSys.system_data[DeviceSystemBlock::kEqBandMode] = bTenBands ? 1 : 0;
    ResetOutputsToDefaults(&data);
    std::set<int> taken;
    for (int n = 0; n < kOutputs; ++n) {
      SCOPED_TRACE(n);
      const int nRole = kDefaultRoles[n];
      EXPECT_EQ(g_CurPreset.out[static_cast<std::size_t>(n)][OutBlock::kSpkType], nRole);
      EXPECT_EQ(data.GetOutput(n)->GetSpeakerType(), nRole);
      EXPECT_EQ(OutputRole(n), nRole);
      EXPECT_EQ(g_DevSys.system_spk_type[static_cast<std::size_t>(n)], nRole);
      if (nRole != kRoleNone) {
        EXPECT_TRUE(taken.insert(nRole).second) << "role " << nRole;
      }
    }
    // The table's states follow: each role held is taken.
    for (int nRole : taken) EXPECT_EQ(g_byRoleState[nRole], kRoleTaken) << nRole;
  }
}

TEST_F(CurrentPresetTest, LockAndUnlockSetBothFlags) {
  LockCurrentPreset("123");
  EXPECT_TRUE(g_bDataLocked);
  EXPECT_FALSE(g_bUnlocked);
  EXPECT_EQ(g_strLockPassword, "123");
  UnlockCurrentPreset();
  EXPECT_FALSE(g_bDataLocked);
  EXPECT_TRUE(g_bUnlocked);
}

TEST_F(CurrentPresetTest, ANameWrittenReadsBackAndIsMarkedChanged) {
  g_bPresetNameDirty = false;
  WritePresetName("Road trip", "Road trip");
  EXPECT_EQ(ReadPresetName(), "Road trip");
  EXPECT_EQ(g_strEmpty, "Road trip");
  EXPECT_TRUE(g_bPresetNameDirty);
}

TEST_F(CurrentPresetTest, RecallingASlotShowsItsNameAndModeAndABlankModeIs31Bands) {
  struct Case {
    std::uint8_t bySlotMode;
    std::uint8_t byTaken;
  } const cases[] = {{' ', 0}, {1, 1}, {0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.bySlotMode));
    std::memcpy(g_StoredPreset[2].data(), "Slot three      ", PresetImage::kNameSize);
    g_StoredPreset[2].data()[kLockEqModeOffset] = c.bySlotMode;
    TakeStoredPresetHeader(3);
    EXPECT_EQ(ReadPresetName(), "Slot three");
    EXPECT_EQ(g_CurPreset.data()[kLockEqModeOffset], c.byTaken);
    EXPECT_EQ(g_DevSys.system_data[DeviceSystemBlock::kEqBandMode], c.byTaken);
  }
}

TEST_F(CurrentPresetTest, ClearingASlotNameSaysWhetherTheDevicePlaysIt) {
  for (int nPlaying : {2, 4}) {
    std::memcpy(g_StoredPreset[3].data(), "Four", 4);
    g_DevSys.cur_password_data[0] = static_cast<std::uint8_t>(nPlaying);
    EXPECT_EQ(ClearStoredPresetName(4), nPlaying == 4);
    EXPECT_EQ(ReadStoredPresetName(4), "");
  }
}

}  // namespace
