// The simulator's frame codec against frames written from the wire table.
#include <gtest/gtest.h>

#include "tests/sim/SimTestUtil.h"
#include "tools/sim/SimFrame.h"
#include "tools/sim/SimReassembler.h"

namespace lumora::sim {
namespace {

using test::Bytes;

// The handshake request (system item 204): check = A2^01^00^09^CC^00^00^00^08^00 = 6E.
const Bytes kHandshake = {0x7D, 0x7D, 0x7D, 0xEE, 0xA2, 0x01, 0x00, 0x09, 0xCC, 0x00, 0x00, 0x00,
                          0x08, 0x00, 0,    0,    0,    0,    0,    0,    0,    0,    0x6E, 0xAA};
// Its answer: one data byte 0; check = 53^01^09^CC^01 = 96.
const Bytes kHandshakeReply = {0x7D, 0x7D, 0x7D, 0xEE, 0x53, 0x01, 0x00, 0x09, 0xCC,
                               0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x96, 0xAA};

// A data reply to system item 204 with one zero data byte must encode to the reply frame byte for
// byte.
TEST(SimCodec, EncodesTheWireLayout) {
  SimFrame reply;
  reply.byKind = kKindData;
  reply.byType = kTypeSystem;
  reply.byCode = 204;
  reply.payload = {0};
  EXPECT_EQ(EncodeFrame(reply), kHandshakeReply);

  // One output item with the link flag: 7D 7D 7D EE A1 01 00 04 02 05 01 00 08 00, 8 bytes.
  SimFrame item;
  item.byKind = kKindWrite;
  item.byType = kTypeOutput;
  item.byCode = 2;
  item.byItem = 5;
  item.byLink = 1;
  item.payload = {1, 2, 3, 4, 5, 6, 7, 8};
  const Bytes wire = EncodeFrame(item);
  // Eight payload bytes make 24 in all: 14 header bytes, the payload at 14..21, the check byte at
  // 22 and the end byte at 23.
  ASSERT_EQ(wire.size(), 24u);
  EXPECT_EQ(
      Bytes(wire.begin(), wire.begin() + 14),
      (Bytes{0x7D, 0x7D, 0x7D, 0xEE, 0xA1, 0x01, 0x00, 0x04, 0x02, 0x05, 0x01, 0x00, 0x08, 0x00}));
  // The check is the XOR of each header byte after the four sync bytes and of each payload byte;
  // the header's zero bytes leave it unchanged, so they are omitted here.
  EXPECT_EQ(wire[22],
            0xA1 ^ 0x01 ^ 0x04 ^ 0x02 ^ 0x05 ^ 0x01 ^ 0x08 ^ 1 ^ 2 ^ 3 ^ 4 ^ 5 ^ 6 ^ 7 ^ 8);
  EXPECT_EQ(wire[23], 0xAA);
}

TEST(SimCodec, DecodesEveryHeaderField) {
  SimReassembler r;
  // Each field gets its own value, so that a field decoded into the wrong member would show.
  const auto out = r.Feed(test::HandFrame(0xA2, 3, 4, 7, 0x77, Bytes(8, 0), 1));
  ASSERT_EQ(out.size(), 1u);
  const SimFrame& f = out[0].frame;
  EXPECT_EQ(out[0].result, SimParseResult::Frame);
  EXPECT_EQ(f.byKind, 0xA2);
  EXPECT_EQ(f.byDevice, 1);
  EXPECT_EQ(f.byPreset, 3);
  EXPECT_EQ(f.byType, 4);
  EXPECT_EQ(f.byCode, 7);
  EXPECT_EQ(f.byItem, 0x77);
  EXPECT_EQ(f.byLink, 1);
  EXPECT_EQ(f.payload, Bytes(8, 0));
}

// Concatenates byte runs, to build streams with garbage before a frame or with several frames in
// one chunk.
Bytes Join(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

// Takes its frame by value and returns the copy with one byte replaced, so a frame can be spoiled
// at its check or end byte.
Bytes WithByte(Bytes b, std::size_t at, std::uint8_t value) {
  b[at] = value;
  return b;
}

struct ReassemblyCase {
  const char* name;
  std::vector<Bytes> chunks;
  std::vector<SimParseResult> expected;
};

TEST(SimReassembler, FindsFramesInWhateverPiecesArrive) {
  using R = SimParseResult;
  // Two such reports in a row must give two frames, so the zeros after the first frame are skipped
  // rather than read as a start.
  Bytes report(64, 0);  // a USB report: the frame, then zero filler
  std::copy(kHandshake.begin(), kHandshake.end(), report.begin());
  Bytes enter;
  // The enter pattern is 32 pairs of 43 11, 64 bytes in all; one byte fewer is reported as
  // nothing.
  for (int i = 0; i < 32; ++i) enter.insert(enter.end(), {0x43, 0x11});
  Bytes oversized = kHandshake;
  // Bytes 12 and 13 hold the length low byte first: FF 01 gives 0xFF + 1 * 256 = 511.
  oversized[12] = 0xFF;
  oversized[13] = 0x01;  // 511 bytes: more than any request

  // Each case lists the results expected, in order, over all its chunks; an empty list means
  // nothing may be reported.
  const std::vector<ReassemblyCase> cases = {
      {"whole", {kHandshake}, {R::Frame}},
      {"sync split 7D 7D | 7D EE",
       {Bytes(kHandshake.begin(), kHandshake.begin() + 2),
        Bytes(kHandshake.begin() + 2, kHandshake.end())},
       {R::Frame}},
      {"one byte at a time", {}, {R::Frame}},
      {"report with zero filler", {report, report}, {R::Frame, R::Frame}},
      {"garbage and a fourth sync byte before",
       {Join({{0x00, 0x13, 0x7D}, kHandshake})},
       {R::Frame}},
      {"7D 7D EE is no start", {Join({{0x7D, 0x7D, 0xEE, 0xA2}, kHandshake})}, {R::Frame}},
      {"two frames in one chunk", {Join({kHandshake, kHandshake})}, {R::Frame, R::Frame}},
      {"wrong check byte", {WithByte(kHandshake, 22, 0x6F)}, {R::BadCheck}},
      {"wrong end byte", {WithByte(kHandshake, 23, 0xAB)}, {R::BadEnd}},
      {"oversized length, then a good frame", {oversized, kHandshake}, {R::Oversized, R::Frame}},
      {"enter pattern", {enter}, {R::EnterPattern}},
      {"enter pattern one byte short", {Bytes(enter.begin(), enter.end() - 1)}, {}},
      {"enter reports as sent: 0 then the pattern",
       {Join({{0}, enter, {0}, enter})},
       {R::EnterPattern, R::EnterPattern}},
  };
  for (const ReassemblyCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<Bytes> chunks = c.chunks;
    // An empty chunk list stands for the handshake fed one byte per chunk, built here from
    // kHandshake.
    if (chunks.empty())
      for (std::uint8_t b : kHandshake) chunks.push_back({b});
    // A fresh reassembler for each case, so that bytes left over from one case cannot complete a
    // frame in the next.
    SimReassembler r;
    std::vector<SimParseResult> got;
    for (const Bytes& chunk : chunks)
      for (const SimParsed& p : r.Feed(chunk)) got.push_back(p.result);
    EXPECT_EQ(got, c.expected);
  }
}

// Splitting a frame with a 296-byte payload at every offset from 1 to size - 1 must give nothing
// from the first piece and one whole frame from the second, so a partial frame is kept across
// calls to Feed.
TEST(SimReassembler, SplitAtEveryOffsetYieldsTheSameFrame) {
  const Bytes block = test::HandFrame(0xA1, 0, 4, 7, 0, Bytes(296, 0x5A));
  for (std::size_t at = 1; at < block.size(); ++at) {
    SimReassembler r;
    auto first = r.Feed(std::span(block).first(at));
    auto second = r.Feed(std::span(block).subspan(at));
    ASSERT_TRUE(first.empty()) << at;
    ASSERT_EQ(second.size(), 1u) << at;
    EXPECT_EQ(second[0].result, SimParseResult::Frame);
    EXPECT_EQ(second[0].frame.payload, Bytes(296, 0x5A));
  }
}

}  // namespace
}  // namespace lumora::sim
