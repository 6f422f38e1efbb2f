// Whole exchanges as the program runs them, over the fake USB device: the connection's read-all,
// saving the current settings into a slot, and reading the stored presets back.
#include <gtest/gtest.h>

#include <array>

#include "tests/sim/SimTestUtil.h"
#include "tools/sim/SimHidBackend.h"

namespace lumora::sim {
namespace {

using test::Bytes;
using test::HandFrame;
using test::HandRequest;

// A minimal host: writes a frame as reports, reads reports until one whole reply is in.
class Host {
 public:
  explicit Host(link::HidDevice& dev) : m_dev(dev) {}

  Bytes Exchange(const Bytes& frame) {
    for (std::size_t at = 0; at < frame.size(); at += 64) {
      std::array<std::uint8_t, 65> r{};
      for (std::size_t i = 0; i < 64 && at + i < frame.size(); ++i) r[1 + i] = frame[at + i];
      EXPECT_EQ(m_dev.Write(r), 65);
    }
    Bytes reply;
    std::size_t nWanted = 16;
    while (reply.size() < nWanted) {
      std::array<std::uint8_t, 65> r{};
      if (m_dev.Read(r, 1000) != 65) return {};
      reply.insert(reply.end(), r.begin() + 1, r.end());
      if (reply.size() >= 14) nWanted = 16 + (reply[12] | (reply[13] << 8));
    }
    reply.resize(nWanted);
    return reply;
  }

  // The payload of a data reply, after checking its kind.
  Bytes Data(const Bytes& request) {
    const Bytes reply = Exchange(request);
    EXPECT_GE(reply.size(), 16u);
    if (reply.size() < 16) return {};
    EXPECT_EQ(reply[4], 0x53);
    return Bytes(reply.begin() + 14, reply.end() - 2);
  }

  std::uint8_t Kind(const Bytes& frame) {
    const Bytes reply = Exchange(frame);
    return reply.size() > 4 ? reply[4] : 0;
  }

 private:
  link::HidDevice& m_dev;
};

struct Sequence : ::testing::Test {
  SimDevice device;
  SimHidBackend backend{device};
  std::unique_ptr<link::HidDevice> dev = backend.Open(backend.Path());
  Host host{*dev};
};

TEST_F(Sequence, ConnectionReadAll) {
  ASSERT_EQ(host.Data(HandRequest(0, 9, 204)), Bytes{0});
  EXPECT_EQ(host.Data(HandRequest(0, 9, 4)).size(), 12u);
  for (std::uint8_t p = 1; p <= 6; ++p) EXPECT_EQ(host.Data(HandRequest(p, 9, 0)).size(), 16u);
  const std::pair<std::uint8_t, std::size_t> items[] = {{0, 16}, {52, 1}, {2, 8},
                                                        {5, 8},  {6, 8},  {8, 8}};
  for (auto [item, size] : items) EXPECT_EQ(host.Data(HandRequest(0, 9, item)).size(), size);
  for (std::uint8_t ch = 0; ch < 6; ++ch)
    EXPECT_EQ(host.Data(HandRequest(0, 3, ch, 0x77)).size(), 288u);
  for (std::uint8_t ch = 0; ch < 8; ++ch)
    EXPECT_EQ(host.Data(HandRequest(0, 4, ch, 0x77)).size(), 296u);
  EXPECT_EQ(device.LogCount(), 2u + 6 + 6 + 14);
}

TEST_F(Sequence, SaveIntoASlotThenReadTheStoredPresetsBack) {
  Bytes name(16, ' ');
  name[15] = 0;
  std::copy_n("Evening", 7, name.begin());
  // Saving to slot 4: names, system items, item 52, then the blocks addressed to preset 4.
  EXPECT_EQ(host.Kind(HandFrame(0xA1, 4, 9, 0, 0, name)), 0x51);
  EXPECT_EQ(host.Kind(HandFrame(0xA1, 4, 9, 2, 0, {1, 0, 60, 60, 60, 60, 60, 60})), 0x51);
  EXPECT_EQ(host.Kind(HandFrame(0xA1, 0, 9, 0, 0, name)), 0x51);
  EXPECT_EQ(host.Kind(HandFrame(0xA1, 0, 9, 52, 0, {4})), 0x51);
  for (std::uint8_t ch = 0; ch < 6; ++ch)
    EXPECT_EQ(host.Kind(HandFrame(0xA1, 4, 3, ch, 0, Bytes(288, 0x30 + ch))), 0x51);
  for (std::uint8_t ch = 0; ch < 8; ++ch)
    EXPECT_EQ(host.Kind(HandFrame(0xA1, 4, 4, ch, 0, Bytes(296, 0x40 + ch))), 0x51);

  // Reading all stored presets: 0x77 and the preset number.
  EXPECT_EQ(host.Data(HandRequest(4, 9, 0)), name);
  EXPECT_EQ(host.Data(HandRequest(4, 3, 5, 0x77)), Bytes(288, 0x35));
  EXPECT_EQ(host.Data(HandRequest(4, 4, 7, 0x77)), Bytes(296, 0x47));
  EXPECT_EQ(host.Data(HandRequest(3, 4, 7, 0x77)), Bytes(296, 0));
  // Slot 4 plays: the current image holds the same blocks.
  EXPECT_EQ(host.Data(HandRequest(0, 4, 7, 0x77)), Bytes(296, 0x47));
  EXPECT_EQ(host.Data(HandRequest(0, 9, 52)), Bytes{4});
}

}  // namespace
}  // namespace lumora::sim
