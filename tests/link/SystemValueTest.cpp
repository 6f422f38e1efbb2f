// A single system setting goes down one road: its byte written under the send lock, then exactly
// the items that carry it queued, with the lock free again.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "model/DeviceImage.h"
#include "model/SystemItems.h"
#include "model/SystemValues.h"
#include "tests/support/RecordingSenders.h"

namespace {

using lumora::model::SystemValue;

struct Case {
  const char* name;
  SystemValue value;
  int nBefore;
  int nNew;
  bool bChanged;
  std::vector<std::string> sends;
};

TEST(SystemValueTest, WritesTheByteAndQueuesItsItems) {
  const Case cases[] = {
      {"source switch", SystemValue::kInputType, 1, 2, true, {"Send(2,0)", "Send(8,0)"}},
      {"same source re-announced",
       SystemValue::kInputType,
       2,
       2,
       false,
       {"Send(2,0)", "Send(8,0)"}},
      {"volume", SystemValue::kMasterLevel, 10, 35, true, {"Send(8,0)"}},
      {"same volume", SystemValue::kMasterLevel, 35, 35, false, {}},
      {"sound field", SystemValue::kSoundField, 0, 3, true, {"Send(64,0)"}},
      {"same sound field", SystemValue::kSoundField, 3, 3, false, {}},
      {"boot source", SystemValue::kBootSource, 1, 5, true, {"Send(8,0)"}},
      {"eq mode goes with the full send", SystemValue::kEqBandMode, 0, 1, true, {}},
      {"source master volume marks the source settings for the walk",
       SystemValue::kVolumeAux1,
       20,
       41,
       true,
       {"SourceSetDirty(1)"}},
      {"same source master volume", SystemValue::kVolumePhone, 30, 30, false, {}},
      {"master on is marked by the caller", SystemValue::kMasterOn, 0, 1, true, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    g_DevSys = {};
    lumora::model::WriteSystemValue(c.value, c.nBefore);
    lumora::test::RecordingSenders senders;
    EXPECT_EQ(senders.SetSystemValue(c.value, c.nNew), c.bChanged);
    EXPECT_EQ(lumora::model::ReadSystemValue(c.value), c.nNew);
    EXPECT_EQ(senders.m_senderCalls, c.sends);
    EXPECT_EQ(senders.m_nUnderLock, 0);
  }
}

TEST(SystemValueTest, EachValueHasItsOwnByte) {
  g_DevSys = {};
  lumora::test::RecordingSenders senders;
  senders.SetSystemValue(SystemValue::kInputType, 5);
  senders.SetSystemValue(SystemValue::kMasterLevel, 40);
  senders.SetSystemValue(SystemValue::kSoundField, 2);
  senders.SetSystemValue(SystemValue::kEqBandMode, 1);
  EXPECT_EQ(g_DevSys.pc_source_set[0], 5);
  EXPECT_EQ(g_DevSys.system_extra[0], 40);
  EXPECT_EQ(g_DevSys.sound_delay_field[DeviceSystemBlock::kSoundFieldButton], 2);
  EXPECT_EQ(g_DevSys.system_data[DeviceSystemBlock::kEqBandMode], 1);
  // Nothing else in the block moved.
  int nNonZero = 0;
  for (std::size_t i = 0; i < DeviceSystemBlock::kSize; ++i) nNonZero += g_DevSys.data()[i] != 0;
  EXPECT_EQ(nNonZero, 4);
}

// The master volume of source types 1, 2, 3 and 5 lies at byte 2 + type of the source settings;
// the other types keep none.
TEST(SystemValueTest, SourceVolumesAtTheirBytes) {
  for (int t = 0; t <= 6; ++t) {
    SCOPED_TRACE(t);
    g_DevSys = {};
    const auto value = lumora::model::SourceVolumeValue(t);
    ASSERT_EQ(value.has_value(), t == 1 || t == 2 || t == 3 || t == 5);
    if (!value) continue;
    lumora::model::WriteSystemValue(*value, 50 + t);
    EXPECT_EQ(g_DevSys.pc_source_set[2 + static_cast<std::size_t>(t)], 50 + t);
  }
}

// A value the user sets that leaves through the change walk's master place is pending until the
// walk builds its item: a reply to a read sent before then takes every other byte of the item
// and leaves that one as the user set it. Values queued at once, or sent whole, are not pending.
TEST(SystemValueTest, AReplyLeavesTheBytesTheUserSetUntilTheWalkBuildsTheirItem) {
  const struct {
    const char* name;
    SystemValue value;
    int nItem;
    std::size_t nByte;
    bool bPending;
  } cases[] = {
      {"level page's master", SystemValue::kSystemMaster, lumora::kItemSystemData, 0, true},
      {"music group delay", SystemValue::kMusicGroupDelay, lumora::kItemSystemData, 2, true},
      {"noise threshold", SystemValue::kNoiseThreshold, lumora::kItemSystemData, 3, true},
      {"mixer threshold", SystemValue::kMixerThreshold, lumora::kItemSystemData, 5, true},
      {"master on", SystemValue::kMasterOn, lumora::kItemSystemData, 6, true},
      {"output page's volume", SystemValue::kVolumePhone, lumora::kItemSourceSet, 4, true},
      {"switched flag, queued at once", SystemValue::kSystemFlag, lumora::kItemSystemData, 4,
       false},
      {"eq mode, sent whole", SystemValue::kEqBandMode, lumora::kItemSystemData, 7, false},
      {"input type, queued at once", SystemValue::kInputType, lumora::kItemSourceSet, 0, false},
  };
  constexpr std::uint8_t kSet = 33, kDevice = 9;
  const std::array<std::uint8_t, 8> reply{kDevice, kDevice, kDevice, kDevice,
                                          kDevice, kDevice, kDevice, kDevice};
  const auto item = [](int nItem) {
    return nItem == lumora::kItemSourceSet ? g_DevSys.pc_source_set : g_DevSys.system_data;
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    g_DevSys = {};
    lumora::model::ClearPendingBytes(lumora::kItemSourceSet);
    lumora::model::ClearPendingBytes(lumora::kItemSystemData);
    ASSERT_TRUE(lumora::model::WriteSystemValue(c.value, kSet));
    EXPECT_EQ(lumora::model::IsPendingByte(c.nItem, c.nByte), c.bPending);
    lumora::model::TakeSystemItemReply(c.nItem, reply);
    std::array<std::uint8_t, 8> expected = reply;
    if (c.bPending) expected[c.nByte] = kSet;
    EXPECT_EQ(item(c.nItem), expected);
    // The other item is not touched, and its reply takes all of it.
    const int nOther =
        c.nItem == lumora::kItemSourceSet ? lumora::kItemSystemData : lumora::kItemSourceSet;
    lumora::model::TakeSystemItemReply(nOther, reply);
    EXPECT_EQ(item(nOther), reply);
    // Once the walk has built the item, a later read brings the device's value.
    lumora::model::ClearPendingBytes(c.nItem);
    EXPECT_FALSE(lumora::model::IsPendingByte(c.nItem, c.nByte));
    lumora::model::TakeSystemItemReply(c.nItem, reply);
    EXPECT_EQ(item(c.nItem), reply);
  }
  // Items other than 2 and 5 have no pending bytes and take no reply here.
  EXPECT_FALSE(lumora::model::IsPendingByte(lumora::kItemExtra, 0));
  const auto extra = g_DevSys.system_extra;
  lumora::model::TakeSystemItemReply(lumora::kItemExtra, reply);
  EXPECT_EQ(g_DevSys.system_extra, extra);
  EXPECT_FALSE(lumora::model::IsPendingByte(lumora::kItemSystemData, 8)) << "past the item";
}

}  // namespace

namespace {

// An output's role byte: outputs 0..7 only; any other index changes no byte.
TEST(SystemValueTest, SpeakerRoleByteOfAnOutputOnly) {
  const auto before = g_DevSys.system_spk_type;
  EXPECT_FALSE(lumora::model::WriteSpeakerRoleByte(-1, 5));
  EXPECT_FALSE(lumora::model::WriteSpeakerRoleByte(8, 5));
  EXPECT_EQ(g_DevSys.system_spk_type, before);
  EXPECT_TRUE(lumora::model::WriteSpeakerRoleByte(7, 24));
  EXPECT_EQ(g_DevSys.system_spk_type[7], 24);
  EXPECT_FALSE(g_csSend.HeldByThisThread());
  g_DevSys.system_spk_type = before;
}

}  // namespace
