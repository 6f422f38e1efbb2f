// The simulated firmware loader: packets built from the firmware packet table, checked one by one,
// and what was written compared with the image file.
#include <gtest/gtest.h>

#include "tools/sim/SimDevice.h"

namespace lumora::sim {
namespace {

using Bytes = std::vector<std::uint8_t>;

struct Loader : ::testing::Test {
  SimDevice device;

  // The answer kind to one firmware packet: kind A1, device 1, preset 0, type 9, code = step.
  std::uint8_t Send(std::uint8_t code, Bytes payload) {
    SimFrame f;
    f.byKind = kKindWrite;
    f.byType = kTypeSystem;
    f.byCode = code;
    f.payload = std::move(payload);
    last = device.Receive({SimParseResult::Frame, f}, SimTransport::Direct);
    return last.replies.empty() ? 0 : last.replies[0].byKind;
  }
  bool Enter() {
    return device.Receive({SimParseResult::EnterPattern, {}}, SimTransport::Direct).bReenumerate;
  }
  SimOutcome last;
};

// A DSP data packet: u32 address, then up to 44 image bytes, zero-filled.
Bytes DspPacket(std::uint32_t addr, const Bytes& dsp) {
  Bytes p(48, 0);
  p[0] = addr & 0xFF;
  p[1] = (addr >> 8) & 0xFF;
  p[2] = (addr >> 16) & 0xFF;
  p[3] = addr >> 24;
  const std::size_t n = std::min<std::size_t>(44, dsp.size() - addr);
  std::copy_n(dsp.begin() + addr, n, p.begin() + 4);
  return p;
}

Bytes McuImage(std::size_t nSize) {
  Bytes img(nSize);
  for (std::size_t i = 0; i < nSize; ++i) img[i] = static_cast<std::uint8_t>(i * 13 + 5);
  return img;
}

std::uint8_t McuCheck(const Bytes& img) {
  std::uint8_t x = 0x12;
  for (std::size_t i = 4; i < img.size(); ++i) x ^= img[i];
  return x;
}

TEST_F(Loader, MicrocontrollerUpdateIsCheckedAndKept) {
  for (std::size_t nSize : {4u + 48 * 2, 4u + 48 * 2 + 1}) {
    SCOPED_TRACE(nSize);
    const Bytes img = McuImage(nSize);
    EXPECT_TRUE(Enter());   // the device restarts into its loader
    EXPECT_FALSE(Enter());  // the pattern keeps coming: already there
    EXPECT_EQ(Send('6', Bytes(16, 0)), kKindAck);
    EXPECT_TRUE(last.bReenumerate);  // it restarts after applying
    EXPECT_EQ(Send('7', Bytes(img.begin(), img.begin() + 4)), kKindAck);
    for (std::size_t at = 4; at < img.size(); at += 48) {
      Bytes packet(48, 0xFF);
      std::copy(img.begin() + at, img.begin() + std::min(at + 48, img.size()), packet.begin());
      EXPECT_EQ(Send('8', packet), kKindAck);
    }
    EXPECT_EQ(Send('9', {static_cast<std::uint8_t>(McuCheck(img) ^ 0x01)}), kKindReject);
    EXPECT_TRUE(device.Loader().bActive);
    EXPECT_EQ(Send('9', {McuCheck(img)}), kKindAck);
    EXPECT_TRUE(last.bReenumerate);

    const SimLoaderState s = device.Loader();
    EXPECT_TRUE(s.bFinished);
    EXPECT_FALSE(s.bActive);
    ASSERT_GE(s.mcu.size(), img.size());
    EXPECT_EQ(Bytes(s.mcu.begin(), s.mcu.begin() + img.size()), img);
    EXPECT_EQ(Bytes(s.mcu.begin() + img.size(), s.mcu.end()),
              Bytes(s.mcu.size() - img.size(), 0xFF));
  }
  EXPECT_EQ(device.Loader().nEndCount, 2);
}

TEST_F(Loader, DspThenMicrocontrollerUpdate) {
  Bytes dsp(0x3FFFF);
  for (std::size_t i = 0; i < dsp.size(); ++i) dsp[i] = static_cast<std::uint8_t>(i ^ (i >> 8));
  Enter();
  EXPECT_EQ(Send(';', Bytes(48, 0)), kKindReject);  // no data before the erase
  ASSERT_EQ(Send('6', Bytes(16, 0)), kKindAck);
  ASSERT_EQ(Send(':', Bytes(16, 0)), kKindAck);
  int nPackets = 0;
  for (std::uint32_t addr = 0; addr < dsp.size(); addr += 44, ++nPackets) {
    const Bytes p = DspPacket(addr, dsp);
    const std::size_t n = std::min<std::size_t>(44, dsp.size() - addr);
    if (addr == 44 * 100) {
      Bytes skipped = p;  // out of order
      skipped[0] += 44;
      EXPECT_EQ(Send(';', skipped), kKindReject);
    }
    if (n < 44) {
      EXPECT_EQ(n, 35u);
      Bytes stray = p;  // the filler behind the image must be zero
      stray[47] = 1;
      EXPECT_EQ(Send(';', stray), kKindReject);
    }
    ASSERT_EQ(Send(';', p), kKindAck) << addr;
  }
  EXPECT_EQ(nPackets, 5958);
  EXPECT_EQ(device.Loader().dsp, dsp);

  // A microcontroller part may follow without a second apply; the end packet then checks it.
  const Bytes mcu = McuImage(4 + 48);
  ASSERT_EQ(Send('7', Bytes(mcu.begin(), mcu.begin() + 4)), kKindAck);
  ASSERT_EQ(Send('8', Bytes(mcu.begin() + 4, mcu.end())), kKindAck);
  EXPECT_EQ(Send('9', {static_cast<std::uint8_t>(McuCheck(mcu) ^ 0x80)}), kKindReject);
  EXPECT_EQ(Send('9', {McuCheck(mcu)}), kKindAck);
  const SimLoaderState s = device.Loader();
  EXPECT_TRUE(s.bFinished);
  EXPECT_EQ(s.nApplyCount, 1);
  EXPECT_EQ(s.mcu, mcu);
}

TEST_F(Loader, DspOnlyUpdateEndsWithAnyCheckByte) {
  Enter();
  ASSERT_EQ(Send('6', Bytes(16, 0)), kKindAck);
  ASSERT_EQ(Send(':', Bytes(16, 0)), kKindAck);
  const Bytes dsp(0x3FFFF, 0x5C);
  for (std::uint32_t addr = 0; addr < dsp.size(); addr += 44)
    ASSERT_EQ(Send(';', DspPacket(addr, dsp)), kKindAck);
  // Without a microcontroller part the sender's check byte is whatever it last held.
  EXPECT_EQ(Send('9', {0xA7}), kKindAck);
  EXPECT_TRUE(device.Loader().bFinished);
}

TEST_F(Loader, RefusesWhatDoesNotFitTheSequence) {
  // Outside the loader no firmware packet is taken.
  EXPECT_EQ(Send('6', Bytes(16, 0)), kKindReject);
  Enter();
  struct Case {
    const char* name;
    std::uint8_t code;
    Bytes payload;
  } cases[] = {
      {"erase before apply", ':', Bytes(16, 0)},
      {"start before apply", '7', Bytes(4, 1)},
      {"data before start", '8', Bytes(48, 1)},
      {"apply with a non-zero byte", '6',
       [] {
         Bytes b(16, 0);
         b[3] = 1;
         return b;
       }()},
      {"apply of 8 bytes", '6', Bytes(8, 0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Send(c.code, c.payload), kKindReject);
  }
  ASSERT_EQ(Send('6', Bytes(16, 0)), kKindAck);
  ASSERT_EQ(Send(':', Bytes(16, 0)), kKindAck);
  EXPECT_EQ(Send('9', {0}), kKindReject);  // the DSP flash is not written yet

  // While the loader runs, ordinary requests are refused.
  SimFrame hs;
  hs.byKind = kKindRequest;
  hs.byType = kTypeSystem;
  hs.byCode = 204;
  hs.payload = Bytes(8, 0);
  EXPECT_EQ(device.Receive({SimParseResult::Frame, hs}, SimTransport::Direct).replies.at(0).byKind,
            kKindReject);
  EXPECT_FALSE(device.Loader().bFinished);
}

}  // namespace
}  // namespace lumora::sim
