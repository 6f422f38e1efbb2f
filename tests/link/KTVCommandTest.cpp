/*
 * Tests the command queue of CKTVCommand and its receiver state. Frames leave first in, first out,
 * and a queue still holding frames frees them when it is destroyed. ClearQueue also wipes half a
 * reply. A rejected head stays at the front and is written again from its first byte. A notify
 * head is reported once to the owning view. Last, GUI-thread producers and a worker share the
 * queue under g_csSend.
 */
#include "link/KTVCommand.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "link/UsbReport.h"
#include "model/Globals.h"
#include "model/OutputLinks.h"
#include "model/frames/DeviceFrame.h"

namespace {

using lumora::link::LinkReport;

// Every byte of the frame is the tag, so the head's first byte tells which frame is at the front.
std::unique_ptr<CSendData> Frame(std::uint8_t tag, std::size_t length = 24) {
  auto p = std::make_unique<CSendData>();
  p->SetBuffer(std::vector<std::uint8_t>(length, tag));
  return p;
}

// Keeps each report in the order it was posted, so a test can compare what the queue told its
// owner.
struct RecordingView : LinkView {
  std::vector<std::pair<LinkReport, int>> posted;
  void Report(LinkReport what, int nValue) override { posted.emplace_back(what, nValue); }
};

// Opens the receiver state so a test can leave half a reply in it.
struct Command : CKTVCommand {
  // Writes the receiver's protected state as if seven bytes of a reply had arrived after sync,
  // leaving ClearQueue something to wipe.
  void HoldHalfAReply() {
    m_RxFrame[0] = 0xEE;
    m_RxFrame[1] = 0x53;
    m_nStored = 7;
    m_bSynced = true;
  }
  // Holds only when every frame byte is zero, nothing is stored and sync is off.
  bool ReceiverIsEmpty() const {
    for (std::uint8_t b : m_RxFrame)
      if (b) return false;
    return m_nStored == 0 && !m_bSynced;
  }
};

TEST(CommandQueue, FirstInFirstOutAndPopOfEmptyQueueIsHarmless) {
  Command cmd;
  EXPECT_EQ(cmd.GetHead(), nullptr);
  cmd.PopSentCommand();
  EXPECT_EQ(cmd.GetQueueCount(), 0);

  for (std::uint8_t tag : {1, 2, 3}) EXPECT_TRUE(cmd.QueueCommand(Frame(tag)));
  EXPECT_FALSE(cmd.QueueCommand(nullptr)) << "a refused build is not queued";
  EXPECT_EQ(cmd.GetQueueCount(), 3);
  for (std::uint8_t tag : {1, 2, 3}) {
    ASSERT_NE(cmd.GetHead(), nullptr);
    EXPECT_EQ(cmd.GetHead()->GetData()[0], tag);
    cmd.PopSentCommand();
  }
  EXPECT_EQ(cmd.GetHead(), nullptr);
}

TEST(CommandQueue, ClearingTheQueueAlsoForgetsHalfAReply) {
  Command cmd;
  cmd.QueueCommand(Frame(1));
  cmd.QueueCommand(Frame(2));
  cmd.HoldHalfAReply();
  cmd.ClearQueue();
  EXPECT_EQ(cmd.GetQueueCount(), 0);
  EXPECT_TRUE(cmd.ReceiverIsEmpty());
}

TEST(CommandQueue, ARejectedHeadIsWrittenAgainFromItsFirstByte) {
  Command cmd;
  auto frame = std::make_unique<CSendData>();
  std::vector<std::uint8_t> bytes(100);
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i + 1);
  frame->SetBuffer(bytes);
  cmd.QueueCommand(std::move(frame));
  cmd.QueueCommand(Frame(9));

  UsbReport report{};
  CSendData* head = cmd.GetHead();
  // The empty loop writes the head through, report by report, until FillUsbReport returns false.
  while (FillUsbReport(*head, report)) {
  }
  cmd.RewindHead();
  cmd.MarkHeadRejected();
  ASSERT_EQ(cmd.GetHead(), head) << "a rejection keeps the frame at the head";
  EXPECT_TRUE(head->IsRejected());
  EXPECT_EQ(head->GetSent(), 0);
  ASSERT_TRUE(FillUsbReport(*head, report));
  // The bytes run 1, 2, 3 and so on, so 1 at report[1] shows the write began again at the frame's
  // first byte.
  EXPECT_EQ(report[1], 1);
  EXPECT_TRUE(head->IsRejected()) << "the mark stays while it is written again";
  EXPECT_FALSE(cmd.GetQueueCount() == 0);

  // Rewinding and rejecting with an empty queue must do nothing.
  cmd.ClearQueue();
  cmd.RewindHead();
  cmd.MarkHeadRejected();  // nothing to act on
}

TEST(CommandQueue, NotifyOnReplyFrameIsReportedToTheView) {
  struct Case {
    bool ok, popped;
  };
  // A failure pops the notify head, leaving one frame; a success keeps it, leaving two. Either way
  // the view gets exactly one kNetworkSettingsDone, with value 1 on success and 0 on failure.
  for (const Case c : {Case{false, true}, Case{true, false}}) {
    Command cmd;
    RecordingView view;
    cmd.SetOwner(&view);
    auto notify = Frame(65);
    notify->SetNotify(true);
    cmd.QueueCommand(std::move(notify));
    cmd.QueueCommand(Frame(2));

    EXPECT_TRUE(cmd.NotifyHeadDone(c.ok));
    EXPECT_EQ(cmd.GetQueueCount(), c.popped ? 1 : 2) << "ok " << c.ok;
    ASSERT_EQ(view.posted.size(), 1u);
    EXPECT_EQ(view.posted[0], std::make_pair(LinkReport::kNetworkSettingsDone, c.ok ? 1 : 0));
  }
}

TEST(CommandQueue, OrdinaryHeadsAndAnEmptyQueueAreNotReported) {
  Command cmd;
  RecordingView view;
  cmd.SetOwner(&view);
  EXPECT_FALSE(cmd.NotifyHeadDone(false));
  cmd.QueueCommand(Frame(1));
  EXPECT_FALSE(cmd.NotifyHeadDone(false));
  EXPECT_EQ(cmd.GetQueueCount(), 1);
  EXPECT_TRUE(view.posted.empty());

  // Without an owner the notify frame is still handled; nothing is posted.
  Command lonely;
  auto notify = Frame(65);
  notify->SetNotify(true);
  lonely.QueueCommand(std::move(notify));
  EXPECT_TRUE(lonely.NotifyHeadDone(false));
  EXPECT_EQ(lonely.GetQueueCount(), 0);
}

TEST(CommandQueue, FramesLeftInTheQueueAreFreedWithIt) {
  // Under the address sanitizer a leak here fails the run.
  Command cmd;
  // Four 312-byte frames are left for the Command's destructor to free.
  for (int i = 0; i < 4; ++i) cmd.QueueCommand(Frame(1, 312));
}

// GUI-thread producers build and queue while the worker takes frames from the head: no frame is
// lost or torn, and every frame it takes is complete and checks.
TEST(CommandQueueThreads, ProducersAndWorkerShareTheQueue) {
  // Each output is put in a group of its own before the producers build frames.
  for (int i = 0; i < 8; ++i) g_nLinkGroup[i] = i;
  Command cmd;
  constexpr int kPerProducer = 400;
  std::atomic<int> taken{0};
  std::atomic<bool> bad{false};

  auto produce = [&](int nType) {
    for (int i = 0; i < kPerProducer; ++i) {
      lumora::model::SendLock lock(g_csSend);
      cmd.QueueCommand(nType == 4 ? BuildBlockFrame(0, 4, i % 8, true, true)
                                  : BuildItemFrame(nType, i % 6, i % 31));
    }
  };
  std::thread worker([&] {
    UsbReport report{};
    // The worker spins until it has taken both producers' 800 frames. It checks and drains the
    // head under the same lock the producers queue under.
    while (taken < 2 * kPerProducer) {
      lumora::model::SendLock lock(g_csSend);
      CSendData* head = cmd.GetHead();
      if (!head) continue;
      std::uint8_t check = 0;
      const std::uint8_t* p = head->GetData();
      // The check byte is the XOR of bytes 4 through size-3. For a 24-byte frame that is bytes 4
      // to 21, compared with byte 22, and byte 23 must be 0xAA.
      for (int k = 4; k < head->GetSize() - 2; ++k) check ^= p[k];
      if (check != p[head->GetSize() - 2] || p[head->GetSize() - 1] != 0xAA) bad = true;
      while (FillUsbReport(*head, report)) {
      }
      cmd.PopSentCommand();
      ++taken;
    }
  });
  std::thread a(produce, 3), b(produce, 4);
  a.join();
  b.join();
  worker.join();
  EXPECT_FALSE(bad);
  EXPECT_EQ(cmd.GetQueueCount(), 0);
  // The flag must still be set after the queue has drained.
  EXPECT_TRUE(g_bBulkQueued);
}

}  // namespace
