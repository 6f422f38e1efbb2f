// How the simulated processor answers each request and what it stores.
#include <gtest/gtest.h>

#include <cstring>

#include "tools/sim/SimDevice.h"

namespace lumora::sim {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Fills only kind, preset, type, code, item and payload; device and link keep whatever a
// default-built SimFrame holds.
SimFrame Make(std::uint8_t kind, std::uint8_t preset, std::uint8_t type, std::uint8_t code,
              std::uint8_t item, Bytes payload) {
  SimFrame f;
  f.byKind = kind;
  f.byPreset = preset;
  f.byType = type;
  f.byCode = code;
  f.byItem = item;
  f.payload = std::move(payload);
  return f;
}

// A request carries eight zero payload bytes whatever it asks for.
SimFrame Request(std::uint8_t preset, std::uint8_t type, std::uint8_t code, std::uint8_t item = 0) {
  return Make(kKindRequest, preset, type, code, item, Bytes(8, 0));
}

SimFrame WriteFrame(std::uint8_t preset, std::uint8_t type, std::uint8_t code, std::uint8_t item,
                    Bytes payload) {
  return Make(kKindWrite, preset, type, code, item, std::move(payload));
}

// Hands the frame to the device as if the reassembler had parsed it whole, over Direct unless
// another transport is named.
SimOutcome Send(SimDevice& d, const SimFrame& f, SimTransport t = SimTransport::Direct) {
  return d.Receive({SimParseResult::Frame, f}, t);
}

// The one reply to a request, checked to echo the request's header.
SimFrame Ask(SimDevice& d, const SimFrame& f, SimTransport t = SimTransport::Direct) {
  const SimOutcome out = Send(d, f, t);
  EXPECT_EQ(out.replies.size(), 1u);
  // With no reply an empty frame is returned, so the caller's checks fail on its fields instead of
  // indexing an empty vector.
  if (out.replies.empty()) return {};
  const SimFrame& r = out.replies[0];
  EXPECT_EQ(r.byPreset, f.byPreset);
  EXPECT_EQ(r.byType, f.byType);
  EXPECT_EQ(r.byCode, f.byCode);
  EXPECT_EQ(r.byItem, f.byItem);
  return r;
}

// An image whose every byte tells where it lies, seeded so images differ.
SimPresetImage Patterned(std::uint8_t seed) {
  SimPresetImage img;
  // Byte i holds (i * 7 + seed) mod 256: seed 1 gives 1, 8 and 15 at offsets 0, 1 and 2, so a
  // slice from the wrong offset or the wrong image does not match.
  for (std::size_t i = 0; i < img.size(); ++i) img[i] = static_cast<std::uint8_t>(i * 7 + seed);
  return img;
}

// Copies n bytes starting at offset at; the caller keeps at + n within the image.
Bytes Slice(const SimPresetImage& img, std::size_t at, std::size_t n) {
  return Bytes(img.begin() + at, img.begin() + at + n);
}

// Output channel ch starts kOutBlockSize * ch bytes after kOutOffset, so channel 0 is at
// kOutOffset itself; MusicAt lays out music blocks the same way.
constexpr std::size_t OutAt(int ch) { return kOutOffset + ch * kOutBlockSize; }
constexpr std::size_t MusicAt(int ch) { return kMusicOffset + ch * kMusicBlockSize; }

TEST(SimDevice, AnswersTheHandshakeAndTheVersion) {
  SimDevice d;
  // Code 204 is the handshake, answered with a data frame of one zero byte.
  const SimFrame hs = Ask(d, Request(0, kTypeSystem, 204));
  EXPECT_EQ(hs.byKind, kKindData);
  EXPECT_EQ(hs.payload, Bytes{0});

  // Code 4 answers with the version in 12 bytes: the default 11-character string, then one zero.
  const SimFrame v = Ask(d, Request(0, kTypeSystem, 4));
  EXPECT_EQ(v.byKind, kKindData);
  ASSERT_EQ(v.payload.size(), 12u);
  EXPECT_EQ(std::string(v.payload.begin(), v.payload.begin() + 11), "DADO-DA1.00");
  EXPECT_EQ(v.payload[11], 0);

  // A version given to the constructor comes back padded with zeros: 7 characters and 5 zeros make
  // 12.
  SimDevice other("XYZ-OLD");
  EXPECT_EQ(Ask(other, Request(0, kTypeSystem, 4)).payload,
            (Bytes{'X', 'Y', 'Z', '-', 'O', 'L', 'D', 0, 0, 0, 0, 0}));
}

TEST(SimDevice, ReadsEveryPartOfTheReadAll) {
  SimDevice d;
  SimSystemBlock sys;
  // Each system byte equals its own index, so the expected slices below show which range each code
  // reads.
  for (std::size_t i = 0; i < sys.size(); ++i) sys[i] = static_cast<std::uint8_t>(i);
  d.SetSystem(sys);
  d.SetCurrent(Patterned(1));
  // Stored presets 1 to 6 get seeds 10 to 60, so no two images are alike and none is like current.
  for (int p = 1; p <= 6; ++p) d.SetStored(p, Patterned(static_cast<std::uint8_t>(10 * p)));

  const SimPresetImage cur = Patterned(1);
  const SimPresetImage st3 = Patterned(30);
  const SimPresetImage st6 = Patterned(60);
  // Per these cases, code 0 reads the 16-byte name at the start of an image, preset 0 meaning
  // current; codes 2, 5, 6 and 8 read 8 system bytes from 78, 86, 94 and 110, and code 64 reads
  // the 66 bytes from 12; kItemStored reads a whole block of 288 music or 296 output bytes; code 3
  // builds 20 status bytes from the system block.
  struct Case {
    const char* name;
    SimFrame request;
    Bytes expected;
  } cases[] = {
      {"name of stored 6", Request(6, kTypeSystem, 0), Slice(st6, 0, 16)},
      {"name of current", Request(0, kTypeSystem, 0), Slice(cur, 0, 16)},
      {"item 52", Request(0, kTypeSystem, 52), {102}},
      {"item 2", Request(0, kTypeSystem, 2), Bytes(sys.begin() + 78, sys.begin() + 86)},
      {"item 5", Request(0, kTypeSystem, 5), Bytes(sys.begin() + 86, sys.begin() + 94)},
      {"item 6", Request(0, kTypeSystem, 6), Bytes(sys.begin() + 94, sys.begin() + 102)},
      {"item 8", Request(0, kTypeSystem, 8), Bytes(sys.begin() + 110, sys.begin() + 118)},
      {"item 64", Request(0, kTypeSystem, 64), Bytes(sys.begin() + 12, sys.begin() + 78)},
      {"current music 6", Request(0, kTypeMusic, 5, kItemStored), Slice(cur, MusicAt(5), 288)},
      {"current output 8", Request(0, kTypeOutput, 7, kItemStored), Slice(cur, OutAt(7), 296)},
      {"stored 3 output 1", Request(3, kTypeOutput, 0, kItemStored), Slice(st3, OutAt(0), 296)},
      {"stored 6 music 1", Request(6, kTypeMusic, 0, kItemStored), Slice(st6, MusicAt(0), 288)},
      {"status: source, volumes, master-on",
       Request(0, kTypeSystem, 3),
       {78, 0, 80, 81, 82, 83, 84, 85, 0, 0, 0, 0, 0, 0, 92, 0, 0, 0, 0, 0}},
      {"an item this firmware does not know", Request(0, kTypeSystem, 99), {}},
  };
  // Every reply here is a data frame, even the empty one for a code the device does not know.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const SimFrame r = Ask(d, c.request);
    EXPECT_EQ(r.byKind, kKindData);
    EXPECT_EQ(r.payload, c.expected);
  }
  EXPECT_EQ(d.Current(), cur);  // reads change nothing
}

TEST(SimDevice, RecallMakesTheStoredBlockCurrent) {
  SimDevice d;
  d.SetStored(4, Patterned(40));
  // Item 0 instead of kItemStored recalls: output block 2 of stored 4 is copied into current and
  // sent back, and the current-preset byte becomes 4.
  const SimFrame r = Ask(d, Request(4, kTypeOutput, 2, 0));
  EXPECT_EQ(r.byKind, kKindData);
  EXPECT_EQ(r.payload, Slice(Patterned(40), OutAt(2), 296));
  EXPECT_EQ(Slice(d.Current(), OutAt(2), 296), r.payload);
  EXPECT_EQ(Slice(d.Current(), OutAt(1), 296), Bytes(296, 0));  // only the block asked for
  EXPECT_EQ(d.System()[kCurPresetOffset], 4);
}

TEST(SimDevice, StoresItemAndBlockWrites) {
  SimDevice d;
  const Bytes item = {1, 2, 3, 4, 5, 6, 7, 8};
  // Item 31 of output 2 lands 248 = 31 * 8 bytes into the block, so items are 8 bytes each,
  // counted from the block start.
  EXPECT_EQ(Ask(d, WriteFrame(0, kTypeOutput, 2, 31, item)).byKind, kKindAck);
  EXPECT_EQ(Slice(d.Current(), OutAt(2) + 248, 8), item);

  // Music item 35 lands in the same way, 280 = 35 * 8 bytes into music block 5.
  EXPECT_EQ(Ask(d, WriteFrame(0, kTypeMusic, 5, 35, item)).byKind, kKindAck);
  EXPECT_EQ(Slice(d.Current(), MusicAt(5) + 280, 8), item);

  // Item 0 with a full 296-byte payload replaces the whole block.
  const Bytes block(296, 0x3C);
  EXPECT_EQ(Ask(d, WriteFrame(0, kTypeOutput, 7, 0, block)).byKind, kKindAck);
  EXPECT_EQ(Slice(d.Current(), OutAt(7), 296), block);

  // System code 5 takes 8 bytes at offset 86, the range its read returns.
  const Bytes sysData = {60, 0, 1, 2, 3, 4, 1, 0};
  EXPECT_EQ(Ask(d, WriteFrame(0, kTypeSystem, 5, 0, sysData)).byKind, kKindAck);
  const SimSystemBlock sys = d.System();
  EXPECT_EQ(Bytes(sys.begin() + 86, sys.begin() + 94), sysData);

  // A 16-byte name, padded with spaces and ended by a zero, written with preset 2 goes into stored
  // 2 only; current's name stays all zero.
  Bytes name(16, ' ');
  name[15] = 0;
  std::memcpy(name.data(), "Club", 4);
  EXPECT_EQ(Ask(d, WriteFrame(2, kTypeSystem, 0, 0, name)).byKind, kKindAck);
  EXPECT_EQ(Slice(d.Stored(2), 0, 16), name);
  EXPECT_EQ(Slice(d.Current(), 0, 16), Bytes(16, 0));
}

TEST(SimDevice, BlocksForAStoredPresetAreKeptThereAndPlayedWhenItIsCurrent) {
  SimDevice d;
  const Bytes a(296, 0xA5);
  // A block written for preset 3 while it is not current goes into stored 3 alone.
  Ask(d, WriteFrame(3, kTypeOutput, 0, 0, a));
  EXPECT_EQ(Slice(d.Stored(3), OutAt(0), 296), a);
  EXPECT_EQ(Slice(d.Current(), OutAt(0), 296), Bytes(296, 0));

  // Saving the current settings into a slot: item 52 names the slot first, then the blocks go.
  Ask(d, WriteFrame(0, kTypeSystem, 52, 0, {3}));
  const Bytes b(288, 0x5B);
  // With 3 written to system item 52, preset 3 is current, so its block goes into stored 3 and
  // into current.
  Ask(d, WriteFrame(3, kTypeMusic, 1, 0, b));
  EXPECT_EQ(Slice(d.Stored(3), MusicAt(1), 288), b);
  EXPECT_EQ(Slice(d.Current(), MusicAt(1), 288), b);
}

TEST(SimDevice, RefusesBadRequestsAndChangesNothing) {
  SimDevice d;
  d.SetCurrent(Patterned(1));
  d.SetStored(1, Patterned(2));
  const SimSystemBlock sysBefore = d.System();
  // Each frame breaks one rule: an output channel past 7 or a music channel past 5, a preset past
  // 6, an item not 8 bytes long or past the block (37 * 8 = 296, the block's size), a block of the
  // wrong length or with an item byte, a bad system write, an unknown kind, or block type 0 or 5.
  struct Case {
    const char* name;
    SimFrame frame;
  } cases[] = {
      {"output channel 8", WriteFrame(0, kTypeOutput, 8, 0, Bytes(296, 1))},
      {"music channel 6 read", Request(0, kTypeMusic, 6, kItemStored)},
      {"preset 7 read", Request(7, kTypeOutput, 0, kItemStored)},
      {"preset 7 block", WriteFrame(7, kTypeOutput, 0, 0, Bytes(296, 1))},
      {"item of 7 bytes", WriteFrame(0, kTypeOutput, 0, 3, Bytes(7, 1))},
      {"item beyond the block", WriteFrame(0, kTypeOutput, 0, 37, Bytes(8, 1))},
      {"short block", WriteFrame(0, kTypeMusic, 0, 0, Bytes(287, 1))},
      {"block with an item byte", WriteFrame(0, kTypeOutput, 0, 1, Bytes(296, 1))},
      {"system item 2 of 7 bytes", WriteFrame(0, kTypeSystem, 2, 0, Bytes(7, 1))},
      {"version is read only", WriteFrame(0, kTypeSystem, 4, 0, Bytes(8, 1))},
      {"name of preset 7", WriteFrame(7, kTypeSystem, 0, 0, Bytes(16, 1))},
      {"unknown system write", WriteFrame(0, kTypeSystem, 99, 0, Bytes(8, 1))},
      {"firmware packet outside the loader", WriteFrame(0, kTypeSystem, '6', 0, Bytes(16, 0))},
      {"unknown kind", Make(0x77, 0, kTypeOutput, 0, 0, Bytes(8, 1))},
      {"read of block type 5", Request(0, 5, 0, kItemStored)},
      {"write of block type 5", WriteFrame(0, 5, 0, 0, Bytes(8, 1))},
      {"read of block type 0", Request(0, 0, 0, kItemStored)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Ask(d, c.frame).byKind, kKindReject);
  }
  EXPECT_EQ(d.Current(), Patterned(1));
  EXPECT_EQ(d.Stored(1), Patterned(2));
  EXPECT_EQ(d.System(), sysBefore);

  // The test interface takes only stored presets 1..6 as well.
  d.SetStored(0, Patterned(3));
  d.SetStored(7, Patterned(3));
  // Slots outside 1 to 6 are ignored by SetStored, and Stored answers them with an empty image.
  EXPECT_EQ(d.Stored(0), SimPresetImage{});
  EXPECT_EQ(d.Stored(7), SimPresetImage{});
  EXPECT_EQ(d.Current(), Patterned(1));
}

TEST(SimDevice, FactoryResetRestoresTheFactoryImageAndKeepsTheVersion) {
  SimDevice d;
  SimSystemBlock factorySys{};
  // The master-on byte is set in the factory system block to show that the system block is
  // restored as well.
  factorySys[kSystemDataOffset + kMasterOnIndex] = 1;
  factorySys[0] = 'Z';  // not the version: the device keeps its own
  d.SetFactoryImage(Patterned(9), Patterned(8), factorySys);
  d.SetCurrent(Patterned(1));
  d.SetStored(5, Patterned(5));

  // Code 96 is the factory reset: acknowledged first, then the device asks to re-enumerate, with
  // current, stored and system taken from the factory image.
  const SimOutcome out = Send(d, WriteFrame(0, kTypeSystem, 96, 0, Bytes(8, 0)));
  ASSERT_EQ(out.replies.size(), 1u);
  EXPECT_EQ(out.replies[0].byKind, kKindAck);
  EXPECT_TRUE(out.bReenumerate) << "it restarts after its answer";
  EXPECT_EQ(d.FactoryResetCount(), 1);
  EXPECT_EQ(d.Current(), Patterned(9));
  EXPECT_EQ(d.Stored(5), Patterned(8));
  EXPECT_EQ(d.System()[kSystemDataOffset + kMasterOnIndex], 1);
  EXPECT_EQ(d.Version(), "DADO-DA1.00");
}

TEST(SimDevice, WifiResetIsAcknowledgedOverUsbAndEndsTheNetworkLink) {
  SimDevice d;
  // Code 65 resets the network settings: over USB it is acknowledged, over the network it gets no
  // reply and the link is closed, and both resets are counted.
  const SimFrame reset = WriteFrame(0, kTypeSystem, 65, 0, Bytes(8, 0));
  EXPECT_EQ(Ask(d, reset, SimTransport::Usb).byKind, kKindAck);

  const SimOutcome net = Send(d, reset, SimTransport::Network);
  EXPECT_TRUE(net.replies.empty());
  EXPECT_TRUE(net.bCloseNetwork);
  EXPECT_EQ(d.WifiResetCount(), 2);
}

TEST(SimDevice, LogsEveryFrameInOrder) {
  SimDevice d;
  // Each frame is logged with its transport and parse result, corrupt ones included.
  Send(d, Request(0, kTypeSystem, 204), SimTransport::Usb);
  Send(d, Request(0, kTypeSystem, 4), SimTransport::Network);
  d.Receive({SimParseResult::BadCheck, Request(0, kTypeSystem, 0)}, SimTransport::Network);
  const auto log = d.Log();
  ASSERT_EQ(log.size(), 3u);
  EXPECT_EQ(log[0].frame.byCode, 204);
  EXPECT_EQ(log[0].transport, SimTransport::Usb);
  EXPECT_EQ(log[1].frame.byCode, 4);
  EXPECT_EQ(log[2].result, SimParseResult::BadCheck);
  // WaitForLog returns true at once when enough entries exist and false once the wait runs out.
  EXPECT_TRUE(d.WaitForLog(3, std::chrono::milliseconds(0)));
  EXPECT_FALSE(d.WaitForLog(4, std::chrono::milliseconds(1)));

  // With a limit only the latest entries stay, but the count goes on.
  d.SetLogLimit(2);
  ASSERT_EQ(d.Log().size(), 2u);
  // A limit of 2 drops the oldest entry, leaving code 4 and the corrupt frame.
  EXPECT_EQ(d.Log()[0].frame.byCode, 4);
  Send(d, Request(0, kTypeSystem, 52));
  EXPECT_EQ(d.Log().size(), 2u);
  EXPECT_EQ(d.Log()[1].frame.byCode, 52);
  // LogCount still counts all four frames received, though only two are kept.
  EXPECT_EQ(d.LogCount(), 4u);

  // ClearLog empties the entries and resets the count as well.
  d.ClearLog();
  EXPECT_TRUE(d.Log().empty());
  EXPECT_EQ(d.LogCount(), 0u);
}

TEST(SimDevice, CorruptFramesGetNoAnswer) {
  SimDevice d;
  for (SimParseResult r :
       {SimParseResult::BadCheck, SimParseResult::BadEnd, SimParseResult::Oversized}) {
    // A frame that failed parsing gets no reply, whatever request its header holds.
    EXPECT_TRUE(d.Receive({r, Request(0, kTypeSystem, 204)}, SimTransport::Direct).replies.empty());
  }
}

}  // namespace
}  // namespace lumora::sim
