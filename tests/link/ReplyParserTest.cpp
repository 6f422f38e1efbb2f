// The reply side of the command engine: finding frames in the bytes a transport hands in, what
// each reply does to the queue and the image, what it tells the view, and what it refuses.
#include <gtest/gtest.h>

#include <numeric>
#include <string>

#include "link/KTVCommand.h"
#include "link/LinkGlobals.h"
#include "model/frames/DeviceFrame.h"
#include "tests/link/LinkTestUtil.h"
#include "tests/sim/SimTestUtil.h"

namespace {

using lumora::link::LinkReport;

using lumora::link::test::ImageSnapshot;
using lumora::link::test::Posted;
using lumora::link::test::RecordingView;
using lumora::sim::test::Bytes;
using lumora::sim::test::HandFrame;

// Reply kinds as they stand in the kind byte of a hand-built frame, and the item byte of a reply
// that carries a stored preset.
constexpr std::uint8_t kAck = 0x51, kReject = 0x52, kData = 0x53, kStored = 0x77;

// Payload bytes first, first+1, and so on, wrapping past 255 through uint8_t, so any byte shows
// where it landed.
Bytes Counting(std::size_t n, std::uint8_t first = 1) {
  Bytes b(n);
  std::iota(b.begin(), b.end(), first);
  return b;
}
// An 8-byte-payload acknowledgement for type 4, channel 0: 24 bytes in all, so HandFrame adds 16
// bytes around a payload.
Bytes Ack() { return HandFrame(kAck, 0, 4, 0, 0, Bytes(8, 0)); }
Bytes Concat(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Each test owns a fresh command engine whose replies post to a recording view, with link type 1
// set before anything is fed.
struct Parser : ::testing::Test {
  CKTVCommand cmd;
  RecordingView view;
  void SetUp() override {
    cmd.SetOwner(&view);
    g_nLinkType = 1;
  }
  // A one-item data frame: answered by an acknowledgement.
  void QueueItem() { ASSERT_TRUE(cmd.QueueCommand(BuildItemFrame(4, 0, 0))); }
  // bRecall is passed through to BuildRequestFrame. The tests set it when asking for blocks of
  // preset 0 with item 0.
  void QueueBlockRequest(int nPreset, int nType, int nChannel, bool bRecall = false) {
    ASSERT_TRUE(cmd.QueueCommand(BuildRequestFrame(nPreset, nType, nChannel, bRecall)));
  }
  void QueueSystemRequest(int nItem, int nIndex = 0) {
    ASSERT_TRUE(cmd.QueueCommand(BuildSystemRequestFrame(nItem, nIndex)));
  }
  int Feed(const Bytes& b) { return cmd.ReceiveBytes(b); }
};

// ---- Finding the frame.

TEST_F(Parser, FindsTheStartOnlyAfterExactlyThreeSyncBytesEvenAcrossChunks) {
  // An acknowledgement starts with three 0x7D sync bytes and then 0xEE, so body is the frame
  // without its sync.
  const Bytes ack = Ack();
  const Bytes body(ack.begin() + 3, ack.end());  // from EE on
  struct Case {
    const char* name;
    std::vector<Bytes> chunks;
    int result;  // of the last chunk
  };
  // Four sync bytes or two both leave the receiver unsynced. A 7D 7D EE followed by a wrong byte
  // is abandoned, and the full frame after it is still found.
  const Case cases[] = {
      {"whole", {ack}, 1},
      {"sync split 7D 7D | 7D EE", {{0x7D, 0x7D}, Concat({0x7D}, body)}, 1},
      {"one byte at a time", {}, 1},
      {"garbage first", {Concat({0x00, 0xEE, 0x7D, 0x41}, ack)}, 1},
      {"four sync bytes", {Concat({0x7D, 0x7D, 0x7D, 0x7D}, body)}, 0},
      {"two sync bytes", {Concat({0x7D, 0x7D}, body)}, 0},
      {"a false start then the frame", {Concat(Concat({0x7D, 0x7D, 0xEE}, {0x13}), ack)}, 1},
  };
  for (Case c : cases) {
    SCOPED_TRACE(c.name);
    // The byte-by-byte case is built here: one chunk per byte of the 24-byte acknowledgement.
    if (c.chunks.empty())
      for (std::uint8_t b : ack) c.chunks.push_back({b});
    // A fresh engine per case, so a half-read frame from one case cannot carry into the next.
    CKTVCommand fresh;
    fresh.QueueCommand(BuildItemFrame(4, 0, 0));
    int nLast = -1;
    for (std::size_t i = 0; i < c.chunks.size(); ++i) {
      nLast = fresh.ReceiveBytes(c.chunks[i]);
      // Every chunk before the last must report nothing complete. Only the chunk that finishes the
      // frame may return 1.
      if (i + 1 < c.chunks.size()) {
        EXPECT_EQ(nLast, 0) << "chunk " << i;
      }
    }
    EXPECT_EQ(nLast, c.result);
    // A found acknowledgement pops the single queued item. A refused stream leaves it waiting.
    EXPECT_EQ(fresh.GetQueueCount(), c.result == 1 ? 0 : 1);
  }
}

TEST_F(Parser, AnAckInAZeroPaddedReportPopsExactlyOneFrame) {
  QueueItem();
  QueueItem();
  // A 65-byte report: byte 0 stays zero and the frame starts at byte 1. The zero bytes after the
  // 24-byte frame must not be read as another frame.
  Bytes report(65, 0);
  const Bytes ack = Ack();
  ASSERT_EQ(ack.size(), 24u);
  std::copy(ack.begin(), ack.end(), report.begin() + 1);
  EXPECT_EQ(cmd.OnUsbReport(report), 1);
  EXPECT_EQ(cmd.GetQueueCount(), 1);
}

TEST_F(Parser, OfTwoRepliesInOneChunkOnlyTheFirstIsUsed) {
  QueueItem();
  QueueItem();
  // Two acknowledgements arrive together, yet only one frame pops. The rest of the chunk is thrown
  // away rather than buffered.
  EXPECT_EQ(cmd.OnNetworkBytes(Concat(Ack(), Ack())), 1);
  EXPECT_EQ(cmd.GetQueueCount(), 1);
  EXPECT_EQ(Feed(Ack()), 1) << "the receiver hunts afresh after a frame";
  EXPECT_EQ(cmd.GetQueueCount(), 0);
}

TEST_F(Parser, AReplyOverSeveralReportsIsGatheredUntilComplete) {
  QueueBlockRequest(0, 4, 2, true);
  // A 296-byte payload makes a 312-byte frame. At 64 bytes per report that is offsets 0, 64, 128,
  // 192 and 256, and only the report at 256 (56 bytes) completes it.
  const Bytes reply = HandFrame(kData, 0, 4, 2, 0, Counting(296));
  ASSERT_EQ(reply.size(), 312u);
  for (std::size_t at = 0; at < reply.size(); at += 64) {
    Bytes report(65, 0);
    for (std::size_t i = 0; i < 64 && at + i < reply.size(); ++i) report[1 + i] = reply[at + i];
    EXPECT_EQ(cmd.OnUsbReport(report), at + 64 >= reply.size() ? 1 : 0) << "offset " << at;
  }
  // The payload starts 14 bytes into the frame, and it lands whole in output 2 of the current
  // preset.
  EXPECT_TRUE(std::equal(g_CurPreset.out[2].bytes.begin(), g_CurPreset.out[2].bytes.end(),
                         reply.begin() + 14));
  EXPECT_EQ(cmd.GetQueueCount(), 0);
}

TEST_F(Parser, CorruptFramesAreDroppedAndTheNextGoodOneIsTaken) {
  struct Case {
    const char* name;
    Bytes frame;
  };
  Bytes badCheck = Ack(), badEnd = Ack(), tooLong = Ack();
  // The check byte is at index 22 and the end byte at 23 of the 24-byte acknowledgement.
  badCheck[22] ^= 0x01;
  badEnd[23] = 0xAB;
  // The length is little-endian at bytes 12 and 13: 0xE8 + 0x03 × 256 = 1000.
  tooLong[12] = 0xE8;  // a stated length of 1000: more than the frame buffer holds
  tooLong[13] = 0x03;
  for (const Case& c : {Case{"check", badCheck}, Case{"end", badEnd}, Case{"length", tooLong}}) {
    SCOPED_TRACE(c.name);
    CKTVCommand fresh;
    fresh.QueueCommand(BuildItemFrame(4, 0, 0));
    EXPECT_EQ(fresh.ReceiveBytes(c.frame), 0);
    // A bad frame neither pops nor rewinds the head. The good acknowledgement fed right after it
    // is then taken.
    EXPECT_EQ(fresh.GetQueueCount(), 1) << "the head waits for the transport's time-out";
    EXPECT_EQ(fresh.ReceiveBytes(Ack()), 1);
    EXPECT_EQ(fresh.GetQueueCount(), 0);
  }
}

// ---- Data replies into the image, and what the view is told.

TEST_F(Parser, TheLastOutputBlockTellsTheViewWhichReadEnded) {
  struct Case {
    int preset;
    std::uint8_t item;
    std::vector<Posted> posted;
  };
  // Output 7 ends a read. With the stored item: preset 0 posts kDeviceReadDone, preset 6 posts
  // kPresetsReadDone with 6, and presets 1 to 5 post nothing. With item 0, preset 2 posts
  // kDeviceReadDone with 2.
  const Case cases[] = {
      {0, kStored, {{LinkReport::kDeviceReadDone, 0}}},
      {6, kStored, {{LinkReport::kPresetsReadDone, 6}}},
      {3, kStored, {}},
      {2, 0, {{LinkReport::kDeviceReadDone, 2}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "preset " << c.preset << " item " << int(c.item));
    view.Clear();
    // The images are cleared per case so the checks on bytes 0 and 295 only see this reply.
    g_CurPreset = {};
    for (PresetImage& p : g_StoredPreset) p = {};
    QueueBlockRequest(c.preset, 4, 7, c.item == 0);
    EXPECT_EQ(Feed(HandFrame(kData, c.preset, 4, 7, c.item, Counting(296, 5))), 1);
    EXPECT_EQ(view.Posts(), c.posted);
    // Only a stored-item reply for preset 1 to 6 goes into g_StoredPreset[preset - 1]. A preset-0
    // or item-0 reply goes into the current preset.
    const bool bStored = c.item == kStored && c.preset != 0;
    const OutBlock& target = bStored ? g_StoredPreset[c.preset - 1].out[7] : g_CurPreset.out[7];
    EXPECT_EQ(target[0], 5);
    // 5 + 295 = 300 wraps to 44 as a byte, matching what Counting wrote.
    EXPECT_EQ(target[295], static_cast<std::uint8_t>(5 + 295));
    EXPECT_EQ(cmd.GetQueueCount(), 0);
  }
}

TEST_F(Parser, InputBlocksAndEarlierOutputsAreStoredWithoutNotice) {
  QueueBlockRequest(4, 3, 5);
  QueueBlockRequest(0, 4, 6, true);
  // A stored music block of preset 4 lands in g_StoredPreset[3], and output 6 is not the last
  // output, so neither reply posts anything.
  EXPECT_EQ(Feed(HandFrame(kData, 4, 3, 5, kStored, Counting(288, 9))), 1);
  EXPECT_EQ(Feed(HandFrame(kData, 0, 4, 6, 0, Counting(296, 3))), 1);
  EXPECT_EQ(g_StoredPreset[3].music[5][0], 9);
  EXPECT_EQ(g_CurPreset.out[6][295], static_cast<std::uint8_t>(3 + 295));
  EXPECT_TRUE(view.Posts().empty());
}

TEST_F(Parser, SystemItemsLandInTheirFieldsAndNotifyTheView) {
  struct Case {
    int item;
    Bytes payload;
    const std::uint8_t* field;
    std::size_t size;
    std::vector<Posted> posted;
  };
  // Items 2 and 5 are stored silently. Items 6, 8 and 64 post kSystemUpdated, and the version item
  // 4 posts kDeviceVersion. Each field takes exactly the payload's length.
  const Case cases[] = {
      {2, Counting(8), g_DevSys.pc_source_set.data(), 8, {}},
      {5, Counting(8), g_DevSys.system_data.data(), 8, {}},
      {6, Counting(8), g_DevSys.system_spk_type.data(), 8, {{LinkReport::kSystemUpdated, 0}}},
      {8, Counting(8), g_DevSys.system_extra.data(), 8, {{LinkReport::kSystemUpdated, 0}}},
      {64, Counting(66), g_DevSys.sound_delay_field.data(), 66, {{LinkReport::kSystemUpdated, 0}}},
      {4,
       Bytes{'D', 'A', 'D', 'O', '-', 'D', 'A', '1', '.', '0', '0'},
       g_DevSys.version.data(),
       11,
       {{LinkReport::kDeviceVersion, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "item " << c.item);
    view.Clear();
    QueueSystemRequest(c.item);
    EXPECT_EQ(Feed(HandFrame(kData, 0, 9, static_cast<std::uint8_t>(c.item), 0, c.payload)), 1);
    EXPECT_TRUE(std::equal(c.field, c.field + c.size, c.payload.begin()));
    EXPECT_EQ(view.Posts(), c.posted);
    EXPECT_EQ(cmd.GetQueueCount(), 0);
  }
}

// The read-all asks for the roles and then the extra item: one system block, announced once when
// its last item has come. The roles alone (nothing after them, or another item) are announced.
TEST_F(Parser, RolesFollowedByTheExtraItemAreAnnouncedOnceAfterIt) {
  const std::vector<Posted> once = {{LinkReport::kSystemUpdated, 0}};
  QueueSystemRequest(6);
  QueueSystemRequest(8);
  // Item 6 with item 8 queued behind it waits. The block is announced once item 8 arrives.
  EXPECT_EQ(Feed(HandFrame(kData, 0, 9, 6, 0, Counting(8))), 1);
  EXPECT_TRUE(view.Posts().empty()) << "the block is not whole yet";
  EXPECT_EQ(Feed(HandFrame(kData, 0, 9, 8, 0, Counting(8, 20))), 1);
  EXPECT_EQ(view.Posts(), once);
  EXPECT_EQ(g_DevSys.system_spk_type[7], 8);
  EXPECT_EQ(g_DevSys.system_extra[0], 20);

  // When something other than item 8 follows the roles, the roles alone are announced, and item 5
  // after them adds no post.
  view.Clear();
  QueueSystemRequest(6);
  QueueSystemRequest(5);
  EXPECT_EQ(Feed(HandFrame(kData, 0, 9, 6, 0, Counting(8))), 1);
  EXPECT_EQ(view.Posts(), once) << "another item after the roles";
  EXPECT_EQ(Feed(HandFrame(kData, 0, 9, 5, 0, Counting(8))), 1);
  EXPECT_EQ(view.Posts(), once);
  EXPECT_EQ(cmd.GetQueueCount(), 0);
}

TEST_F(Parser, ItemsOfEightBytesIgnoreWhatFollowsAndTheVersionKeepsItsLastByte) {
  g_DevSys.version[11] = 0x5A;
  QueueSystemRequest(5);
  QueueSystemRequest(4);
  // Twelve bytes arrive but system_data keeps only the first eight (1..8), and the next field
  // stays zero.
  EXPECT_EQ(Feed(HandFrame(kData, 0, 9, 5, 0, Counting(12))), 1);
  EXPECT_EQ(g_DevSys.system_data[7], 8);
  EXPECT_EQ(g_DevSys.system_spk_type[0], 0) << "byte 9 of the payload went nowhere";
  // The version takes 11 bytes, 0x41..0x4B. Its twelfth byte keeps the 0x5A set before.
  EXPECT_EQ(Feed(HandFrame(kData, 0, 9, 4, 0, Counting(12, 0x41))), 1);
  EXPECT_EQ(g_DevSys.version[10], 0x41 + 10);
  EXPECT_EQ(g_DevSys.version[11], 0x5A);
}

// Fifteen bytes arrive for preset 2's name. Bytes 0..12 are kept, a control byte or one above 0x7F
// becomes 0, and bytes 13..15 are zero: "Fron", 0, " ", 0, "tage 1".
TEST_F(Parser, PresetNamesKeepThirteenPrintableCharacters) {
  const std::string name = "Front Stage 15";  // 14 printable, then one more
  Bytes payload(name.begin(), name.end());
  payload.push_back('!');
  payload[4] = 0x07;  // control character
  payload[6] = 0xC8;  // above 0x7F
  g_CurPreset.name.fill(0x20);
  QueueSystemRequest(0, 2);
  QueueSystemRequest(0, 0);
  EXPECT_EQ(Feed(HandFrame(kData, 2, 9, 0, 0, payload)), 1);
  // Preset 0's name goes to the current preset. A 2-byte name leaves name[2] zero and name[15] as
  // the 0x20 fill.
  EXPECT_EQ(Feed(HandFrame(kData, 0, 9, 0, 0, Bytes{'A', 'B'})), 1);
  const std::uint8_t expected[16] = {'F', 'r', 'o', 'n', 0,   ' ', 0, 't',
                                     'a', 'g', 'e', ' ', '1', 0,   0, 0};
  EXPECT_TRUE(std::equal(expected, expected + 16, g_StoredPreset[1].name.begin()));
  EXPECT_EQ(g_CurPreset.name[0], 'A');
  EXPECT_EQ(g_CurPreset.name[2], 0) << "a short name ends with zeros, not the check byte";
  EXPECT_EQ(g_CurPreset.name[15], 0x20) << "byte 15 is not the reply's";
}

TEST_F(Parser, StatusReplyFillsTheReceivedValues) {
  // The change walk's status request goes out as system item 3.
  ASSERT_TRUE(cmd.QueueCommand(BuildItemFrame(7, 0, 0)));
  // Twenty status bytes 100..119 fill g_nRxSystem[0..19]. The post carries the byte count, 20, and
  // index 20 stays 0.
  EXPECT_EQ(Feed(HandFrame(kData, 0, 9, 3, 0, Counting(20, 100))), 1);
  EXPECT_EQ(view.Posts(), (std::vector<Posted>{{LinkReport::kDeviceStatus, 20}}));
  EXPECT_EQ(g_nRxSystem[0], 100);
  EXPECT_EQ(g_nRxSystem[19], 119);
  EXPECT_EQ(g_nRxSystem[20], 0);
}

TEST_F(Parser, ThePlayingPresetTakesItsStoredName) {
  const std::string name = "Night Drive";
  std::copy(name.begin(), name.end(), g_StoredPreset[2].name.begin());
  QueueSystemRequest(52);
  QueueSystemRequest(52);
  // Playing preset 3 copies g_StoredPreset[2]'s name into the current preset. Preset 0 then
  // changes the number but leaves that name.
  EXPECT_EQ(Feed(HandFrame(kData, 0, 9, 52, 0, Bytes{3, 0, 0, 0, 0, 0, 0, 0})), 1);
  EXPECT_EQ(g_DevSys.cur_password_data[0], 3);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(g_CurPreset.name.data())), name);
  EXPECT_EQ(Feed(HandFrame(kData, 0, 9, 52, 0, Bytes{0, 0, 0, 0, 0, 0, 0, 0})), 1);
  EXPECT_EQ(g_DevSys.cur_password_data[0], 0);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(g_CurPreset.name.data())), name);
}

TEST_F(Parser, AnEmptyDataReplyMeansOutdatedFirmwareAndKeepsTheRequest) {
  QueueSystemRequest(8);
  // A data reply with no payload sets g_bFirmwareOutdated and posts it, but does not pop, so the
  // request stays at the head.
  EXPECT_EQ(Feed(HandFrame(kData, 0, 9, 8, 0, {})), 1);
  EXPECT_TRUE(g_bFirmwareOutdated);
  EXPECT_EQ(view.Posts(), (std::vector<Posted>{{LinkReport::kFirmwareOutdated, 0}}));
  EXPECT_EQ(cmd.GetQueueCount(), 1);
}

TEST_F(Parser, DuringTheHandshakeOnlyTheHandshakeReplyIsTaken) {
  g_bHandshakeWait = true;
  QueueSystemRequest(4);
  const auto before = ImageSnapshot();
  // While g_bHandshakeWait is set, a valid version reply is refused outright: nothing is stored or
  // posted and nothing pops.
  EXPECT_EQ(Feed(HandFrame(kData, 0, 9, 4, 0, Counting(11, 0x41))), 0);
  EXPECT_EQ(ImageSnapshot(), before);
  EXPECT_TRUE(view.Posts().empty());
  EXPECT_EQ(cmd.GetQueueCount(), 1);

  cmd.ClearQueue();
  QueueSystemRequest(204);
  QueueSystemRequest(4);
  // Item 204 is only taken with a single payload byte of 0. That clears the wait and pops it, and
  // then the item-4 reply behind it is accepted normally.
  EXPECT_EQ(Feed(HandFrame(kData, 0, 9, 204, 0, Bytes{1})), 0) << "payload must be 0";
  EXPECT_TRUE(g_bHandshakeWait);
  EXPECT_EQ(Feed(HandFrame(kData, 0, 9, 204, 0, Bytes{0})), 1);
  EXPECT_FALSE(g_bHandshakeWait);
  EXPECT_EQ(cmd.GetQueueCount(), 1);
  EXPECT_EQ(Feed(HandFrame(kData, 0, 9, 4, 0, Counting(11, 0x41))), 1);
  EXPECT_EQ(g_DevSys.version[0], 0x41);
}

// ---- Replies the device should never send: refused, nothing stored, the request stays.

TEST_F(Parser, OutOfRangeRepliesAreRefusedWithoutStoring) {
  struct Case {
    const char* name;
    int reqPreset, reqType, reqCode;  // the request queued (block type 9: a system item)
    Bytes reply;
  };
  const Case cases[] = {
      {"output 9", 0, 4, 7, HandFrame(kData, 0, 4, 8, 0, Counting(296))},
      {"music input 7", 0, 3, 5, HandFrame(kData, 0, 3, 6, 0, Counting(288))},
      {"stored preset 7", 6, 4, 0, HandFrame(kData, 7, 4, 0, kStored, Counting(296))},
      {"output block too long", 0, 4, 0, HandFrame(kData, 0, 4, 0, 0, Counting(297))},
      {"music block too long", 0, 3, 0, HandFrame(kData, 0, 3, 0, 0, Counting(289))},
      {"item 64 over 66 bytes", 0, 9, 64, HandFrame(kData, 0, 9, 64, 0, Counting(67))},
      {"status over 30 bytes", 0, 9, 3, HandFrame(kData, 0, 9, 3, 0, Counting(31))},
      {"item 52 preset 7", 0, 9, 52, HandFrame(kData, 0, 9, 52, 0, Bytes{7, 0, 0, 0, 0, 0, 0, 0})},
      {"item 5 short", 0, 9, 5, HandFrame(kData, 0, 9, 5, 0, Counting(7))},
      {"item 6 short", 0, 9, 6, HandFrame(kData, 0, 9, 6, 0, Counting(1))},
      {"name of preset 7", 0, 9, 0, HandFrame(kData, 7, 9, 0, 0, Counting(15, 0x41))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    view.Clear();
    cmd.ClearQueue();
    // The request is built from the reply's own type (byte 7) and channel (byte 8), so it matches.
    // The refusal comes from the reply's range or length alone.
    if (c.reqType == 9) {
      // The code byte of the request must match the reply's for the reply to be looked at.
      QueueSystemRequest(c.reply[8]);
    } else {
      ASSERT_TRUE(cmd.QueueCommand(lumora::model::MakeFrame(
          {.kind = lumora::model::kKindRequest, .type = c.reply[7], .channel = c.reply[8]},
          Bytes(8, 0))));
    }
    // Each refused reply returns 0, changes no image byte, posts nothing and leaves the request
    // queued.
    const auto before = ImageSnapshot();
    EXPECT_EQ(Feed(c.reply), 0);
    EXPECT_EQ(ImageSnapshot(), before);
    EXPECT_TRUE(view.Posts().empty());
    EXPECT_EQ(cmd.GetQueueCount(), 1);
  }
}

// ---- A reply acts on the frame it answers.

TEST_F(Parser, AStrayReplyLeavesTheQueueAndImageAlone) {
  struct Case {
    const char* name;
    bool request;  // head is a request for output 2 of the current preset, else a one-item edit
    Bytes reply;
  };
  // A reply is matched against the head. A different channel, a different block type, an
  // acknowledgement while a request waits, or data while an edit waits: each is ignored.
  const Case cases[] = {
      {"data reply for another output", true, HandFrame(kData, 0, 4, 3, 0, Counting(296))},
      {"data reply for another block type", true, HandFrame(kData, 0, 3, 2, 0, Counting(288))},
      {"acknowledgement while a request waits", true, Ack()},
      {"late data reply while an edit waits", false, HandFrame(kData, 0, 4, 0, 0, Counting(296))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    cmd.ClearQueue();
    if (c.request)
      QueueBlockRequest(0, 4, 2, true);
    else
      QueueItem();
    const auto before = ImageSnapshot();
    EXPECT_EQ(Feed(c.reply), 0);
    EXPECT_EQ(cmd.GetQueueCount(), 1);
    EXPECT_EQ(ImageSnapshot(), before);
  }
  EXPECT_TRUE(view.Posts().empty());

  cmd.ClearQueue();
  // With an empty queue, an acknowledgement has nothing to act on and returns 0.
  EXPECT_EQ(Feed(Ack()), 0) << "an acknowledgement with nothing queued";
}

TEST_F(Parser, ARejectionRewindsAndMarksTheRejectedFrameOnly) {
  QueueItem();
  QueueItem();
  CSendData* pHead = cmd.GetHead();
  Bytes sink(200);
  // TakeBytes moves the head's sent count forward, so the rejection below has something to rewind.
  pHead->TakeBytes(sink);
  EXPECT_EQ(Feed(HandFrame(kReject, 0, 4, 0, 0, Bytes(8, 0))), 0);
  EXPECT_TRUE(cmd.LastWasRejection());
  ASSERT_EQ(cmd.GetHead(), pHead);
  // A rejection sets the head's sent count back to 0 and marks it rejected, but keeps it queued.
  // The next acknowledgement then pops it.
  EXPECT_EQ(pHead->GetSent(), 0);
  EXPECT_TRUE(pHead->IsRejected());
  EXPECT_EQ(Feed(Ack()), 1);
  EXPECT_FALSE(cmd.LastWasRejection());
  EXPECT_FALSE(cmd.GetHead()->IsRejected()) << "the frame behind was never rejected";
}

// A wifi reset frame marked for notice that is rejected posts kNetworkSettingsDone and leaves the
// queue. The item behind it is not marked.
TEST_F(Parser, ARejectedWifiResetIsReportedAndTheFrameBehindStaysUnmarked) {
  auto reset = BuildType9Frame(65, 0);
  ASSERT_TRUE(reset);
  reset->SetNotify(true);
  cmd.QueueCommand(std::move(reset));
  QueueItem();
  EXPECT_EQ(Feed(HandFrame(kReject, 0, 9, 65, 0, Bytes(8, 0))), 0);
  EXPECT_EQ(view.Posts(), (std::vector<Posted>{{LinkReport::kNetworkSettingsDone, 0}}));
  ASSERT_EQ(cmd.GetQueueCount(), 1);
  EXPECT_FALSE(cmd.GetHead()->IsRejected());
}

TEST_F(Parser, AFrameRejectedAgainAndAgainIsDroppedAndTheLinkReported) {
  QueueItem();
  QueueItem();
  const Bytes reject = HandFrame(kReject, 0, 4, 0, 0, Bytes(8, 0));
  // The first kMaxRejects - 1 rejections keep both frames and post nothing. The one after that
  // drops the head and posts kLinkLost with kLostRejected.
  for (int i = 1; i < CKTVCommand::kMaxRejects; ++i) {
    EXPECT_EQ(Feed(reject), 0);
    EXPECT_EQ(cmd.GetQueueCount(), 2);
  }
  EXPECT_TRUE(view.Posts().empty());
  EXPECT_EQ(Feed(reject), 0);
  EXPECT_EQ(cmd.GetQueueCount(), 1) << "the next frame gets its turn";
  EXPECT_EQ(view.Posts(),
            (std::vector<Posted>{{LinkReport::kLinkLost, CKTVCommand::kLostRejected}}));
}

// ---- Progress of a transfer and of a firmware update.

TEST_F(Parser, BulkFramesReportProgressAndTheEndOfTheirTransfer) {
  struct Case {
    const char* name;
    int pos;
    bool lastWrite, lastRead, ends;
    std::vector<int> progress;
    std::vector<Posted> posted;
  };
  // A nonzero position is reported as progress. The last-write mark posts kTransferDone with 1 and
  // the last-read mark with 0. A frame that ends the transfer posts kTransferDone with 0 and
  // reports no progress even with position 3.
  const Case cases[] = {
      {"no progress", 0, false, false, false, {}, {}},
      {"step", 4, false, false, false, {4}, {}},
      {"last of a write", 9, true, false, false, {9}, {{LinkReport::kTransferDone, 1}}},
      {"last of a read", 9, false, true, false, {9}, {{LinkReport::kTransferDone, 0}}},
      {"ends the transfer", 3, true, false, true, {}, {{LinkReport::kTransferDone, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    view.Clear();
    auto frame = BuildItemFrame(4, 0, 0);
    frame->SetProgressPos(c.pos);
    frame->SetLastOfWrite(c.lastWrite);
    frame->SetLastOfRead(c.lastRead);
    frame->SetEndsTransfer(c.ends);
    cmd.QueueCommand(std::move(frame));
    EXPECT_EQ(Feed(Ack()), 1);
    EXPECT_EQ(view.Progress(), c.progress);
    EXPECT_EQ(view.Posts(), c.posted);
  }
}

// A stand-alone progress bar whose upper bound is 10. It records each position set and each text
// shown.
struct FakeUpgradeBar : UpgradeProgress {
  int nPos = 0, nUpper = 10;
  std::vector<std::string> texts;
  int Pos() const override { return nPos; }
  int Upper() const override { return nUpper; }
  void SetPos(int n) override { nPos = n; }
  void SetText(const char* psz) override { texts.emplace_back(psz); }
};

TEST_F(Parser, FirmwareRepliesAdvanceTheUpdateWindowStepByStep) {
  FakeUpgradeBar bar;
  g_pUpgradeProgress = &bar;
  // Each call queues a firmware packet with the given code and position 1, then answers it with
  // one acknowledgement.
  auto feedCode = [&](char code) {
    auto packet = lumora::model::MakeFrame({.kind = 0xA1, .type = 0x0F}, Bytes(8, 0));
    packet->SetCode(static_cast<unsigned>(code));
    packet->SetProgressPos(1);
    cmd.QueueCommand(std::move(packet));
    EXPECT_EQ(Feed(Ack()), 1);
  };
  feedCode('6');
  EXPECT_EQ(bar.nPos, 1);
  EXPECT_EQ(bar.texts.back(), g_strFwBeginEn);
  bar.texts.clear();
  bar.nPos = 9;
  // Two '8' packets from position 9 show the programming text once and end at the upper bound, 10,
  // without marking the firmware done.
  feedCode('8');  // the first data packet announces programming and stays short of the end
  feedCode('8');  // later ones only advance
  EXPECT_EQ(bar.texts, std::vector<std::string>{g_strFwProgrammingEn});
  EXPECT_EQ(bar.nPos, 10);
  EXPECT_FALSE(g_bFirmwareDone);

  // Code '9' fills the bar to 10, shows the done text for the chosen language, sets
  // g_bFirmwareDone and posts kFirmwareDone with 0x39, the code's character value.
  g_bChineseUi = true;
  bar.nPos = 3;
  feedCode('9');
  EXPECT_EQ(bar.nPos, 10);
  EXPECT_EQ(bar.texts.back(), g_strFwDoneCn);
  EXPECT_TRUE(g_bFirmwareDone);
  EXPECT_EQ(view.Posts(), (std::vector<Posted>{{LinkReport::kFirmwareDone, 0x39}}));

  // The DSP part ends the update only when no microcontroller part follows.
  for (bool bMcu : {true, false}) {
    view.Clear();
    g_bFirmwareHasMcu = bMcu;
    bar.nPos = 2;
    feedCode('<');
    EXPECT_EQ(bar.nPos, bMcu ? 3 : 10);
    EXPECT_EQ(view.Count(LinkReport::kFirmwareDone), bMcu ? 0 : 1);
  }

  // While the window is closing, nothing is written to it.
  g_bUpgradeClosing = true;
  bar.nPos = 5;
  bar.texts.clear();
  feedCode(';');
  EXPECT_EQ(bar.nPos, 5);
  EXPECT_TRUE(bar.texts.empty());
}

}  // namespace
