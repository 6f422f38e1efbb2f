// The fake USB backend: 65-byte reports with the report id in front, time-outs, unplugging.
#include <gtest/gtest.h>

#include <array>
#include <thread>

#include "tests/sim/SimTestUtil.h"
#include "tools/sim/SimClock.h"
#include "tools/sim/SimHidBackend.h"

namespace lumora::sim {
namespace {

using test::Bytes;
using test::HandFrame;
using test::HandRequest;
using Report = std::array<std::uint8_t, link::kHidReportSize>;

// The frame's bytes in reports: byte 0 the report id 0, then 64 bytes, zero-filled.
std::vector<Report> ToReports(const Bytes& frame) {
  std::vector<Report> out;
  for (std::size_t at = 0; at < frame.size(); at += 64) {
    Report r{};
    for (std::size_t i = 0; i < 64 && at + i < frame.size(); ++i) r[1 + i] = frame[at + i];
    out.push_back(r);
  }
  return out;
}

bool WriteFrame(link::HidDevice& dev, const Bytes& frame) {
  for (const Report& r : ToReports(frame))
    if (dev.Write(r) != 65) return false;
  return true;
}

// Reads nReports reports and returns bytes 1..64 of each, joined.
Bytes ReadReports(link::HidDevice& dev, int nReports, int nTimeoutMs = 1000) {
  Bytes all;
  for (int i = 0; i < nReports; ++i) {
    Report r{};
    r.fill(0xEE);
    if (dev.Read(r, nTimeoutMs) != 65) break;
    EXPECT_EQ(r[0], 0);  // the report id
    all.insert(all.end(), r.begin() + 1, r.end());
  }
  return all;
}

Bytes Padded(Bytes b, std::size_t n) {
  b.resize(n, 0);
  return b;
}

// The backend runs on a clock the test moves: time-outs, slow replies and restarts come in the
// order they are due, never sooner or later because the machine is busy. A read from another
// thread without a limit still waits for real.
struct SimHid : ::testing::Test {
  SimHid() { backend.UseClock(clock); }
  SimClock clock;
  SimDevice device;
  SimHidBackend backend{device};
  std::unique_ptr<link::HidDevice> Open() {
    const auto found = backend.Enumerate(0x0483, 0x5750);
    return found.empty() ? nullptr : backend.Open(found[0].strPath);
  }
};

TEST_F(SimHid, EnumeratesAsTheProcessor) {
  const auto found = backend.Enumerate(0x0483, 0x5750);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].nVendorId, 0x0483);
  EXPECT_EQ(found[0].nProductId, 0x5750);
  EXPECT_EQ(found[0].nRelease, 0x0200);
  EXPECT_EQ(found[0].strPath, backend.Path());
  EXPECT_TRUE(backend.Enumerate(0x0483, 0x5751).empty());
  EXPECT_EQ(backend.Open("sim:usb9.1"), nullptr);

  SimDevice other;
  EXPECT_EQ(backend.AddDevice(other, 0x0100), 1u);
  const auto two = backend.Enumerate(0x0483, 0x5750);
  ASSERT_EQ(two.size(), 2u);
  EXPECT_EQ(two[1].nRelease, 0x0100);
  EXPECT_NE(two[0].strPath, two[1].strPath);
}

TEST_F(SimHid, OneReportInOneReportOut) {
  auto dev = Open();
  ASSERT_NE(dev, nullptr);
  ASSERT_TRUE(WriteFrame(*dev, HandRequest(0, 9, 204)));
  EXPECT_EQ(ReadReports(*dev, 1), Padded(HandFrame(0x53, 0, 9, 204, 0, {0}), 64));
  // Nothing more to read: the read times out.
  Report r{};
  EXPECT_EQ(dev->Read(r, 10), link::kHidReadTimeout);
}

TEST_F(SimHid, LongFramesTravelInSeveralReports) {
  auto dev = Open();
  ASSERT_NE(dev, nullptr);
  const Bytes block(296, 0x61);
  ASSERT_TRUE(WriteFrame(*dev, HandFrame(0xA1, 0, 4, 3, 0, block)));  // 312 bytes: 5 reports
  EXPECT_EQ(ReadReports(*dev, 1), Padded(HandFrame(0x51, 0, 4, 3, 0, Bytes(8, 0)), 64));

  ASSERT_TRUE(WriteFrame(*dev, HandRequest(0, 4, 3, 0x77)));
  EXPECT_EQ(ReadReports(*dev, 5), Padded(HandFrame(0x53, 0, 4, 3, 0x77, block), 320));
}

TEST_F(SimHid, SplitReplyComesInSeparateReports) {
  device.AddFault(SimFault::Split({10}));
  auto dev = Open();
  ASSERT_TRUE(WriteFrame(*dev, HandRequest(0, 9, 204)));
  const Bytes reply = HandFrame(0x53, 0, 9, 204, 0, {0});
  Bytes expected = Padded(Bytes(reply.begin(), reply.begin() + 10), 64);
  const Bytes rest = Padded(Bytes(reply.begin() + 10, reply.end()), 64);
  expected.insert(expected.end(), rest.begin(), rest.end());
  EXPECT_EQ(ReadReports(*dev, 2), expected);
}

TEST_F(SimHid, ReopeningDropsWhatTheLastOpeningLeftOnItsWay) {
  device.AddFault(SimFault::Slow(60000));
  auto first = Open();
  ASSERT_TRUE(WriteFrame(*first, HandRequest(0, 9, 204)));
  first->Close();
  auto second = Open();
  ASSERT_TRUE(WriteFrame(*second, HandRequest(0, 9, 52)));
  EXPECT_EQ(ReadReports(*second, 1), Padded(HandFrame(0x53, 0, 9, 52, 0, {0}), 64));
}

TEST_F(SimHid, OpensOnceAtATime) {
  auto first = Open();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(backend.Open(backend.Path()), nullptr);
  first->Close();
  first->Close();  // twice is harmless
  Report r{};
  EXPECT_EQ(first->Read(r, 0), link::kHidReadFailed);
  EXPECT_NE(backend.Open(backend.Path()), nullptr);
}

// A test hands in its own clock with replies already on their way: they keep the time they
// had left, although the old clock (a machine's, up for hours) is far ahead of the new one.
TEST_F(SimHid, ASlowReplyKeepsItsDelayWhenTheClockIsSwapped) {
  SimClock ahead;
  ahead.SleepFor(std::chrono::hours(10));
  backend.UseClock(ahead);
  device.AddFault(SimFault::Slow(60));
  device.AddFault(SimFault::Slow(60));
  auto dev = Open();
  ASSERT_TRUE(WriteFrame(*dev, HandRequest(0, 9, 204)));
  ASSERT_TRUE(WriteFrame(*dev, HandRequest(0, 9, 204)));
  backend.UseClock(clock);
  const auto start = clock.Now();
  const Bytes reply = Padded(HandFrame(0x53, 0, 9, 204, 0, {0}), 64);
  EXPECT_EQ(ReadReports(*dev, 1, 1000), reply);
  EXPECT_EQ(clock.Now() - start, std::chrono::milliseconds(60));
  // The second came after the first, as it would have on the old clock.
  EXPECT_EQ(ReadReports(*dev, 1, 1000), reply);
  EXPECT_EQ(clock.Now() - start, std::chrono::milliseconds(120));
}

TEST_F(SimHid, UnplugFailsTheHandleAndPlugComesBackUnderANewPath) {
  auto dev = Open();
  ASSERT_NE(dev, nullptr);
  const std::string before = backend.Path();
  backend.Unplug();
  Report r{};
  EXPECT_EQ(dev->Read(r, 1000), link::kHidReadFailed);
  EXPECT_EQ(dev->Write(r), -1);
  EXPECT_TRUE(backend.Enumerate(0x0483, 0x5750).empty());
  EXPECT_FALSE(backend.IsPlugged());

  backend.Plug();
  EXPECT_TRUE(backend.IsPlugged());
  EXPECT_EQ(backend.PlugCount(), 2);
  EXPECT_NE(backend.Path(), before);
  EXPECT_EQ(dev->Read(r, 0), link::kHidReadFailed);  // the old handle stays dead
  auto again = Open();
  ASSERT_NE(again, nullptr);
  ASSERT_TRUE(WriteFrame(*again, HandRequest(0, 9, 204)));
  EXPECT_EQ(ReadReports(*again, 1).size(), 64u);
}

TEST_F(SimHid, UnplugOrCloseFromAnotherThreadEndsAWaitingRead) {
  for (bool bUnplug : {true, false}) {
    SCOPED_TRACE(bUnplug ? "unplug" : "close");
    if (!backend.IsPlugged()) backend.Plug();
    auto dev = Open();
    ASSERT_NE(dev, nullptr);
    int nResult = 1;
    std::thread reader([&] {
      Report r{};
      nResult = dev->Read(r, -1);  // no time limit: only the unplug or close ends it
    });
    // The reader may or may not be waiting yet; either way it must see the device gone.
    if (bUnplug)
      backend.Unplug();
    else
      dev->Close();
    reader.join();
    EXPECT_EQ(nResult, link::kHidReadFailed);
  }
}

TEST_F(SimHid, UnplugFaultWakesAWaitingReaderAndReplugsByItself) {
  device.AddFault(SimFault::Unplug(0));
  auto dev = Open();
  ASSERT_TRUE(WriteFrame(*dev, HandRequest(0, 9, 204)));
  Report r{};
  EXPECT_EQ(dev->Read(r, 5000), link::kHidReadFailed);
  EXPECT_TRUE(backend.IsPlugged());
  EXPECT_EQ(backend.PlugCount(), 2);
}

TEST_F(SimHid, AReplyAlreadySentCanBeReadAfterTheDeviceRestarts) {
  // The enter pattern restarts the device into its loader; an applied update restarts it again
  // after its acknowledgement.
  device.SetReenumerateMs(0);
  auto dev = Open();
  Report enter{};
  for (std::size_t i = 1; i < enter.size(); i += 2) {
    enter[i] = 0x43;
    enter[i + 1] = 0x11;
  }
  ASSERT_EQ(dev->Write(enter), 65);
  Report r{};
  EXPECT_EQ(dev->Read(r, 1000), link::kHidReadFailed);  // gone: no reply to the enter pattern
  EXPECT_EQ(backend.PlugCount(), 2);
  EXPECT_TRUE(device.Loader().bActive);

  dev = Open();
  ASSERT_NE(dev, nullptr);
  ASSERT_TRUE(WriteFrame(*dev, HandFrame(0xA1, 0, 9, '6', 0, Bytes(16, 0))));
  for (int i = 0; i < 1000 && backend.PlugCount() < 3; ++i)
    clock.SleepFor(std::chrono::milliseconds(1));
  EXPECT_EQ(backend.PlugCount(), 3);
  EXPECT_EQ(ReadReports(*dev, 1), Padded(HandFrame(0x51, 0, 9, '6', 0, Bytes(8, 0)), 64));
  EXPECT_EQ(dev->Read(r, 1000), link::kHidReadFailed);
}

}  // namespace
}  // namespace lumora::sim
