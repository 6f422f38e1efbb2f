// The network link against the simulated processor on 127.0.0.1: the socket, the worker's
// transfer step with every fault the device can show, and the reachability check with a fake
// probe (no test pings anything but 127.0.0.1, and only the system probe's own test does that).
#include "link/NetTransport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <future>
#include <thread>

#include "link/LinkGlobals.h"
#include "model/frames/DeviceFrame.h"
#include "tests/link/LinkTestUtil.h"
#include "tools/sim/SimDevice.h"
#include "tools/sim/SimTcpServer.h"

namespace {

using lumora::link::LinkReport;

using namespace std::chrono_literals;
using lumora::link::HasPingReply;
using lumora::link::IsDottedIpv4;
using lumora::link::LinkTimes;
using lumora::link::NetAdapter;
using lumora::link::test::Posted;
using lumora::link::test::RecordingView;
using lumora::link::test::TempFolder;
using lumora::link::test::WaitUntil;
using lumora::sim::SimDevice;
using lumora::sim::SimFault;
using lumora::sim::SimFaultKind;
using lumora::sim::SimTcpServer;

constexpr const char* kLoopback = "127.0.0.1";

// The pauses are short; the receive time-out and the step limit are longer than the device's, so
// that a reply the test expects in time is in time however busy the machine is (a late reply to
// the one send a fault leaves would end the link). Faults that must pass a limit are far beyond it.
LinkTimes ShortTimes() {
  LinkTimes t;
  // The faults test's slow case of 12000 ms is three times this 4 s time-out and its 100 ms case
  // is far within it, so each lands on its side of the limit however busy the machine is.
  t.recvTimeout = 4s;
  t.stepLimit = 4s;
  t.reconnect = 20ms;
  t.pingTimer = 10ms;
  t.checkPause = 20ms;
  // These pauses are kept short so that a step that waits for a restart returns quickly;
  // StoppingEndsTheWifiResetPauses raises wifiResetRestart to 60 s to have a pause that only Stop
  // can end.
  t.firmwareRestart = 30ms;
  t.wifiResetRestart = 30ms;
  t.wifiResetSettle = 10ms;
  return t;
}

// Adapters and ping answers as a test sets them; counts the pings. A gate can hold a ping.
class FakeProbe : public lumora::link::NetProbe {
 public:
  // Returns a copy taken under the lock, since the ping thread or the worker may ask while the
  // test replaces the adapters.
  std::vector<NetAdapter> Adapters() override {
    std::lock_guard lock(m_mutex);
    return m_adapters;
  }
  // Records the address and signals that a ping has begun, then blocks while a hold is set; the
  // answer is read only after the hold ends, so an answer set during the hold is the one returned.
  bool Ping(const std::string& strIp, std::chrono::milliseconds) override {
    std::unique_lock lock(m_mutex);
    m_pinged.push_back(strIp);
    m_bInPing = true;
    m_cv.notify_all();
    // The wait gives up the mutex while blocked, which is what lets Release take it and clear the
    // hold.
    m_cv.wait(lock, [this] { return !m_bHold; });
    m_bInPing = false;
    return m_bAnswer;
  }
  void SetAdapters(std::vector<NetAdapter> adapters) {
    std::lock_guard lock(m_mutex);
    m_adapters = std::move(adapters);
  }
  void SetAnswer(bool b) {
    std::lock_guard lock(m_mutex);
    m_bAnswer = b;
  }
  int Pings() const {
    std::lock_guard lock(m_mutex);
    return static_cast<int>(m_pinged.size());
  }
  std::vector<std::string> Pinged() const {
    std::lock_guard lock(m_mutex);
    return m_pinged;
  }
  // Only pings that begin or are still waiting are held; set it before StartPing so that the first
  // check stops here.
  void Hold() {
    std::lock_guard lock(m_mutex);
    m_bHold = true;
  }
  // Waits with no time cap until a ping has begun, so it must only be called once a ping is sure
  // to come.
  void WaitInPing() {
    std::unique_lock lock(m_mutex);
    m_cv.wait(lock, [this] { return m_bInPing; });
  }
  // The hold is cleared under the lock and the waiters are woken after it is released, so a woken
  // ping can take the mutex at once.
  void Release() {
    {
      std::lock_guard lock(m_mutex);
      m_bHold = false;
    }
    m_cv.notify_all();
  }

 private:
  mutable std::mutex m_mutex;
  std::condition_variable m_cv;
  std::vector<NetAdapter> m_adapters{{kLoopback, "255.0.0.0"}};
  std::vector<std::string> m_pinged;
  // Pings answer by default, so a reachable device connects without any setup.
  bool m_bAnswer = true, m_bHold = false, m_bInPing = false;
};

// ---- Rules without a network.

TEST(NetRules, TheSubnetRuleComparesTheOctetsWhoseMaskIs255) {
  struct Case {
    const char *adapter, *mask, *device;
    bool match;
  };
  const Case cases[] = {
      {"192.168.4.20", "255.255.255.0", "192.168.4.1", true},
      {"192.168.5.20", "255.255.255.0", "192.168.4.1", false},
      {"192.168.77.3", "255.255.0.0", "192.168.4.1", true},
      {"192.169.4.1", "255.255.0.0", "192.168.4.1", false},
      {"10.1.2.3", "255.0.255.0", "10.9.2.9", true},
      {"192.168.4.1", "254.0.0.0", "192.168.4.1", false},  // no 255 octet
      {"192.168.4.1", "0.0.0.0", "192.168.4.1", false},
      {"192.168.4.20", "255.255.255.0", "192.168.4", false},  // not a dotted address
      {"192.168.4.20", "255.255.255.0", "192.168.4.256", false},
      {"192.168.4.20", "255.255.255.0", "192.168.4.1; ls", false},
      {"", "255.255.255.0", "192.168.4.1", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CNet_Socket::IsOnTargetSubnet(c.adapter, c.mask, c.device), c.match)
        << c.adapter << " / " << c.mask << " vs " << c.device;
}

TEST(NetRules, APingAnswersWhenItsOutputHoldsTtlInAnyCase) {
  struct Case {
    const char* out;
    bool reply;
  };
  // The cases show that the reply marker is TTL followed by '=', in any letter case; "ttl 64" has
  // no '=' and is not a reply.
  const Case cases[] = {
      {"64 bytes from 127.0.0.1: icmp_seq=1 ttl=64 time=0.05 ms", true},
      {"Reply from 127.0.0.1: bytes=32 time<1ms TTL=128", true},
      {"...TtL=1", true},
      {"Request timed out.", false},
      {"ttl 64", false},
      {"ping: connect: Network is unreachable", false},
      {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(HasPingReply(c.out), c.reply) << c.out;
}

TEST(NetRules, OnlyFourDecimalOctetsMakeADeviceAddress) {
  for (const char* ok : {"127.0.0.1", "0.0.0.0", "255.255.255.255"})
    EXPECT_TRUE(IsDottedIpv4(ok)) << ok;
  // A leading space, a trailing option, a fifth dot, an octet of 256, a sign, a name or a hex
  // octet each make the string no address.
  for (const char* bad : {"", "127.1", "127.0.0.1.", "127.0.0.256", "-1.0.0.1", "localhost",
                          " 127.0.0.1", "127.0.0.1 -c 9", "::1", "0x7f.0.0.1"})
    EXPECT_FALSE(IsDottedIpv4(bad)) << bad;
}

// ---- The socket and the transfer step against the simulator.

struct NetLink : ::testing::Test {
  // Members are built in this order and destroyed in reverse: the server needs the device, the
  // socket the probe and view, the transport the socket and queue, so the transport and socket go
  // before what they use.
  SimDevice device;
  SimTcpServer server{device};
  FakeProbe probe;
  RecordingView view;
  CNet_Socket sock{probe, &view, ShortTimes()};
  CKTVCommand cmd;
  CNetTransport net{sock, cmd, ShortTimes()};

  // Port 0 lets the server take any free port, which Port() then gives back for the target.
  void SetUp() override {
    ASSERT_TRUE(server.Start(0));
    sock.SetTarget(kLoopback, server.Port());
    cmd.SetOwner(&view);
    // The transfer step reads these globals; the lost-link tests expect g_nLinkState[3] to fall
    // from 1 to 0.
    g_nLinkType = 2;
    g_nLinkState[3] = 1;
  }
  void Connect() {
    // Connect refuses a device not marked reachable without even pinging it, so the mark comes
    // first.
    sock.SetReachable(true);
    ASSERT_TRUE(sock.Connect());
    ASSERT_TRUE(Accepted(1));
  }
  // The server counts a connection once its thread has accepted it, a moment after the connect.
  bool Accepted(int nCount) {
    // The wait's own result is not used: the exact comparison after it fails both on too few
    // connections and on an extra one.
    WaitUntil([&] { return server.AcceptedCount() >= nCount; });
    return server.AcceptedCount() == nCount;
  }
  // The connections made before now, not only those the server has got round to: it takes them
  // in order, so once a connection made now has an answer, every earlier one is counted. -1 when
  // no answer comes.
  int AcceptedBeforeNow() {
    // The marker has its own probe, whose default loopback adapter and answer let it connect, and
    // no view, so nothing it does reaches the recorded reports.
    FakeProbe own;
    CNet_Socket marker{own, nullptr, ShortTimes()};
    marker.SetTarget(kLoopback, server.Port());
    marker.SetReachable(true);
    if (!marker.Connect() || !marker.SendBytes(BuildItemFrame(7, 0, 0)->Bytes())) return -1;
    if (!WaitUntil([&] {
          int nCount = 0;
          marker.ReceiveReply(&nCount);
          return nCount > 0;
        }))
      return -1;
    // The marker's own connection is taken off: after one connect and one reconnect of the
    // fixture's socket the server counts 3, and 2 is returned.
    return server.AcceptedCount() - 1;
  }
  // The step cap keeps a fault that never clears from looping for ever; ten is enough for the two
  // queued frames plus a retry.
  int RunUntilIdle(int nMaxSteps = 10) {
    return lumora::link::test::RunUntilIdle(
        cmd, view, LinkReport::kLinkLost, [this] { net.NetTransferStep(); }, nMaxSteps);
  }
};

// Two pings are expected, one for each attempt made while the device is marked reachable; the
// first attempt, unmarked, pings nothing.
TEST_F(NetLink, ConnectingNeedsAReachableDeviceThatAnswersAPingNow) {
  EXPECT_FALSE(sock.Connect());
  EXPECT_EQ(probe.Pings(), 0) << "an unreachable device is not even pinged";
  sock.SetReachable(true);
  probe.SetAnswer(false);
  EXPECT_FALSE(sock.Connect());
  EXPECT_FALSE(sock.IsConnected());
  probe.SetAnswer(true);
  EXPECT_TRUE(sock.Connect());
  EXPECT_EQ(probe.Pinged(), (std::vector<std::string>{kLoopback, kLoopback}));
}

TEST_F(NetLink, AFailedConnectLeavesNoSocketBehind) {
  Connect();
  const std::uint16_t nPort = server.Port();
  // Stopping the server leaves its port with no listener, so the connect fails at the socket
  // rather than at the ping.
  server.Stop();  // nothing listens there any more
  sock.SetTarget(kLoopback, nPort);
  EXPECT_FALSE(sock.Connect());
  EXPECT_FALSE(sock.IsConnected());
  EXPECT_FALSE(sock.SendBytes(std::vector<std::uint8_t>(24, 0)));
}

TEST_F(NetLink, AnAddressThatIsNotDottedIpv4IsNeverUsed) {
  sock.SetReachable(true);
  // Each address is refused before any ping or connection, which the zero counts of pings and
  // accepts confirm.
  for (const char* bad : {"localhost", "127.1", "127.0.0.1 -c 100"}) {
    sock.SetTarget(bad, server.Port());
    EXPECT_FALSE(sock.Connect()) << bad;
    EXPECT_FALSE(sock.IsOnLocalSubnet()) << bad;
    EXPECT_FALSE(sock.PingTarget()) << bad;
  }
  EXPECT_EQ(probe.Pings(), 0);
  EXPECT_EQ(server.AcceptedCount(), 0);
}

TEST_F(NetLink, TheFirmwareUpdatesShortReceivesAndItsOwnTimeOut) {
  Connect();
  // The reply to this request is 24 bytes: the short receive takes the first 16, and the normal
  // receive the remaining 8.
  auto request = BuildSystemRequestFrame(5, 0);
  ASSERT_TRUE(sock.SendBytes(request->Bytes()));
  int nCount = 0;
  EXPECT_EQ(sock.ReceiveShort(&nCount), 16);
  EXPECT_EQ(nCount, 16);
  EXPECT_EQ(sock.Received(nCount)[3], 0xEE);
  EXPECT_EQ(sock.ReceiveReply(&nCount), 8) << "the rest of the 24-byte data reply";
  // With 30 ms and the request already answered, the next short receive finds nothing and reports
  // kTimedOut with a count of -1.
  ASSERT_TRUE(sock.SetReceiveTimeout(30));
  EXPECT_EQ(sock.ReceiveShort(&nCount), CNet_Socket::kTimedOut);
  EXPECT_EQ(nCount, -1);
  sock.Disconnect();
  EXPECT_FALSE(sock.SetReceiveTimeout(30));
  EXPECT_EQ(sock.ReceiveReply(&nCount), 0) << "no socket: an error, no bytes";
  EXPECT_EQ(nCount, -1);
}

TEST_F(NetLink, AFrameAndABlockReadTravelWholeAndLand) {
  Connect();
  // Output 4's block starts at 4 * 296 in the device's output area; the test expects byte 1 of
  // slot 2 at offset 17 within it.
  g_CurPreset.out[4].Slot(2)[1] = 0x37;
  cmd.QueueCommand(BuildItemFrame(4, 4, 2));
  net.NetTransferStep();
  EXPECT_EQ(cmd.GetQueueCount(), 0);
  EXPECT_EQ(device.Current()[lumora::sim::kOutOffset + 4 * 296 + 17], 0x37);

  auto image = device.Current();
  // Output block 1 on the device is filled with i ^ 0x5A, so the last byte read back must be 295 ^
  // 0x5A.
  for (std::size_t i = 0; i < 296; ++i)
    image[lumora::sim::kOutOffset + 296 + i] = static_cast<std::uint8_t>(i ^ 0x5A);
  device.SetCurrent(image);
  cmd.QueueCommand(BuildRequestFrame(0, 4, 1, true));
  net.NetTransferStep();
  EXPECT_EQ(cmd.GetQueueCount(), 0);
  EXPECT_EQ(g_CurPreset.out[1][295], static_cast<std::uint8_t>(295 ^ 0x5A));
  // A transfer that succeeds reports nothing to the view.
  EXPECT_TRUE(view.Posts().empty());
}

TEST_F(NetLink, InjectedFaultsEndInRetryReconnectOrLinkLost) {
  struct Case {
    const char* name;
    SimFault fault;
    bool reconnects;
  };
  // The first seven faults are absorbed on the same connection; the rest end it and must cost
  // exactly one reconnect before the frame is sent again.
  const Case cases[] = {
      {"sync split over two receives", SimFault::Split({2}), false},
      {"split everywhere", SimFault::Split({1, 4, 9, 15, 20}), false},
      {"garbage before", SimFault::Garbage(), false},
      {"false sync before", SimFault::FalseSync(), false},
      {"two in one receive", SimFault::Of(SimFaultKind::TwoInOneChunk), false},
      {"one rejection", SimFault::Of(SimFaultKind::Reject), false},
      {"slow within the time-out", SimFault::Slow(100), false},
      {"no reply", SimFault::Of(SimFaultKind::Drop), true},
      {"bad check byte", SimFault::Of(SimFaultKind::BadCheck), true},
      {"bad end byte", SimFault::Of(SimFaultKind::BadEnd), true},
      {"stated length too long", SimFault::Oversized(), true},
      {"slower than the time-out", SimFault::Slow(12000), true},
      {"connection closed", SimFault::Of(SimFaultKind::Close), true},
      {"connection reset", SimFault::Of(SimFaultKind::Reset), true},
  };
  Connect();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    view.Clear();
    // Taken before the frame is queued, so that only a reconnect made by this case raises the
    // count.
    const int nAccepted = server.AcceptedCount();
    // Two frames are queued so that, after the faulted one is sent again, the link must still
    // carry a second frame for the queue to empty.
    cmd.QueueCommand(BuildItemFrame(4, 3, 1));
    cmd.QueueCommand(BuildItemFrame(4, 3, 2));
    device.AddFault(c.fault);
    RunUntilIdle();
    EXPECT_EQ(cmd.GetQueueCount(), 0) << "the frame went again and was answered";
    EXPECT_TRUE(view.Posts().empty());
    EXPECT_TRUE(Accepted(nAccepted + (c.reconnects ? 1 : 0)));
  }
}

TEST_F(NetLink, AFrameIsSentAtMostTwiceThenTheLinkIsLostOnce) {
  Connect();
  cmd.QueueCommand(BuildItemFrame(4, 0, 0));
  // Five dropped replies outlast every send the step may make; the device logs two, the link is
  // reported lost once with 0 and the frame stays queued.
  device.AddFault(SimFault::Of(SimFaultKind::Drop, 5));
  for (int i = 0; i < 5; ++i) net.NetTransferStep();
  EXPECT_EQ(device.LogCount(), 2u);
  EXPECT_EQ(view.Posts(), (std::vector<Posted>{{LinkReport::kLinkLost, 0}}));
  EXPECT_EQ(g_nLinkState[3], 0);
  EXPECT_EQ(cmd.GetQueueCount(), 1);
}

TEST_F(NetLink, AFrameRejectedEveryTimeIsDroppedAndReported) {
  Connect();
  cmd.QueueCommand(BuildItemFrame(4, 0, 1));
  cmd.QueueCommand(BuildItemFrame(4, 0, 2));
  // The device rejects as many times as the queue allows; the rejected frame is dropped, the
  // report carries kLostRejected, and only the second frame is left.
  device.AddFault(SimFault::Of(SimFaultKind::Reject, CKTVCommand::kMaxRejects));
  net.NetTransferStep();
  net.NetTransferStep();
  EXPECT_EQ(view.Posts(),
            (std::vector<Posted>{{LinkReport::kLinkLost, CKTVCommand::kLostRejected}}));
  EXPECT_EQ(cmd.GetQueueCount(), 1);
}

TEST_F(NetLink, WithTheSubnetGoneASilentDeviceEndsTheLink) {
  Connect();
  cmd.QueueCommand(BuildItemFrame(4, 0, 0));
  device.AddFault(SimFault::Of(SimFaultKind::Drop));
  probe.SetAdapters({{"10.0.0.5", "255.255.255.0"}});
  net.NetTransferStep();
  EXPECT_EQ(view.Posts(), (std::vector<Posted>{{LinkReport::kLinkLost, 0}}));
  EXPECT_EQ(g_nLinkState[3], 0);
  EXPECT_EQ(AcceptedBeforeNow(), 1) << "no reconnect without the subnet";
}

TEST_F(NetLink, AReplyStillIncompleteAfterTheStepLimitReconnectsOrEndsTheLink) {
  // Every byte alone, 20 ms apart: each receive gets something, the whole takes longer than a
  // step may (460 ms against 300: a slower machine only makes it later).
  std::vector<std::size_t> everyByte;
  // Split points 1 to 23 send each of the 24 reply bytes alone.
  for (std::size_t i = 1; i < 24; ++i) everyByte.push_back(i);
  LinkTimes times = ShortTimes();
  times.stepLimit = 300ms;
  // This transport shadows the fixture's one and has the 300 ms step limit.
  CNetTransport net{sock, cmd, times};
  Connect();
  cmd.QueueCommand(BuildItemFrame(4, 0, 0));
  device.AddFault(SimFault::Split(everyByte));
  net.NetTransferStep();
  // Two connections: the first and one reconnect, made because the loopback adapter still puts the
  // device on the subnet.
  EXPECT_EQ(AcceptedBeforeNow(), 2) << "reconnected once while the subnet is there";
  EXPECT_TRUE(view.Posts().empty());

  device.AddFault(SimFault::Split(everyByte));
  // With no adapters the same overrun cannot reconnect, so the link ends with kLostStepLimit and
  // the frame stays queued.
  probe.SetAdapters({});
  net.NetTransferStep();
  EXPECT_EQ(view.Posts(),
            (std::vector<Posted>{{LinkReport::kLinkLost, CNetTransport::kLostStepLimit}}));
  EXPECT_EQ(cmd.GetQueueCount(), 1);
}

TEST_F(NetLink, TheWifiResetIsSentOnceAndNeverWaitsForAReply) {
  Connect();
  auto reset = BuildType9Frame(65, 0);
  reset->SetNotify(true);
  cmd.QueueCommand(std::move(reset));
  g_bShowTransfer = true;
  // Two steps: the reset is sent once and reported done without waiting for a reply, and the
  // transfer display flag is cleared.
  net.NetTransferStep();
  net.NetTransferStep();
  EXPECT_EQ(view.Posts(), (std::vector<Posted>{{LinkReport::kNetworkSettingsDone, 0}}));
  EXPECT_FALSE(g_bShowTransfer);
  EXPECT_EQ(cmd.GetQueueCount(), 0);
  // The device's log shows that the reset arrived; its reset count shows it came only once.
  ASSERT_TRUE(device.WaitForLog(1, 30s));
  EXPECT_EQ(device.WifiResetCount(), 1);
}

TEST_F(NetLink, FirmwarePacketsAreLeftToTheFirmwareStep) {
  Connect();
  auto packet = lumora::model::MakeFrame({.type = 0x0F}, std::vector<std::uint8_t>(8, 0));
  packet->SetCode('8');
  cmd.QueueCommand(std::move(packet));
  // NetWrite leaves this frame to the firmware step: it returns false and the frame's tries stay
  // at 0.
  EXPECT_FALSE(net.NetWrite());
  EXPECT_EQ(cmd.GetHead()->GetTries(), 0);
}

TEST_F(NetLink, AnEmptyQueueAsksTheParameterSetForTheNextChange) {
  struct Source : ChangeSource {
    int nAsked = 0;
    std::unique_ptr<CSendData> SendNextChanged() override {
      ++nAsked;
      return BuildItemFrame(4, 0, 0);
    }
  } source;
  net.SetChangeSource(&source);
  Connect();
  // With nothing queued NetWrite asks the change source once and queues what it gives, but still
  // returns false for this call.
  EXPECT_FALSE(net.NetWrite());
  EXPECT_EQ(source.nAsked, 1);
  EXPECT_EQ(cmd.GetQueueCount(), 1);
}

TEST_F(NetLink, StoppingEndsTheWifiResetPauses) {
  LinkTimes slow = ShortTimes();
  slow.wifiResetRestart = 60s;
  CNetTransport patient{sock, cmd, slow};
  Connect();
  auto reset = BuildType9Frame(65, 0);
  reset->SetNotify(true);
  cmd.QueueCommand(std::move(reset));
  // The step runs on its own thread because with a 60 s restart pause it would block the test.
  auto step = std::async(std::launch::async, [&] { patient.NetTransferStep(); });
  ASSERT_TRUE(device.WaitForLog(1, 30s));
  // Stop is called only after the device has logged the reset, so the step is in its pause; the
  // step then returns without reporting the settings done.
  patient.Stop();
  step.get();
  EXPECT_TRUE(view.Posts().empty());
}

// ---- The reachability check.

TEST_F(NetLink, TheCheckPingsOnlyAnUnreachableDeviceOnItsSubnet) {
  CRunFlag running(true);
  // The device is marked reachable but off the subnet: the check still fails and pings nothing.
  probe.SetAdapters({{"10.0.0.5", "255.255.255.0"}});
  sock.SetReachable(true);
  EXPECT_FALSE(sock.CheckLink(running));
  EXPECT_EQ(probe.Pings(), 0) << "off the subnet nothing is pinged";

  probe.SetAdapters({{"10.0.0.5", "255.255.255.0"}, {"127.0.0.9", "255.255.255.0"}});
  probe.SetAnswer(false);
  EXPECT_FALSE(sock.CheckLink(running));
  EXPECT_TRUE(view.Posts().empty());

  probe.SetAnswer(true);
  EXPECT_TRUE(sock.CheckLink(running));
  EXPECT_TRUE(sock.CheckLink(running));
  // Two pings: the failed one and the one that answered; the check after that finds the device
  // reachable and does not ping.
  EXPECT_EQ(probe.Pings(), 2) << "a reachable device is not pinged again";
  EXPECT_EQ(view.Posts(), (std::vector<Posted>{{LinkReport::kDeviceReachable, 0}}));
}

TEST_F(NetLink, AfterAFirmwareUpdateTheCheckClearsTheFlagBeforeTellingTheView) {
  CRunFlag running(true);
  // With the flag set the check succeeds without this test marking the device reachable, clears
  // the flag and reports reachable once.
  g_bFirmwareDone = true;
  EXPECT_TRUE(sock.CheckLink(running));
  EXPECT_FALSE(g_bFirmwareDone);
  EXPECT_EQ(view.Count(LinkReport::kDeviceReachable), 1);

  // A check whose run flag is false returns false and reports nothing.
  CRunFlag stopped(false);
  sock.SetReachable(false);
  EXPECT_FALSE(sock.CheckLink(stopped));
  EXPECT_EQ(view.Count(LinkReport::kDeviceReachable), 1) << "a stopped check reports nothing";
}

TEST_F(NetLink, ThePingThreadFindsTheDeviceAndStopsOnlyAfterItsCheck) {
  sock.StartPing();
  ASSERT_TRUE(view.WaitFor(LinkReport::kDeviceReachable));
  EXPECT_TRUE(sock.IsReachable());
  sock.StopPing(true);

  sock.SetReachable(false);
  // The device stays unreachable so that every check would ping, which makes a ping after the stop
  // visible in the count.
  probe.SetAnswer(false);  // it stays unreachable: every later check would ping again
  probe.Hold();
  sock.StartPing();
  probe.WaitInPing();
  const int nPings = probe.Pings();  // one check at a time: none other while this one is held
  // The stop runs on its own thread because it must block while the held check is in progress.
  auto stop = std::async(std::launch::async, [&] { sock.StopPing(true); });
  // Seen blocked while the ping is held; released before any check, so that a failure cannot
  // leave the stop waiting for ever.
  const bool bWaited = WaitUntil([&] { return sock.IsPingStopWaiting(); });
  probe.Release();
  stop.get();
  EXPECT_TRUE(bWaited) << "the stop waits for the check in progress";
  EXPECT_FALSE(sock.IsPingStopWaiting());
  // The thread comes to rest with no check after the held one; a timer that went on would keep
  // it from resting, a check that slipped past the stop would count a ping.
  EXPECT_TRUE(WaitUntil([&] { return sock.IsPingAtRest(); })) << "the checks stop";
  EXPECT_EQ(probe.Pings(), nPings) << "no check after the stop";
  sock.StopPing(false);
}

// ---- The system probe, on this machine's loopback only.

TEST(SystemProbe, LoopbackIsAnAdapterAndAnswersAPing) {
  // The real probe: the loopback adapter must be listed and must lie on its own subnet.
  lumora::link::SystemNetProbe probe;
  bool bLoopback = false;
  for (const NetAdapter& a : probe.Adapters())
    bLoopback |=
        a.strIp == kLoopback && CNet_Socket::IsOnTargetSubnet(a.strIp, a.strMask, kLoopback);
  EXPECT_TRUE(bLoopback);
  // A machine with no ping program skips the ping rather than failing it.
  if (std::system("command -v ping >/dev/null 2>&1") != 0) GTEST_SKIP() << "no ping program";
  EXPECT_TRUE(probe.Ping(kLoopback, 3s));
}

TEST(SystemProbe, WithoutAPingProgramEveryAddressIsUnreachable) {
  TempFolder empty;
  const char* pszPath = std::getenv("PATH");
  const std::string strSaved = pszPath ? pszPath : "";
  // PATH points at an empty folder, so no ping program can be found, and it is set back as soon as
  // the ping returns.
  setenv("PATH", empty.Path().c_str(), 1);
  lumora::link::SystemNetProbe probe;
  const bool bAnswered = probe.Ping(kLoopback, 3s);
  setenv("PATH", strSaved.c_str(), 1);
  EXPECT_FALSE(bAnswered);
}

}  // namespace
