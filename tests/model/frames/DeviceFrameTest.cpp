// Frames checked against fixtures written from the wire layout:
//   7D 7D 7D EE | kind | id | preset | type | channel/item code | item | link | 0 | N lo | N hi |
//   payload | XOR of kind..payload | AA
#include "model/frames/DeviceFrame.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "model/DeviceImage.h"
#include "model/Globals.h"
#include "model/OutputLinks.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Turns a built frame into a byte vector. A null result becomes an empty vector, so a refused
// build fails the comparison with the expected bytes and does not dereference null.
Bytes FrameBytes(const std::unique_ptr<CSendData>& p) {
  if (!p) return {};
  return Bytes(p->GetData(), p->GetData() + p->GetSize());
}

// Check byte as the device computes it: kind through the last payload byte.
std::uint8_t XorCheck(const Bytes& frame) {
  std::uint8_t x = 0;
  // Starts at 4 to skip the three 7D bytes and EE. It stops two short of the end so the check byte
  // and the closing AA are left out. The result can then be compared with the byte just before AA.
  for (std::size_t i = 4; i + 2 < frame.size(); ++i) x ^= frame[i];
  return x;
}

void UnlinkAll() {
  // Each output is put in its own group, which means no output is linked. The tests read and write
  // the shared globals, so SetUp calls this before each test to keep one test's links out of the
  // next.
  for (int i = 0; i < 8; ++i) g_nLinkGroup[i] = i;
}

// Bytes 0..n-1 of a block set to (seed + i) & 0xFF.
template <typename Block>
void Pattern(Block& block, int seed) {
  // Byte i gets (seed + i) & 0xFF. A payload byte then shows which block offset it came from: with
  // seed 0, byte 287 reads 287 & 0xFF = 31.
  for (std::size_t i = 0; i < Block::kSize; ++i) block[i] = static_cast<std::uint8_t>(seed + i);
}

class Frames : public ::testing::Test {
 protected:
  void SetUp() override { UnlinkAll(); }
};

TEST_F(Frames, OutputItemOfLinkedOutputMatchesTheWireLayout) {
  g_nLinkGroup[3] = 2;  // outputs 3 and 4 share a group
  // Item 5 of an output block is bytes 5 * 8 = 40 through 47. Channel 2 is the third output,
  // zero-based.
  for (int i = 0; i < 8; ++i) g_CurPreset.out[2][40 + i] = static_cast<std::uint8_t>(0x11 + i);

  // Bytes 10 and 12 are the link flag 1 and the length 8. The check byte A2 is the XOR of A1
  // through 18: the header bytes give AA and the payload 11..18 gives 08, and AA ^ 08 = A2.
  const Bytes expected = {0x7D, 0x7D, 0x7D, 0xEE, 0xA1, 0x01, 0x00, 0x04, 0x02, 0x05, 0x01, 0x00,
                          0x08, 0x00, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x18, 0xA2, 0xAA};
  EXPECT_EQ(FrameBytes(BuildItemFrame(4, 2, 5)), expected);
  EXPECT_FALSE(g_bBulkQueued) << "a single item is not a whole block";
}

TEST_F(Frames, LockedOutputItemIsScrambledWithTheKey) {
  for (int i = 0; i < 8; ++i) g_CurPreset.out[2][40 + i] = static_cast<std::uint8_t>(0x11 + i);
  g_bDataLocked = true;
  const Bytes frame = FrameBytes(BuildItemFrame(4, 2, 5));
  ASSERT_EQ(frame.size(), 24u);
  // With the lock set, each payload byte is XORed with 0x5C, so 0x11 becomes 0x4D. The check byte
  // is computed over the scrambled bytes.
  EXPECT_THAT(Bytes(frame.begin() + 14, frame.begin() + 22),
              ::testing::ElementsAre(0x4D, 0x4E, 0x4F, 0x48, 0x49, 0x4A, 0x4B, 0x44));
  EXPECT_EQ(frame[22], XorCheck(frame));
  // SetUp left every output unlinked, so the link byte stays 0 even though the payload is
  // scrambled.
  EXPECT_EQ(frame[10], 0);

  // The lock scrambles output items only.
  for (int i = 0; i < 8; ++i) g_CurPreset.music[0][40 + i] = static_cast<std::uint8_t>(0x11 + i);
  // Type 3 is a music block, and its item goes out unscrambled under the same lock.
  EXPECT_EQ(FrameBytes(BuildItemFrame(3, 0, 5))[14], 0x11);
}

TEST_F(Frames, LinkFlagOnlyForItemsTheDeviceRepeatsOnTheLinkedOutput) {
  g_nLinkGroup[1] = 0;  // outputs 1 and 2 linked
  struct Case {
    int item;
    std::uint8_t link;
  };
  // Output channel 0 is linked here. The table fixes which items carry link byte 1 (0 to 30, 32
  // and 33) and which carry 0 (31 and 34 to 36).
  for (const Case c : {Case{0, 1}, Case{30, 1}, Case{31, 0}, Case{32, 1}, Case{33, 1}, Case{34, 0},
                       Case{35, 0}, Case{36, 0}}) {
    const Bytes frame = FrameBytes(BuildItemFrame(4, 0, c.item));
    ASSERT_EQ(frame.size(), 24u) << c.item;
    EXPECT_EQ(frame[9], c.item);
    EXPECT_EQ(frame[10], c.link) << "item " << c.item;
    EXPECT_EQ(frame[22], XorCheck(frame));
  }
  // Channel 4 is still its own group after SetUp, so even item 0 carries no link flag.
  EXPECT_EQ(FrameBytes(BuildItemFrame(4, 4, 0))[10], 0) << "output 5 is not linked";
}

TEST_F(Frames, ItemFramesOfEachBlockTakeTheirSlot) {
  Pattern(g_CurPreset.mic, 1);
  Pattern(g_CurPreset.effect, 2);
  Pattern(g_CurPreset.music[5], 3);
  struct Case {
    int type, channel, item;
    int first;  // first payload byte: the slot's first byte, before wrapping to a byte
  };
  // Each item occupies 8 bytes starting at item * 8. Music channel 5 item 35 starts at 280, and
  // with seed 3 the first payload byte is 283 & 0xFF = 27.
  for (const Case c : {Case{1, 0, 13, 1 + 104}, Case{2, 0, 18, 2 + 144}, Case{3, 5, 35, 3 + 280}}) {
    const Bytes frame = FrameBytes(BuildItemFrame(c.type, c.channel, c.item));
    ASSERT_EQ(frame.size(), 24u);
    EXPECT_EQ(frame[7], c.type);
    EXPECT_EQ(frame[8], c.channel);
    EXPECT_EQ(frame[14], c.first & 0xFF);
    EXPECT_EQ(frame[21], (c.first + 7) & 0xFF);
  }
}

TEST_F(Frames, StatusRequestCarriesZerosWhateverWasBuiltBefore) {
  // Fills output 0 with EE and builds an item frame first. A status request built afterwards must
  // not pick up that payload.
  g_CurPreset.out[0].bytes.fill(0xEE);
  ASSERT_TRUE(BuildItemFrame(4, 0, 0));
  // Check byte A1 is the XOR of A2, 01, 09, 03 and 08, since every other byte from the kind onward
  // is zero.
  const Bytes expected = {0x7D, 0x7D, 0x7D, 0xEE, 0xA2, 0x01, 0x00, 0x09, 0x03, 0x00, 0x00, 0x00,
                          0x08, 0x00, 0,    0,    0,    0,    0,    0,    0,    0,    0xA1, 0xAA};
  EXPECT_EQ(FrameBytes(BuildItemFrame(7, 0, 0)), expected);
}

TEST_F(Frames, OnlyTheStatusRequestIsRecognisedAsOne) {
  EXPECT_TRUE(IsStatusRequest(*BuildItemFrame(7, 0, 0)));
  EXPECT_FALSE(IsStatusRequest(*BuildItemFrame(4, 0, 3)));
  EXPECT_FALSE(IsStatusRequest(*BuildSystemRequestFrame(4, 0)));
  EXPECT_FALSE(IsStatusRequest(*BuildType9Frame(2, 0)));  // a write of a system item
  // A default-constructed frame with no bytes is not a status request either.
  EXPECT_FALSE(IsStatusRequest(CSendData{}));
}

TEST_F(Frames, BlockRequestsChooseTheItemByteAndCheckTheHeader) {
  struct Case {
    int preset, type, channel;
    bool recall;
    std::uint8_t item, check;
  };
  // The cases show the item byte is 0x00 only for a recall of a non-zero preset. Preset 0 gets
  // 0x77 whether or not it is a recall. The check byte changes with the preset, type, channel and
  // item bytes.
  for (const Case c : {Case{0, 4, 7, false, 0x77, 0xDF}, Case{0, 4, 7, true, 0x77, 0xDF},
                       Case{3, 3, 5, true, 0x00, 0xAE}, Case{3, 3, 5, false, 0x77, 0xD9},
                       Case{6, 1, 0, true, 0x00, 0xAC}, Case{0, 2, 0, false, 0x77, 0xDE}}) {
    const auto p = static_cast<std::uint8_t>(c.preset);
    const auto t = static_cast<std::uint8_t>(c.type);
    const auto ch = static_cast<std::uint8_t>(c.channel);
    const Bytes expected = {0x7D, 0x7D, 0x7D, 0xEE, 0xA2, 0x01, p, t, ch, c.item, 0x00,    0x00,
                            0x08, 0x00, 0,    0,    0,    0,    0, 0, 0,  0,      c.check, 0xAA};
    EXPECT_EQ(FrameBytes(BuildRequestFrame(c.preset, c.type, c.channel, c.recall)), expected)
        << c.preset << "/" << c.type << "/" << c.channel << " recall " << c.recall;
  }
}

// System request item 204 goes in the channel byte (0xCC). Byte 9 stays 0.
TEST_F(Frames, HandshakeRequestIsItem204) {
  const Bytes expected = {0x7D, 0x7D, 0x7D, 0xEE, 0xA2, 0x01, 0x00, 0x09, 0xCC, 0x00, 0x00, 0x00,
                          0x08, 0x00, 0,    0,    0,    0,    0,    0,    0,    0,    0x6E, 0xAA};
  EXPECT_EQ(FrameBytes(BuildSystemRequestFrame(204, 0)), expected);
  // The second argument lands in the preset byte (byte 6), and the item lands in byte 8.
  const Bytes name = FrameBytes(BuildSystemRequestFrame(0, 4));
  ASSERT_EQ(name.size(), 24u);
  EXPECT_EQ(name[6], 4);
  EXPECT_EQ(name[8], 0);
  EXPECT_EQ(name[22], XorCheck(name));
}

TEST_F(Frames, WholeBlocksHaveTheirLengths) {
  Pattern(g_CurPreset.effect, 9);
  struct Case {
    int type, channel;
    std::size_t total;
    std::uint8_t lenLo, lenHi;
  };
  // Total length is payload plus 16 bytes of header, check and end. For example, type 4 carries
  // 296 = 0x128 bytes, written as lo 0x28, hi 1.
  for (const Case c : {Case{1, 0, 128, 112, 0}, Case{2, 0, 112, 96, 0}, Case{3, 4, 304, 0x20, 1},
                       Case{4, 7, 312, 0x28, 1}}) {
    const Bytes frame = FrameBytes(BuildBlockFrame(0, c.type, c.channel, true, true));
    ASSERT_EQ(frame.size(), c.total) << c.type;
    EXPECT_EQ(frame[4], 0xA1);
    EXPECT_EQ(frame[7], c.type);
    EXPECT_EQ(frame[8], c.channel);
    EXPECT_EQ(frame[9], 0);
    EXPECT_EQ(frame[12], c.lenLo);
    EXPECT_EQ(frame[13], c.lenHi);
    EXPECT_EQ(frame[c.total - 2], XorCheck(frame));
    EXPECT_EQ(frame[c.total - 1], 0xAA);
  }
  // The effect block goes out as its first 96 bytes.
  const Bytes effect = FrameBytes(BuildBlockFrame(0, 2, 0, true, true));
  // With seed 9, payload byte 95 reads 9 + 95 = 104. This shows the frame carries the first 96 of
  // the effect block's bytes.
  EXPECT_EQ(effect[14], 9);
  EXPECT_EQ(effect[14 + 95], 9 + 95);
}

TEST_F(Frames, LockedCurrentOutputOneCarriesMarkerAndScrambledPassword) {
  Pattern(g_CurPreset.out[0], 0);
  // Stored slot index 1 is the one BuildBlockFrame reads for preset number 2, as the stored frame
  // below shows.
  g_StoredPreset[1].out[0] = g_CurPreset.out[0];
  g_bDataLocked = true;
  g_strLockPassword = "ab12cd";

  const Bytes frame = FrameBytes(BuildBlockFrame(0, 4, 0, true, true));
  ASSERT_EQ(frame.size(), 312u);
  EXPECT_THAT(Bytes(frame.begin(), frame.begin() + 14),
              ::testing::ElementsAre(0x7D, 0x7D, 0x7D, 0xEE, 0xA1, 0x01, 0x00, 0x04, 0x00, 0x00,
                                     0x00, 0x00, 0x28, 0x01));
  const std::uint8_t* payload = frame.data() + 14;
  // Current output 1 under the lock is XORed with 0x5C except at byte 288, which carries the
  // marker 0x21 in clear. Bytes 290 to 295 carry the scrambled password instead of the block's own
  // bytes.
  EXPECT_EQ(payload[0], 0x00 ^ 0x5C);
  EXPECT_EQ(payload[100], 100 ^ 0x5C);
  EXPECT_EQ(payload[287], (287 & 0xFF) ^ 0x5C);
  EXPECT_EQ(payload[288], 0x21) << "the marker travels in clear";
  EXPECT_EQ(payload[289], (289 & 0xFF) ^ 0x5C) << "the EQ-band mode byte is scrambled";
  EXPECT_THAT(Bytes(payload + 290, payload + 296),
              ::testing::ElementsAre('a' ^ 0x5C, 'b' ^ 0x5C, '1' ^ 0x5C, '2' ^ 0x5C, 'c' ^ 0x5C,
                                     'd' ^ 0x5C));
  EXPECT_EQ(frame[310], XorCheck(frame));

  // The same block from a stored preset leaves unchanged, with its preset number.
  const Bytes stored = FrameBytes(BuildBlockFrame(2, 4, 0, false, true));
  ASSERT_EQ(stored.size(), 312u);
  EXPECT_EQ(stored[6], 2);
  EXPECT_TRUE(std::equal(stored.begin() + 14, stored.begin() + 310,
                         g_StoredPreset[1].out[0].bytes.begin()));
  // Building the frame does not touch the image.
  EXPECT_EQ(g_CurPreset.out[0][288], 288 & 0xFF);
  EXPECT_EQ(g_CurPreset.out[0][290], 290 & 0xFF);
}

TEST_F(Frames, LockPasswordTakesAtMostSixBytesAndShortOnesArePaddedWithZeros) {
  g_bDataLocked = true;
  struct Case {
    std::string password;
    Bytes clear;  // bytes 290..295 before scrambling
  };
  // The password takes bytes 290 to 295. A short password is padded with zeros and a long one is
  // cut at six bytes. Each of the six is then XORed with 0x5C.
  for (const Case& c : {Case{"ab", {'a', 'b', 0, 0, 0, 0}}, Case{"", {0, 0, 0, 0, 0, 0}},
                        Case{"abcdefghijk", {'a', 'b', 'c', 'd', 'e', 'f'}}}) {
    g_strLockPassword = c.password;
    const Bytes frame = FrameBytes(BuildBlockFrame(0, 4, 0, true, true));
    ASSERT_EQ(frame.size(), 312u);
    for (std::size_t i = 0; i < 6; ++i)
      EXPECT_EQ(frame[14 + 290 + i] ^ 0x5C, c.clear[i]) << "'" << c.password << "' byte " << i;
  }
}

TEST_F(Frames, LockTransformOfOtherOutputsAndOfAnUnlockedPreset) {
  Pattern(g_CurPreset.out[0], 0);
  Pattern(g_CurPreset.out[5], 0);

  g_bDataLocked = true;
  const Bytes six = FrameBytes(BuildBlockFrame(0, 4, 5, true, true));
  ASSERT_EQ(six.size(), 312u);
  // Output 6 has no marker or password slot. Bytes 288 to 295 are scrambled like every other byte.
  for (std::size_t i : {0u, 288u, 290u, 295u})
    EXPECT_EQ(six[14 + i], (i & 0xFF) ^ 0x5C) << "output 6 is scrambled whole, byte " << i;

  g_bDataLocked = false;
  g_bUnlocked = true;
  // When the preset is unlocked, output 1 carries the marker byte 0x20 and the rest of the block
  // unscrambled. Output 6 carries its own byte 288.
  const Bytes one = FrameBytes(BuildBlockFrame(0, 4, 0, true, true));
  EXPECT_EQ(one[14 + 288], 0x20) << "unlocked: the marker reads open";
  EXPECT_EQ(one[14 + 289], 289 & 0xFF);
  EXPECT_EQ(one[14 + 5], 5);
  EXPECT_EQ(FrameBytes(BuildBlockFrame(0, 4, 5, true, true))[14 + 288], 288 & 0xFF);

  g_bUnlocked = false;
  // With neither flag set, byte 288 is the block's own value.
  EXPECT_EQ(FrameBytes(BuildBlockFrame(0, 4, 0, true, true))[14 + 288], 288 & 0xFF);
}

TEST_F(Frames, OutputBlockCarriesTheLinkFlag) {
  // Outputs 7 and 8 share a group. Both current and stored output blocks for channel 7 carry link
  // byte 1, while output 1 and music blocks carry 0.
  g_nLinkGroup[6] = 7;
  EXPECT_EQ(FrameBytes(BuildBlockFrame(0, 4, 7, true, true))[10], 1);
  EXPECT_EQ(FrameBytes(BuildBlockFrame(1, 4, 7, false, true))[10], 1);
  EXPECT_EQ(FrameBytes(BuildBlockFrame(0, 4, 0, true, true))[10], 0);
  EXPECT_EQ(FrameBytes(BuildBlockFrame(0, 3, 0, true, true))[10], 0);
}

TEST_F(Frames, OnlyCurrentMusicAndOutputBlocksMarkBulkQueued) {
  struct Case {
    int preset, type;
    bool current, marks;
  };
  // Only whole music (type 3) or output (type 4) blocks of the current preset set g_bBulkQueued.
  // Mic, effect and stored blocks do not.
  for (const Case c :
       {Case{0, 1, true, false}, Case{0, 2, true, false}, Case{0, 3, true, true},
        Case{0, 4, true, true}, Case{1, 3, false, false}, Case{6, 4, false, false}}) {
    g_bBulkQueued = false;
    ASSERT_TRUE(BuildBlockFrame(c.preset, c.type, 0, c.current, true));
    EXPECT_EQ(g_bBulkQueued.load(), c.marks) << c.type << (c.current ? " current" : " stored");
  }
}

TEST_F(Frames, PresetNameIsCutToFifteenBytesAndTerminated) {
  // Sixteen name bytes go into stored slot index 2, which is preset 3.
  for (int i = 0; i < 16; ++i) g_StoredPreset[2].name[i] = static_cast<std::uint8_t>('A' + i);
  // Only 15 of the name bytes are sent ('A' to 'O'), followed by a zero terminator. That gives a
  // 16-byte payload.
  const Bytes expected = {0x7D, 0x7D, 0x7D, 0xEE, 0xA1, 0x01, 0x03, 0x09, 0x00, 0x00, 0x00,
                          0x00, 0x10, 0x00, 'A',  'B',  'C',  'D',  'E',  'F',  'G',  'H',
                          'I',  'J',  'K',  'L',  'M',  'N',  'O',  0x00, 0xFA, 0xAA};
  EXPECT_EQ(FrameBytes(BuildType9Frame(0, 3)), expected);

  const char name[] = "Custom";
  std::copy(name, name + 7, g_CurPreset.name.begin());
  const Bytes current = FrameBytes(BuildType9Frame(0, 0));
  ASSERT_EQ(current.size(), 32u);
  EXPECT_EQ(std::string(current.begin() + 14, current.begin() + 20), "Custom");
  EXPECT_EQ(current[6], 0);
}

TEST_F(Frames, SystemItemsCarryTheirRegion) {
  // Byte i of the system block holds i + 1, so a payload's first byte gives the region offset plus
  // one.
  for (std::size_t i = 0; i < DeviceSystemBlock::kSize; ++i)
    g_DevSys.data()[i] = static_cast<std::uint8_t>(i + 1);
  struct Case {
    int item;
    std::size_t total;
    std::uint8_t first, last;  // first and last payload byte
  };
  // Offsets of the regions in the system block: sound_delay_field 12, pc_source_set 78,
  // system_data 86, system_spk_type 94, cur_password_data 102, system_extra 110.
  for (const Case c :
       {Case{2, 24, 79, 86}, Case{5, 24, 87, 94}, Case{6, 24, 95, 102}, Case{8, 24, 111, 118},
        Case{52, 17, 103, 103}, Case{64, 82, 13, 78}, Case{65, 24, 0, 0}, Case{96, 24, 0, 0}}) {
    const Bytes frame = FrameBytes(BuildType9Frame(c.item, 2));
    ASSERT_EQ(frame.size(), c.total) << "item " << c.item;
    EXPECT_EQ(frame[4], 0xA1);
    EXPECT_EQ(frame[6], 2);
    EXPECT_EQ(frame[7], 9);
    EXPECT_EQ(frame[8], c.item);
    EXPECT_EQ(frame[14], c.first) << "item " << c.item;
    EXPECT_EQ(frame[c.total - 3], c.last) << "item " << c.item;
    EXPECT_EQ(frame[c.total - 2], XorCheck(frame));
  }
}

TEST_F(Frames, BadAddressesBuildNothingAndChangeNothing) {
  // The lock is set so that a build which scrambled or marked the image before refusing would show
  // up in the memcmp below.
  g_bDataLocked = true;
  const PresetImage before = g_CurPreset;
  EXPECT_FALSE(BuildItemFrame(4, 8, 0));
  EXPECT_FALSE(BuildItemFrame(4, -1, 0));
  EXPECT_FALSE(BuildItemFrame(4, 0, 37));
  EXPECT_FALSE(BuildItemFrame(4, 0, -1));
  EXPECT_FALSE(BuildItemFrame(3, 6, 0));
  EXPECT_FALSE(BuildItemFrame(3, 0, 36));
  EXPECT_FALSE(BuildItemFrame(1, 1, 0));
  EXPECT_FALSE(BuildItemFrame(1, 0, 14));
  EXPECT_FALSE(BuildItemFrame(2, 0, 19));
  // An out-of-range channel is refused rather than cut to a byte, so 256 is not read as channel 0.
  EXPECT_FALSE(BuildItemFrame(2, 256, 0));
  EXPECT_FALSE(BuildItemFrame(9, 0, 0));
  EXPECT_FALSE(BuildBlockFrame(0, 4, 0, false, true)) << "stored presets are 1..6";
  EXPECT_FALSE(BuildBlockFrame(7, 4, 0, false, true));
  EXPECT_FALSE(BuildBlockFrame(0, 4, 8, true, true));
  EXPECT_FALSE(BuildBlockFrame(0, 5, 0, true, true));
  EXPECT_FALSE(BuildBlockFrame(256, 4, 0, true, true));
  EXPECT_FALSE(BuildRequestFrame(7, 4, 0, false));
  EXPECT_FALSE(BuildRequestFrame(0, 4, 8, false));
  EXPECT_FALSE(BuildRequestFrame(0, 9, 0, false));
  EXPECT_FALSE(BuildSystemRequestFrame(256, 0));
  EXPECT_FALSE(BuildSystemRequestFrame(0, -1));
  EXPECT_FALSE(BuildType9Frame(4, 0)) << "the version text is read only";
  EXPECT_FALSE(BuildType9Frame(3, 0));
  EXPECT_FALSE(BuildType9Frame(0, 7));
  EXPECT_FALSE(BuildType9Frame(5, 256));
  EXPECT_FALSE(g_bBulkQueued);
  // No refused build may change the current preset image, even with the lock on.
  EXPECT_EQ(std::memcmp(before.data(), g_CurPreset.data(), PresetImage::kSize), 0);
}

TEST(FinishFrame, CompletesAFrameOrRefusesAWrongLength) {
  // Header and a 2-byte payload written by hand; the rest is left for FinishFrame.
  Bytes frame = {0,    0,    0,    0,    0xA1, 0x01, 0x00, 0x09, 0x36,
                 0x00, 0x00, 0x00, 0x02, 0x00, 0x10, 0x20, 0,    0};
  // FinishFrame returns the check byte it writes. Here 0xAD is A1 ^ 01 ^ 09 ^ 36 ^ 02 ^ 10 ^ 20.
  EXPECT_EQ(FinishFrame(frame.data(), 18), 0xAD);
  const Bytes expected = {0x7D, 0x7D, 0x7D, 0xEE, 0xA1, 0x01, 0x00, 0x09, 0x36,
                          0x00, 0x00, 0x00, 0x02, 0x00, 0x10, 0x20, 0xAD, 0xAA};
  EXPECT_EQ(frame, expected);

  Bytes wrong = expected;
  wrong[16] = wrong[17] = 0;
  const Bytes unchanged = wrong;
  // A length that disagrees with the header returns -1 and leaves every byte as it was, sync bytes
  // included.
  EXPECT_EQ(FinishFrame(wrong.data(), 17), -1);
  EXPECT_EQ(FinishFrame(wrong.data(), 15), -1);
  EXPECT_EQ(wrong, unchanged);
  EXPECT_EQ(FinishFrame(nullptr, 18), -1);
}

}  // namespace
