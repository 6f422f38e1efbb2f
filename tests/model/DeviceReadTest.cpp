// A device read of the current preset taken over by the model: the lock undone, the EQ mode
// checked, the parameter set loaded, and what changed said in order.
#include <gtest/gtest.h>

#include <cstring>

#include "model/DeviceImage.h"
#include "model/DeviceRead.h"
#include "model/Globals.h"
#include "model/InitData.h"
#include "model/KTVData.h"
#include "model/OutData.h"
#include "model/OutputLinks.h"
#include "model/PresetLock.h"

using namespace lumora::model;
using lumora::ModelEvent;
using lumora::ModelNotice;

namespace {

constexpr std::size_t kOut3Polarity =
    PresetImage::kOutOffset + 2 * OutBlock::kSize + OutBlock::kPolarity;

TEST(DeviceRead, TheModelTakesTheReadOverAndSaysWhatChanged) {
  const struct {
    const char* name;
    bool locked;
    std::uint8_t modeByte;
    std::uint8_t mode;  // taken over
  } cases[] = {{"locked, 10 bands", true, 1, 1},
               {"open, 31 bands", false, 0, 0},
               {"open, stray mode byte", false, 7, 0}};
  for (const auto& c : cases) {
    InitData();
    CKTV_Data data;
    g_bDataLocked = false;
    g_strLockPassword.clear();
    // The preset as the program holds it once the read is taken over.
    PresetImage plain = g_CurPreset;
    plain.data()[kOut3Polarity] = 1;
    plain.data()[kLockMarkerOffset] = c.locked ? kLockMarker : kUnlockedMarker;
    plain.data()[kLockEqModeOffset] = c.modeByte;
    if (c.locked) WriteLockPassword(plain, "Pa55wd");
    // As the device sends it: a locked preset's outputs masked, the marker in plain.
    g_CurPreset = plain;
    if (c.locked) {
      XorOutputBlocks(g_CurPreset);
      g_CurPreset.data()[kLockMarkerOffset] = kLockMarker;
    }

    const std::vector<ModelNotice> notices = TakeDeviceRead(data, 3);

    plain.data()[kLockEqModeOffset] = c.mode;
    EXPECT_TRUE(std::memcmp(g_CurPreset.data(), plain.data(), PresetImage::kSize) == 0) << c.name;
    EXPECT_EQ(g_bDataLocked, c.locked) << c.name;
    EXPECT_EQ(g_strLockPassword, c.locked ? "Pa55wd" : "") << c.name;
    EXPECT_EQ(g_DevSys.system_data[DeviceSystemBlock::kEqBandMode], c.mode) << c.name;
    EXPECT_EQ(data.GetOutput(2)->GetPolarity(), 1) << c.name << ": the parameter set took it";
    EXPECT_EQ(notices, (std::vector<ModelNotice>{{ModelEvent::kLockChanged, -1, c.locked ? 1 : 0},
                                                 {ModelEvent::kEqMode, -1, c.mode},
                                                 {ModelEvent::kImageLoaded, 3, 0}}))
        << c.name;
    EXPECT_FALSE(g_csSend.HeldByThisThread());
  }
}

TEST(DeviceRead, TheReadUndoesTheLinkGroupsAndTheLeftRightLink) {
  InitData();
  CKTV_Data data;
  g_nLinkGroup[1] = g_nLinkGroup[0];
  g_nLinkGroup[5] = g_nLinkGroup[4];
  SetLeftRightLinkOn(true);

  TakeDeviceRead(data, 0);

  for (int n = 0; n < 8; ++n) EXPECT_FALSE(IsOutputLinked(n)) << "output " << n;
  EXPECT_FALSE(LeftRightLinkOn());
}

}  // namespace
