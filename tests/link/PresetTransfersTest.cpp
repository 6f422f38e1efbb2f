// What the whole-preset transfers queue: order, progress marks and the last-of marks.
#include <gtest/gtest.h>

#include <mutex>
#include <vector>

#include "link/KTVCommand.h"
#include "link/PresetTransfers.h"
#include "model/DeviceImage.h"
#include "model/Globals.h"
#include "model/InitData.h"
#include "model/frames/DeviceFrame.h"

using lumora::model::FrameField;

namespace {

// One queued frame as Drain reads it: the header bytes, the progress and last-of marks the frame
// carries, and the master-on byte when the frame is a type-9 item-5 frame. Any other frame gets
// 0xFF there, so it can never match the 0 or 1 the tests look for.
struct Queued {
  int type, channel, preset, item;
  bool step;
  int pos;
  bool lastWrite, lastRead;
  std::uint8_t masterOn;  // of an item-5 frame: byte 6 of system_data in its payload
};

class PresetTransfersTest : public ::testing::Test {
 protected:
  // Link type 1 and master-on 1 give the mute callback a nonzero byte to save and later restore,
  // which is how the tests tell the muting frame from the restoring one.
  void SetUp() override {
    InitData();
    g_nLinkType = 1;
    g_DevSys.system_data[DeviceSystemBlock::kMasterOn] = 1;
  }
  void TearDown() override { g_nLinkType = 0; }
  // Mutes as the parameter senders do: master-on byte 0, item 5, and back.
  CPresetTransfers Transfers() {
    // With false, the callback saves the master-on byte in m_nSavedOn and zeroes it. With true, it
    // writes the saved value back. Either way it queues an item-5 frame so the device gets the
    // byte. The tests expect the muting frame first in the queue and the restoring one last.
    return CPresetTransfers(m_command, [this](bool bRestore) {
      std::uint8_t& on = g_DevSys.system_data[DeviceSystemBlock::kMasterOn];
      if (bRestore) {
        on = m_nSavedOn;
      } else {
        m_nSavedOn = on;
        on = 0;
      }
      m_command.QueueCommand(BuildType9Frame(5, 0));
    });
  }
  // Holds g_csSend while it pops every head in turn, so the records come out in send order and the
  // queue is empty afterwards.
  std::vector<Queued> Drain() {
    std::vector<Queued> out;
    std::lock_guard lock(g_csSend);
    while (CSendData* p = m_command.GetHead()) {
      const std::uint8_t* b = p->GetData();
      const bool bItem5 = b[FrameField::kType] == 9 && b[FrameField::kChannel] == 5;
      out.push_back({b[FrameField::kType], b[FrameField::kChannel], b[FrameField::kPreset],
                     b[FrameField::kItem], p->IsProgressStep(), p->GetProgressPos(),
                     p->IsLastWriteDone(), p->IsLastReadDone(),
                     bItem5 ? b[FrameField::kPayload + 6] : std::uint8_t(0xFF)});
      m_command.PopSentCommand();
    }
    return out;
  }
  // Counts frames marked as progress steps. A frame's position alone does not count.
  static int Steps(const std::vector<Queued>& q) {
    int n = 0;
    for (const auto& f : q) n += f.step;
    return n;
  }

  CKTVCommand m_command;
  std::uint8_t m_nSavedOn = 0;
};

// From index 0, the 19 frames are one mute, three system items (0, 2, 6), six type-3 blocks, eight
// type-4 outputs and one unmute. Only output 7 carries the last-write mark, and it holds position
// 16, equal to m_nProgressCount.
TEST_F(PresetTransfersTest, SendAllToDeviceAfterAFileLoad) {
  CPresetTransfers t = Transfers();
  t.SendAllToDevice(0, false, nullptr);
  const auto q = Drain();
  ASSERT_EQ(q.size(), 19u);
  EXPECT_EQ(Steps(q), 17);
  EXPECT_EQ(t.m_nProgressCount, 16);
  // Muted, names and roles, six music and eight output blocks, unmuted.
  EXPECT_EQ(q[0].type, 9);
  EXPECT_EQ(q[0].channel, 5);
  EXPECT_EQ(q[0].masterOn, 0);
  const int items[] = {0, 2, 6};
  for (int i = 0; i < 3; ++i) EXPECT_EQ(q[1 + i].channel, items[i]);
  for (int ch = 0; ch < 6; ++ch) EXPECT_EQ(q[4 + ch].type, 3);
  for (int ch = 0; ch < 8; ++ch) {
    EXPECT_EQ(q[10 + ch].type, 4);
    EXPECT_EQ(q[10 + ch].channel, ch);
    EXPECT_EQ(q[10 + ch].lastWrite, ch == 7);
  }
  EXPECT_EQ(q[17].pos, 16);
  EXPECT_EQ(q[18].channel, 5);
  EXPECT_EQ(q[18].masterOn, 1);
  EXPECT_EQ(g_DevSys.system_data[DeviceSystemBlock::kMasterOn], 1);
}

// Sending from the model with preset 3 writes 3 into cur_password_data[0]. The queue starts with a
// channel-0 frame of preset 3 rather than the mute. Every frame from index 5 on is addressed to
// preset 3, and the count is 18, not 16.
TEST_F(PresetTransfersTest, SendAllToDeviceFromTheModelSelectsThePreset) {
  CPresetTransfers t = Transfers();
  t.SendAllToDevice(3, true, nullptr);
  const auto q = Drain();
  ASSERT_EQ(q.size(), 19u);
  EXPECT_EQ(t.m_nProgressCount, 18);
  EXPECT_EQ(g_DevSys.cur_password_data[0], 3);
  EXPECT_EQ(q[0].channel, 0);
  EXPECT_EQ(q[0].preset, 3);
  EXPECT_EQ(q[4].channel, 52);
  for (int i = 5; i < 19; ++i) EXPECT_EQ(q[i].preset, 3);
}

// The whole send is queued under g_csSend, the lock Drain also takes. Of the 108 frames, 104 are
// steps. Index 105 is the last write, of preset 6, and the final frame re-sends the saved
// master-on byte of 1.
TEST_F(PresetTransfersTest, SendAllPresetsQueues108FramesWithARangeOf104) {
  CPresetTransfers t = Transfers();
  {
    std::lock_guard lock(g_csSend);
    t.SendAllPresets();
  }
  const auto q = Drain();
  ASSERT_EQ(q.size(), 108u);
  EXPECT_EQ(Steps(q), 104);
  EXPECT_EQ(t.m_nProgressRange, 104);
  EXPECT_TRUE(q[105].lastWrite);
  EXPECT_EQ(q[105].preset, 6);
  EXPECT_EQ(q[107].channel, 5);
  EXPECT_EQ(q[107].masterOn, 1);  // the kept master-on byte goes out again
}

// The 84 requests are 6 presets of 14 each, so index i belongs to preset 1 + i/14. For example, i
// = 83 gives preset 6, and only that frame is marked last-read.
TEST_F(PresetTransfersTest, StoredPresetReadsAre84Requests) {
  CPresetTransfers t = Transfers();
  t.QueueStoredPresetReads();
  const auto q = Drain();
  ASSERT_EQ(q.size(), 84u);
  EXPECT_EQ(Steps(q), 84);
  EXPECT_EQ(t.m_nProgressRange, 84);
  for (std::size_t i = 0; i < q.size(); ++i) {
    EXPECT_EQ(q[i].item, 0x77);
    EXPECT_EQ(q[i].preset, 1 + int(i) / 14);
    EXPECT_EQ(q[i].lastRead, i == 83);
  }
}

}  // namespace
