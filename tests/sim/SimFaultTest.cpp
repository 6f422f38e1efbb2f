// Each injected fault shows on the wire; faults wait for matching requests and run out.
#include <gtest/gtest.h>

#include "tests/sim/SimTestUtil.h"
#include "tools/sim/SimDelivery.h"
#include "tools/sim/SimDevice.h"

namespace lumora::sim {
namespace {

using test::Bytes;

// Builds a request frame with an 8-byte zero payload and item 0 unless given; tests change byKind
// or payload when they need a write.
SimFrame Request(std::uint8_t type, std::uint8_t code, std::uint8_t item = 0) {
  SimFrame f;
  f.byKind = kKindRequest;
  f.byType = type;
  f.byCode = code;
  f.byItem = item;
  f.payload = Bytes(8, 0);
  return f;
}

// The delivery for one request with one fault queued.
SimDelivery With(const SimFault& fault, const SimFrame& request = Request(kTypeSystem, 204)) {
  // A fresh device per call, so the one queued fault meets only this request and cannot leak into
  // the next case.
  SimDevice d;
  d.AddFault(fault);
  return PlanDelivery(d.Receive({SimParseResult::Frame, request}, SimTransport::Direct), 50);
}

// Joins the chunks in order so a split reply can be compared with the whole frame.
Bytes AllBytes(const SimDelivery& d) {
  Bytes all;
  for (const SimChunk& c : d.chunks) all.insert(all.end(), c.bytes.begin(), c.bytes.end());
  return all;
}

// The handshake answer as the wire table writes it.
const Bytes kReply = test::HandFrame(0x53, 0, 9, 204, 0, {0});

TEST(SimFault, NoFaultSendsTheReplyInOnePiece) {
  const SimDelivery d = With(SimFault::Of(SimFaultKind::Drop, 0));  // a zero count is no fault
  ASSERT_EQ(d.chunks.size(), 1u);
  EXPECT_EQ(d.chunks[0].bytes, kReply);
  EXPECT_EQ(d.chunks[0].nDelayMs, 0);
  EXPECT_EQ(d.action, SimLinkAction::None);
}

TEST(SimFault, EachKindShowsOnTheWire) {
  Bytes badCheck = kReply;
  // kReply is 17 bytes, the 16 framing bytes plus a one-byte payload, so index 15 is the check
  // byte and index 16 the last byte; flipping every bit of byte 15 breaks only the check.
  badCheck[15] ^= 0xFF;
  Bytes badEnd = kReply;
  badEnd[16] = 0x55;
  const Bytes garbage = {0x00, 0x13, 0xAA, 0x7D, 0x51, 0xEE, 0x00};
  const Bytes falseSync = {0x7D, 0x7D, 0xEE, 0x51, 0x7D, 0x7D, 0x7D, 0x7D, 0xEE};
  Bytes twice = kReply;
  twice.insert(twice.end(), kReply.begin(), kReply.end());
  Bytes oversized = kReply;
  // Bytes 12 and 13 hold the payload length low byte first; 1000 is 0x03E8, so they become 0xE8
  // and 0x03.
  oversized[12] = 1000 & 0xFF;
  oversized[13] = 1000 >> 8;
  // The check byte is recomputed as the XOR of the non-zero bytes from offset 4 up to the check,
  // so the length is the only fault; zero bytes and the zero payload drop out of the XOR.
  oversized[15] = 0x53 ^ 0x01 ^ 0x09 ^ 0xCC ^ (1000 & 0xFF) ^ (1000 >> 8);

  struct Case {
    const char* name;
    SimFault fault;
    Bytes expected;
  } cases[] = {
      {"wrong check byte", SimFault::Of(SimFaultKind::BadCheck), badCheck},
      {"wrong end byte", SimFault::Of(SimFaultKind::BadEnd), badEnd},
      {"garbage before", SimFault::Garbage(),
       [&] {
         Bytes b = garbage;
         b.insert(b.end(), kReply.begin(), kReply.end());
         return b;
       }()},
      {"false sync before", SimFault::FalseSync(),
       [&] {
         Bytes b = falseSync;
         b.insert(b.end(), kReply.begin(), kReply.end());
         return b;
       }()},
      {"two replies in one chunk", SimFault::Of(SimFaultKind::TwoInOneChunk), twice},
      {"oversized length", SimFault::Oversized(1000), oversized},
      {"reject", SimFault::Of(SimFaultKind::Reject),
       test::HandFrame(0x52, 0, 9, 204, 0, Bytes(8, 0))},
      {"empty data reply", SimFault::Of(SimFaultKind::EmptyData),
       test::HandFrame(0x53, 0, 9, 204, 0, {})},
  };
  // Each case goes through With, so each gets its own device; SCOPED_TRACE names the case that
  // failed.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const SimDelivery d = With(c.fault);
    ASSERT_EQ(d.chunks.size(), 1u);
    EXPECT_EQ(d.chunks[0].bytes, c.expected);
  }
}

TEST(SimFault, OutOfRangeChannelOnABlockReply) {
  // A block reply is 312 bytes, 16 framing bytes plus a 296-byte payload; the fault writes 8 into
  // byte 8.
  const SimDelivery d = With(SimFault::BadChannel(8), Request(kTypeOutput, 7, kItemStored));
  const Bytes wire = AllBytes(d);
  ASSERT_EQ(wire.size(), 312u);
  EXPECT_EQ(wire[8], 8);
  std::uint8_t x = 0;
  // For 312 bytes the check covers indices 4 through 309 and is stored at 310, just before the
  // last byte.
  for (std::size_t i = 4; i < wire.size() - 2; ++i) x ^= wire[i];
  EXPECT_EQ(wire[310], x);  // still a well-formed frame: only the channel is wrong
}

TEST(SimFault, SplitAndSlowRepliesAreTimedPieces) {
  // Cuts at 4 and 11 give three pieces, [0,4), [4,11) and [11,17); a later piece waits kSplitGapMs
  // before it is sent.
  const SimDelivery split = With(SimFault::Split({4, 11}));
  ASSERT_EQ(split.chunks.size(), 3u);
  EXPECT_EQ(split.chunks[0].bytes, Bytes(kReply.begin(), kReply.begin() + 4));
  EXPECT_EQ(split.chunks[1].bytes, Bytes(kReply.begin() + 4, kReply.begin() + 11));
  EXPECT_EQ(split.chunks[1].nDelayMs, kSplitGapMs);
  EXPECT_EQ(AllBytes(split), kReply);

  // Offsets outside the reply, repeated or unsorted are ignored rather than cutting empty pieces.
  EXPECT_EQ(With(SimFault::Split({11, 0, 11, 400})).chunks.size(), 2u);

  // Slow keeps the reply whole and puts its delay on the single chunk.
  const SimDelivery slow = With(SimFault::Slow(250));
  ASSERT_EQ(slow.chunks.size(), 1u);
  EXPECT_EQ(slow.chunks[0].nDelayMs, 250);
  EXPECT_EQ(slow.chunks[0].bytes, kReply);
}

TEST(SimFault, LinkFaultsSendNothingAndActOnTheLink) {
  struct Case {
    SimFault fault;
    SimLinkAction action;
  } cases[] = {
      {SimFault::Of(SimFaultKind::Drop), SimLinkAction::None},
      {SimFault::Of(SimFaultKind::Close), SimLinkAction::Close},
      {SimFault::Of(SimFaultKind::Reset), SimLinkAction::Reset},
      {SimFault::Unplug(120), SimLinkAction::Unplug},
  };
  // Drop sends nothing and leaves the link alone; the other three also name an action, and only
  // Unplug carries a replug delay.
  for (const Case& c : cases) {
    const SimDelivery d = With(c.fault);
    EXPECT_TRUE(d.chunks.empty());
    EXPECT_EQ(d.action, c.action);
  }
  EXPECT_EQ(With(SimFault::Unplug(120)).nReplugAfterMs, 120);
}

TEST(SimFault, CountedFaultWaitsForItsMatchAndRunsOut) {
  SimDevice d;
  SimMatch outputs;
  outputs.type = kTypeOutput;
  // Count 2 and a match on the output type: only matching requests use up the fault.
  d.AddFault(SimFault::Of(SimFaultKind::Reject, 2).When(outputs));
  // Reads the device's first reply directly, with no delivery plan; at() throws if the device gave
  // no reply.
  auto kindOf = [&](const SimFrame& f) {
    return d.Receive({SimParseResult::Frame, f}, SimTransport::Direct).replies.at(0).byKind;
  };
  // A write to item 31 with all-one data; the byte at kOutOffset + 248 shows whether it was
  // stored.
  SimFrame write = Request(kTypeOutput, 0, 31);
  write.byKind = kKindWrite;
  write.payload = {1, 1, 1, 1, 1, 1, 1, 1};

  // The system request does not match, so it uses up no count; PendingFaults still drops to 1 only
  // after the first rejected write.
  EXPECT_EQ(kindOf(Request(kTypeSystem, 204)), kKindData);  // not matched: untouched
  EXPECT_EQ(kindOf(write), kKindReject);
  EXPECT_EQ(d.Current()[kOutOffset + 248], 0);  // a rejected write is not applied
  EXPECT_EQ(d.PendingFaults(), 1u);
  EXPECT_EQ(kindOf(write), kKindReject);
  EXPECT_EQ(d.PendingFaults(), 0u);
  EXPECT_EQ(kindOf(write), kKindAck);
  EXPECT_EQ(d.Current()[kOutOffset + 248], 1);
}

TEST(SimFault, FaultsApplyInQueueOrder) {
  SimDevice d;
  // Faults are taken one per request from the front: the first ask meets Drop, the second Reject,
  // the third nothing.
  d.AddFault(SimFault::Of(SimFaultKind::Drop));
  d.AddFault(SimFault::Of(SimFaultKind::Reject));
  auto ask = [&] {
    return PlanDelivery(
        d.Receive({SimParseResult::Frame, Request(kTypeSystem, 204)}, SimTransport::Direct), 0);
  };
  EXPECT_TRUE(ask().chunks.empty());
  // Byte 4 of a reply frame is its kind.
  EXPECT_EQ(AllBytes(ask())[4], kKindReject);
  EXPECT_EQ(AllBytes(ask()), kReply);
  d.AddFault(SimFault::Of(SimFaultKind::Drop));
  // ClearFaults discards the Drop just queued, so the next ask gets the normal reply.
  d.ClearFaults();
  EXPECT_EQ(AllBytes(ask()), kReply);
}

}  // namespace
}  // namespace lumora::sim
