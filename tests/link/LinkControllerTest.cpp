// The link put together against the simulated processor: connect over USB (fake backend) and
// over TCP on 127.0.0.1 (reachability through a fake probe), handshake, version check, read-all,
// online, edits, faults and link loss. Times are shortened; no test touches another address.
#include "link/LinkController.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <algorithm>
#include <array>
#include <chrono>
#include <functional>
#include <thread>
#include <tuple>

#include "link/LinkGlobals.h"
#include "link/LinkReports.h"
#include "model/Globals.h"
#include "model/InitData.h"
#include "model/KTVData.h"
#include "model/OutData.h"
#include "model/OutputGroupEdits.h"
#include "model/OutputLinks.h"
#include "model/SpeakerRoles.h"
#include "model/SystemItems.h"
#include "model/frames/DeviceFrame.h"
#include "tests/link/LinkTestUtil.h"
#include "tests/sim/SimTestUtil.h"
#include "tests/support/WorkerWrite.h"
#include "tools/sim/SimDevice.h"
#include "tools/sim/SimHidBackend.h"
#include "tools/sim/SimTcpServer.h"

namespace {

using namespace std::chrono_literals;
using lumora::link::LinkTimes;
using lumora::link::NetAdapter;
using lumora::link::test::ImageSnapshot;
using lumora::link::test::TempFolder;
using lumora::sim::SimDevice;
using lumora::sim::SimFault;
using lumora::sim::SimFaultKind;
using lumora::sim::SimFrame;
using lumora::sim::SimHidBackend;
using lumora::sim::SimMatch;
using lumora::sim::SimTcpServer;

// One QCoreApplication for the whole executable: the controller's messages come back as events.
class QtEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    if (!QCoreApplication::instance()) m_pApp = std::make_unique<QCoreApplication>(m_argc, m_argv);
  }
  void TearDown() override { m_pApp.reset(); }

 private:
  int m_argc = 1;
  char m_arg0[8] = "link";
  char* m_argv[2] = {m_arg0, nullptr};
  std::unique_ptr<QCoreApplication> m_pApp;
};
const auto* const kQtEnv = ::testing::AddGlobalTestEnvironment(new QtEnvironment);

// Pauses are short. The limits a reply must meet stay long enough that a busy machine never
// misses one the test expects in time; the faults that must miss them are far slower.
LinkTimes ShortTimes() {
  LinkTimes t;
  t.reportWait = 4s;
  t.stepLimit = 4s;
  t.recvTimeout = 4s;
  t.notifyLimit = 3s;
  t.reconnect = 20ms;
  t.pingTimer = 10ms;
  t.checkPause = 20ms;
  t.wifiResetRestart = 30ms;
  t.wifiResetSettle = 10ms;
  t.disconnectPause = 1ms;
  t.idlePoll = 5ms;
  t.workerWait = 50ms;
  return t;
}

class FakeProbe : public lumora::link::NetProbe {
 public:
  std::vector<NetAdapter> Adapters() override { return {{"127.0.0.1", "255.0.0.0"}}; }
  bool Ping(const std::string& strIp, std::chrono::milliseconds) override {
    return strIp == "127.0.0.1";
  }
};

// Records what the controller asks of the view and what it announces on the hub.
class RecordingOps : public LinkViewOps, public lumora::ModelEventSink {
 public:
  void TimedMessage(const char*, const char* pszEn, int) override {
    messages.emplace_back(pszEn);
    // A message waits for the user in a loop of its own: what the link is then.
    linkTypesAtMessage.push_back(g_nLinkType);
    if (reachable) reachableAtMessage.push_back(reachable());
  }
  void ShowLinkState(bool b) override { linkStates.push_back(b); }
  void ShowLinkMenu(const std::vector<LinkMenuItem>& items) override { menu = items; }
  void OnModelEvent(const lumora::ModelNotice& notice) override {
    events.push_back(notice);
    if (g_csSend.HeldByThisThread()) ++underLock;
    if (notice.what == lumora::ModelEvent::kImageLoaded) ++refreshes;
    if (notice.what == lumora::ModelEvent::kMasterVolume) ++volumes;
  }
  void ResetTransferProgress(int nSteps) override { ranges.push_back(nSteps); }
  void ShowProgress(bool bFromDialog) override { shows.push_back(bFromDialog); }
  std::vector<int> ranges;
  std::vector<bool> shows;
  int volumes = 0;
  std::vector<std::string> messages;
  std::vector<int> linkTypesAtMessage;
  // Whether the network device counted as reachable at each message, once set.
  std::function<bool()> reachable;
  std::vector<bool> reachableAtMessage;
  std::vector<bool> linkStates;
  std::vector<LinkMenuItem> menu;
  int refreshes = 0;
  std::vector<lumora::ModelNotice> events;
  // Events that came while the GUI thread held the send lock.
  int underLock = 0;
};

// The request (kind A2) frames the simulator saw, as (type, code, preset).
using Req = std::tuple<int, int, int>;
std::vector<Req> Requests(const SimDevice& device) {
  std::vector<Req> out;
  for (const auto& e : device.Log())
    if (e.frame.byKind == lumora::sim::kKindRequest)
      out.emplace_back(e.frame.byType, e.frame.byCode, e.frame.byPreset);
  return out;
}

// The worker asks for the status whenever its queue runs empty. During a connection that happens
// once: after the version request, until the version reply reaches the GUI thread and it queues
// the reads (or the disconnect). Those requests are taken out; anywhere else they stay, and fail
// the comparison.
std::vector<Req> WithoutIdleStatusAfterVersion(std::vector<Req> reqs) {
  const auto version = std::find(reqs.begin(), reqs.end(), Req{9, 4, 0});
  if (version == reqs.end()) return reqs;
  const auto first = version + 1;
  const auto last = std::find_if(
      first, reqs.end(), [](const Req& r) { return std::get<0>(r) != 9 || std::get<1>(r) != 3; });
  reqs.erase(first, last);
  return reqs;
}

std::vector<Req> ExpectedConnectRequests() {
  std::vector<Req> r{{9, 204, 0}, {9, 4, 0}};
  for (int i = 1; i <= 6; ++i) r.emplace_back(9, 0, i);
  for (int n : {0, 52, 2, 5, 6, 8}) r.emplace_back(9, n, 0);
  for (int i = 0; i < 6; ++i) r.emplace_back(3, i, 0);
  for (int i = 0; i < 8; ++i) r.emplace_back(4, i, 0);
  return r;
}

// The part of the preset image a connection reads: music inputs and outputs.
std::vector<std::uint8_t> ReadPart(const std::uint8_t* p) {
  return {p + lumora::sim::kMusicOffset, p + lumora::sim::kPresetImageSize};
}

enum class Via { Usb, Tcp };

struct LinkFixture : ::testing::TestWithParam<Via> {
  TempFolder folder;
  SimDevice device;
  SimHidBackend backend{device};
  SimTcpServer server{device};
  FakeProbe probe;
  lumora::ModelEventHub hub;
  RecordingOps ops;
  std::unique_ptr<CKTV_Data> data;
  std::unique_ptr<LinkController> link;

  void SetUp() override {
    lumora::model::ResetGlobals();
    InitData();
    data = std::make_unique<CKTV_Data>();
    // The device holds the model's defaults with a few values of its own.
    auto image = device.Current();
    std::copy_n(g_CurPreset.data(), image.size(), image.begin());
    for (std::size_t i = lumora::sim::kMusicOffset; i < image.size(); i += 97)
      image[i] = static_cast<std::uint8_t>(i % 50);
    image[lumora::sim::kOutOffset + 288] = ' ';  // an open preset: the read unmasks nothing
    image[lumora::sim::kOutOffset + 289] = 0;    // 31-band mode
    device.SetCurrent(image);
    ASSERT_TRUE(server.Start(0));
    hub.Subscribe(&ops);
    link = std::make_unique<LinkController>(*data, hub, ops, backend, probe, ShortTimes(),
                                            folder.Path());
    link->NetSocket().SetTarget("127.0.0.1", server.Port());
  }
  void TearDown() override {
    link.reset();
    server.Stop();
    lumora::model::ResetGlobals();
  }
  bool Connect() {
    if (GetParam() == Via::Usb) return link->ConnectUsb();
    link->NetSocket().SetReachable(true);
    return link->ConnectNetwork();
  }
  // Runs the GUI thread's events until pred holds or the limit passes.
  bool Pump(const std::function<bool()>& pred, std::chrono::milliseconds limit = 30s) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
      if (pred()) return true;
      std::this_thread::sleep_for(1ms);
    }
    return pred();
  }
  // Everything queued or marked before the call has reached the processor: two status requests
  // logged after it, the second asked with nothing left to send. An idle-looking log is no
  // end: its last status request may have left before the walk took a change.
  bool Settled() {
    const std::size_t nMark = device.LogCount();
    return Pump([&] {
      const auto log = device.Log();
      int n = 0;
      for (std::size_t i = nMark; i < log.size(); ++i) n += IsStatusRequest(log[i].frame);
      return n >= 2;
    });
  }
  bool Online() {
    return Pump([this] { return g_bOnline && ops.refreshes > 0 && g_bShowTransfer == false; });
  }
};

TEST_P(LinkFixture, ConnectsReadsEverythingInOrderAndGoesOnline) {
  ASSERT_TRUE(Connect());
  EXPECT_TRUE(link->IsLinked());
  ASSERT_TRUE(Online());
  EXPECT_EQ(ops.refreshes, 1) << "one read-done";
  const auto reqs = WithoutIdleStatusAfterVersion(Requests(device));
  const auto expected = ExpectedConnectRequests();
  ASSERT_GE(reqs.size(), expected.size());
  EXPECT_EQ(std::vector<Req>(reqs.begin(), reqs.begin() + expected.size()), expected);
  EXPECT_EQ(ReadPart(g_CurPreset.data()), ReadPart(device.Current().data()));
  EXPECT_EQ(g_nLinkType, GetParam() == Via::Usb ? 1 : 2);
  EXPECT_TRUE(g_bReadAllDone);
  EXPECT_EQ(ops.linkStates, std::vector<bool>{true});
  // The read's end says what changed, in order, and never while the lock is held: the lock
  // state, the EQ mode, then the image (preset 0, the current one).
  using lumora::ModelEvent;
  std::vector<ModelEvent> readDone;
  for (const auto& e : ops.events)
    if (e.what == ModelEvent::kLockChanged || e.what == ModelEvent::kEqMode ||
        e.what == ModelEvent::kImageLoaded)
      readDone.push_back(e.what);
  EXPECT_EQ(readDone, (std::vector<ModelEvent>{ModelEvent::kLockChanged, ModelEvent::kEqMode,
                                               ModelEvent::kImageLoaded}));
  EXPECT_EQ(ops.underLock, 0);
}

TEST_P(LinkFixture, AnEditWhileOnlineReachesTheDeviceAndIdleTrafficIsTheStatusRequest) {
  ASSERT_TRUE(Connect());
  ASSERT_TRUE(Online());
  const auto nBefore = device.LogCount();
  {
    CKTV_OutData* pOut = data->GetOutput(2);
    pOut->SetOn(pOut->GetOn() ? 0 : 1);
  }
  // The image may match before the worker has even picked the edit up, so the wait also needs
  // the edit's own frame in the log.
  const auto editLeft = [this, nBefore] {
    const auto log = device.Log();
    for (std::size_t i = nBefore; i < log.size(); ++i)
      if (log[i].frame.byKind == lumora::sim::kKindWrite && log[i].frame.byType == 4 &&
          log[i].frame.byCode == 2)
        return true;
    return false;
  };
  EXPECT_TRUE(Pump([this, &editLeft] {
    return editLeft() && ReadPart(g_CurPreset.data()) == ReadPart(device.Current().data()) &&
           IsStatusRequest(device.Log().back().frame);
  })) << "the edit left as an output item of output 3, and the link went back to idle";
}

// An idle link asks for the status only once per status period, but an edit still leaves at once:
// the walk is asked every step whether or not a status request may go.
TEST_P(LinkFixture, IdleStatusIsPacedWhileEditsStillLeave) {
  link.reset();
  LinkTimes times = ShortTimes();
  times.statusPeriod = 1h;
  link = std::make_unique<LinkController>(*data, hub, ops, backend, probe, times, folder.Path());
  link->NetSocket().SetTarget("127.0.0.1", server.Port());
  ASSERT_TRUE(Connect());
  ASSERT_TRUE(Online());
  const auto statusCount = [this] {
    const auto log = device.Log();
    return std::count_if(log.begin(), log.end(),
                         [](const auto& e) { return IsStatusRequest(e.frame); });
  };
  // Three idle turns of the walk: without the pacing, each would bring a status request, and the
  // first two have left by the time the third is asked.
  const int nTurns = link->WalkTurns();
  ASSERT_TRUE(Pump([&] { return link->WalkTurns() >= nTurns + 3; }));
  EXPECT_LE(statusCount(), 1);
  {
    CKTV_OutData* pOut = data->GetOutput(5);
    pOut->SetOn(pOut->GetOn() ? 0 : 1);
  }
  EXPECT_TRUE(
      Pump([this] { return ReadPart(g_CurPreset.data()) == ReadPart(device.Current().data()); }));
  EXPECT_LE(statusCount(), 1);
}

// A drag on output 1's response graph while outputs 1 and 2 are linked: the graph sets output 1's
// filter at every pointer move and copies it to output 2 at each of its notices.
struct GraphDrag {
  const char* what;
  int nItem;
  CFilter* (*filter)(CKTV_Data&, int nOutput);
  void (*move)(CFilter&, int nStep);
  void (*notice)(lumora::model::OutputGroupEdits&);
};

const GraphDrag kGraphDrags[] = {
    {"band 6", 5, [](CKTV_Data& d, int n) { return d.GetOutput(n)->GetBand(5); },
     [](CFilter& f, int nStep) {
       f.SetFreq(1000 + nStep % 1000, true);
       f.SetGainIndex(150 + nStep % 100);
     },
     [](lumora::model::OutputGroupEdits& e) { e.CopyBandToGroup(0, 5); }},
    {"the high-pass (H handle)", 32,
     [](CKTV_Data& d, int n) { return d.GetOutput(n)->GetHighPass(); },
     [](CFilter& f, int nStep) { f.SetFreq(100 + nStep % 500, true); },
     [](lumora::model::OutputGroupEdits& e) { e.CopyCrossoverToGroup(0, true); }},
};

// Output 1 is marked again far faster than its frames leave. After every notice output 2's frame
// still reaches the processor behind at most two of output 1's: the one already queued, and one
// the walk may have built before the notice.
TEST_P(LinkFixture, ALinkedPartnerKeepsUpWithADragOnTheGraph) {
  ASSERT_TRUE(Connect());
  ASSERT_TRUE(Online());
  {
    lumora::model::SendLock lock(g_csSend);
    g_nLinkGroup[1] = g_nLinkGroup[0];  // outputs 1 and 2 linked, as the L/R link does
  }
  lumora::model::OutputGroupEdits edits(*data, hub, nullptr);
  // Room for the high-pass to move: the pair's low-pass at the top.
  edits.SetCrossoverFrequency(0, false, 20000);
  edits.SetCrossoverFrequency(0, true, 100);
  for (const GraphDrag& drag : kGraphDrags) {
    SCOPED_TRACE(drag.what);
    CFilter& dragged = *drag.filter(*data, 0);
    const CFilter& partner = *drag.filter(*data, 1);
    const auto partnerState = [&partner] {
      return std::tuple(partner.GetFreq(), partner.GetGainCode(), partner.GetBandwidthIndex());
    };
    const std::size_t nStart = device.LogCount();
    std::vector<std::size_t> notices;  // log counts before each notice that changed output 2
    std::size_t nNextNotice = nStart;
    for (int step = 1; device.LogCount() < nStart + 100; ++step) {
      drag.move(dragged, step);
      if (device.LogCount() >= nNextNotice) {  // a notice after every ten frames
        const std::size_t nAt = device.LogCount();
        const auto before = partnerState();
        drag.notice(edits);
        if (partnerState() != before) notices.push_back(nAt);
        nNextNotice = nAt + 10;
      }
      QCoreApplication::processEvents();
      std::this_thread::yield();
    }
    drag.notice(edits);  // the button goes up
    ASSERT_TRUE(Pump([this] {
      return device.LastIsStatusRequest() &&
             ReadPart(g_CurPreset.data()) == ReadPart(device.Current().data());
    })) << "the drag's last values reached the processor";
    EXPECT_EQ(partnerState(),
              std::tuple(dragged.GetFreq(), dragged.GetGainCode(), dragged.GetBandwidthIndex()));

    const auto log = device.Log();
    const auto isItemOf = [&drag](const lumora::sim::SimLogEntry& e, int nOutput) {
      return e.frame.byKind == lumora::sim::kKindWrite && e.frame.byType == 4 &&
             e.frame.byCode == nOutput && e.frame.byItem == drag.nItem;
    };
    ASSERT_GE(notices.size(), 5u);
    for (const std::size_t nAt : notices) {
      int nAhead = 0;
      std::size_t i = nAt;
      for (; i < log.size() && !isItemOf(log[i], 1); ++i) nAhead += isItemOf(log[i], 0) ? 1 : 0;
      ASSERT_LT(i, log.size()) << "output 2's frame after the notice at log entry " << nAt;
      EXPECT_LE(nAhead, 2) << "output 1's frames ahead of output 2's after log entry " << nAt;
    }
  }
}

TEST_P(LinkFixture, AWrongVersionDisconnectsAndReadsNothing) {
  device.SetVersion("OTHER-XX1.0");
  ASSERT_TRUE(Connect());
  EXPECT_TRUE(Pump([this] { return !link->IsLinked(); }));
  EXPECT_EQ(g_nLinkType, 0);
  EXPECT_FALSE(g_bOnline);
  EXPECT_EQ(WithoutIdleStatusAfterVersion(Requests(device)),
            (std::vector<Req>{{9, 204, 0}, {9, 4, 0}}));
  EXPECT_EQ(std::string(g_DevSys.version.begin(), g_DevSys.version.end()), std::string(12, ' '));
  EXPECT_EQ(link->Command().GetQueueCount(), 0);
}

TEST_P(LinkFixture, AnEmptyDataReplyAsksForAFirmwareUpdateAndDisconnects) {
  device.AddFault(SimFault::Of(SimFaultKind::EmptyData).When(SimMatch{{}, 9, 2}));
  ASSERT_TRUE(Connect());
  EXPECT_TRUE(Pump([this] { return !link->IsLinked() && !ops.messages.empty(); }));
  EXPECT_EQ(ops.messages, std::vector<std::string>{"Please Update the Firmware!"});
  EXPECT_FALSE(g_bOnline);
  EXPECT_EQ(g_nLinkType, 0);
}

SimFault Times(SimFault fault, int nCount) {
  fault.nCount = nCount;
  return fault;
}

struct FaultCase {
  const char* name;
  SimFault fault;
  bool bLost;  // the link is reported lost (else the step recovers by itself)
};

TEST_P(LinkFixture, FaultsDuringTheReadEndAsTheTransportSaysAndAReconnectSucceeds) {
  const SimMatch output3{{}, 4, 3};
  const std::vector<FaultCase> cases = {
      {"dropped reply", SimFault::Of(SimFaultKind::Drop).When(output3), GetParam() == Via::Usb},
      {"one rejection", SimFault::Of(SimFaultKind::Reject).When(output3), false},
      {"bad check byte", SimFault::Of(SimFaultKind::BadCheck).When(output3),
       GetParam() == Via::Usb},
      {"slow reply", SimFault::Slow(12000).When(output3), GetParam() == Via::Usb},
      {"closed mid-step", SimFault::Of(SimFaultKind::Close).When(output3), GetParam() == Via::Usb},
      {"unplugged mid-read", SimFault::Unplug(-1).When(output3), GetParam() == Via::Usb},
  };
  for (const FaultCase& c : cases) {
    SCOPED_TRACE(c.name);
    if (GetParam() == Via::Tcp && c.fault.kind == SimFaultKind::Unplug) continue;
    if (!backend.IsPlugged()) backend.Plug();
    device.ClearFaults();
    device.ClearLog();
    ops.messages.clear();
    ops.refreshes = 0;
    device.AddFault(c.fault);
    ASSERT_TRUE(Connect());
    if (c.bLost) {
      ASSERT_TRUE(Pump([this] { return !link->IsLinked(); }));
      EXPECT_EQ(ops.messages, std::vector<std::string>{"Connection failure!"}) << "reported once";
      EXPECT_EQ(link->Command().GetQueueCount(), 0);
      EXPECT_FALSE(link->IsWorkerRunning());
      if (!backend.IsPlugged()) backend.Plug();
      device.ClearFaults();
      ops.refreshes = 0;
      ASSERT_TRUE(Connect()) << "a reconnect afterwards succeeds";
    }
    ASSERT_TRUE(Online());
    EXPECT_EQ(ReadPart(g_CurPreset.data()), ReadPart(device.Current().data()));
    if (!c.bLost) {
      const auto reqs = Requests(device);
      EXPECT_EQ(std::count(reqs.begin(), reqs.end(), Req{4, 3, 0}), 2) << "sent again once";
    }
    link->OnConnectButton();  // linked: disconnects
    EXPECT_FALSE(link->IsLinked());
    EXPECT_FALSE(link->IsWorkerRunning());
  }
}

// After each kind of link fault the link is closed with one message, and the next press of the
// connect key connects at once: the handshake is the first thing the device hears, and no
// message of the old link comes after it. The faults come right after the handshake (the first
// preset-name request) and mid-read (output 3); over TCP a fault must repeat to end the link, as
// the transport reconnects twice.
TEST_P(LinkFixture, AfterEachLinkFaultOnePressOfConnectConnects) {
  const bool bUsb = GetParam() == Via::Usb;
  const SimMatch afterHandshake{{}, 9, 0};
  const SimMatch output3{{}, 4, 3};
  const int nTimes = bUsb ? 1 : 3;
  struct Case {
    const char* name;
    SimFault fault;
  };
  std::vector<Case> cases = {
      {"closed after the handshake",
       SimFault::Of(SimFaultKind::Close, nTimes).When(afterHandshake)},
      {"reset after the handshake", SimFault::Of(SimFaultKind::Reset, nTimes).When(afterHandshake)},
      {"silent after the handshake", SimFault::Of(SimFaultKind::Drop, nTimes).When(afterHandshake)},
      {"closed mid-read", SimFault::Of(SimFaultKind::Close, nTimes).When(output3)},
      {"bad check byte mid-read", SimFault::Of(SimFaultKind::BadCheck, 3).When(output3)},
      {"slow reply mid-read", Times(SimFault::Slow(12000), nTimes).When(output3)},
  };
  if (bUsb)
    cases.push_back({"unplugged after the handshake", SimFault::Unplug(-1).When(afterHandshake)});
  // The press finds one way in: the USB device alone, or the network alone.
  if (bUsb)
    link->NetSocket().SetTarget("127.0.0.2", server.Port());  // never reachable: the fake ping
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (!backend.IsPlugged()) backend.Plug();
    device.ClearFaults();
    device.ClearLog();
    ops.messages.clear();
    device.AddFault(c.fault);
    ASSERT_TRUE(Connect());
    ops.linkTypesAtMessage.clear();
    ASSERT_TRUE(Pump([this] { return !link->IsLinked() && !ops.messages.empty(); }));
    EXPECT_EQ(ops.messages, std::vector<std::string>{"Connection failure!"});
    EXPECT_EQ(ops.linkTypesAtMessage, std::vector<int>{0})
        << "the link is closed before it says so";
    EXPECT_EQ(ops.linkStates.back(), false) << "the key shows Connect while the message shows";
    device.ClearFaults();
    if (!bUsb && backend.IsPlugged()) backend.Unplug(0, -1);
    if (bUsb && !backend.IsPlugged()) backend.Plug();
    if (!bUsb) link->NetSocket().SetReachable(true);
    // Whatever the old link left queued is handled before the user's press.
    QCoreApplication::processEvents();
    ops.messages.clear();
    device.ClearLog();
    ops.refreshes = 0;
    link->OnConnectButton();
    EXPECT_TRUE(link->IsLinked()) << "the first press connects";
    ASSERT_TRUE(Online());
    const auto reqs = Requests(device);
    ASSERT_FALSE(reqs.empty());
    EXPECT_EQ(reqs.front(), (Req{9, 204, 0})) << "the handshake comes first";
    EXPECT_TRUE(ops.messages.empty()) << ops.messages.front();
    link->OnConnectButton();  // linked: disconnects
    EXPECT_FALSE(link->IsLinked());
  }
}

// The processor switched off while online: unplugged, or its module no longer accepting
// connections. The link must not go on looking connected.
TEST_P(LinkFixture, ADeviceGoneForGoodEndsTheLinkAndSaysSo) {
  ASSERT_TRUE(Connect());
  ASSERT_TRUE(Online());
  if (GetParam() == Via::Usb)
    backend.Unplug(0, -1);
  else
    server.Stop();
  ASSERT_TRUE(Pump([this] { return !link->IsLinked(); }));
  EXPECT_EQ(ops.messages, std::vector<std::string>{"Connection failure!"});
  EXPECT_EQ(ops.linkStates, (std::vector<bool>{true, false}));
  EXPECT_FALSE(link->IsWorkerRunning());
  EXPECT_FALSE(g_bOnline);
  EXPECT_EQ(g_nLinkType, 0);
}

TEST_P(LinkFixture, TheWifiResetIsReportedOnceItIsDone) {
  ops.reachable = [this] { return link->NetSocket().IsReachable(); };
  ASSERT_TRUE(Connect());
  ASSERT_TRUE(Online());
  link->SendCommand(65, 0);
  EXPECT_TRUE(g_bShowTransfer);
  ASSERT_TRUE(Pump([this] { return !ops.messages.empty(); }));
  EXPECT_FALSE(g_bShowTransfer);
  if (GetParam() == Via::Usb) {
    EXPECT_EQ(ops.messages, std::vector<std::string>{"Load WIFI factory default success"});
    EXPECT_TRUE(link->IsLinked());
  } else {
    EXPECT_EQ(ops.messages, std::vector<std::string>{"Connection failure!"});
    EXPECT_EQ(ops.linkTypesAtMessage, std::vector<int>{0}) << "the reset ends the network link";
    // The reachability check runs again once the link is closed and may find the module back
    // at any moment after the message, so the state is taken at the message itself.
    EXPECT_EQ(ops.reachableAtMessage, std::vector<bool>{false});
  }
  EXPECT_EQ(device.WifiResetCount(), 1);
}

TEST_P(LinkFixture, DuplicateRolesFromTheDeviceAreCorrectedAndSentBack) {
  auto sys = device.System();
  for (int i = 0; i < 8; ++i) sys[lumora::sim::kSpeakerTypeOffset + i] = 0;
  sys[lumora::sim::kSpeakerTypeOffset + 0] = 1;
  sys[lumora::sim::kSpeakerTypeOffset + 3] = 1;  // the same role twice
  device.SetSystem(sys);
  ASSERT_TRUE(Connect());
  ASSERT_TRUE(Online());
  ASSERT_TRUE(Pump([this] { return device.System()[lumora::sim::kSpeakerTypeOffset + 3] == 0; }));
  EXPECT_EQ(device.System()[lumora::sim::kSpeakerTypeOffset + 0], 1);
  EXPECT_EQ(g_DevSys.system_spk_type[3], 0);
  EXPECT_EQ(data->GetOutput(3)->GetSpeakerType(), 0);
}

TEST_P(LinkFixture, TheWorkerCorrectsTheDeviceRolesAndLeavesTheRoleTableToTheGuiThread) {
  // The pages read the role table on the GUI thread without the send lock: the worker that parses
  // the roles must not write it, only the device's bytes.
  g_byRoleState[kRoleOfOutput + 2] = kRoleSub;
  RecalcRoleStates();
  std::array<std::uint8_t, kRoleStateSize> before{};
  std::copy(std::begin(g_byRoleState), std::end(g_byRoleState), before.begin());
  std::thread worker([this] {
    lumora::model::SendLock lock(g_csSend);
    link->Command().QueueCommand(BuildSystemRequestFrame(lumora::kItemSpkType, 0));
    const lumora::sim::test::Bytes roles{7, 0, 0, 7, 0, 0, 0, 0};  // the same role twice
    link->Command().ReceiveBytes(lumora::sim::test::HandFrame(0x53, 0, 9, 6, 0, roles));
  });
  worker.join();
  EXPECT_TRUE(std::equal(before.begin(), before.end(), std::begin(g_byRoleState)));
  EXPECT_EQ(g_DevSys.system_spk_type[3], 0) << "the duplicate is dropped from the device's bytes";
  EXPECT_EQ(link->Command().GetQueueCount(), 2) << "the correction and the name request";
  // The GUI thread's handler brings the table into line with the corrected roles.
  ASSERT_TRUE(Pump([] { return g_byRoleState[kRoleOfOutput] == 7; }));
  EXPECT_EQ(g_byRoleState[kRoleOfOutput + 2], kRoleNone);
  EXPECT_EQ(g_byRoleState[kRoleOfOutput + 3], kRoleNone);
  EXPECT_EQ(g_byRoleState[7], kRoleTaken);
  EXPECT_NE(g_byRoleState[kRoleSub], kRoleTaken);
  EXPECT_EQ(data->GetOutput(0)->GetSpeakerType(), 7);
}

TEST_P(LinkFixture, StoppingWhileTheSystemUpdateIsPendingDoesNotHang) {
  for (int n = 0; n < 5; ++n) {
    ASSERT_TRUE(Connect());
    // Stop at once, in the middle of the read-all, events still pending.
    ASSERT_TRUE(Pump([this] { return device.LogCount() > 10 + 0u; }));
    link->OnConnectButton();
    EXPECT_FALSE(link->IsWorkerRunning());
    QCoreApplication::processEvents();
    device.ClearLog();
  }
}

TEST_P(LinkFixture, AllPresetsLandInTheirSlotsAndTheTransferEnds) {
  ASSERT_TRUE(Connect());
  ASSERT_TRUE(Online());
  for (int p = 1; p <= kStoredPresets; ++p) {
    std::uint8_t* pSlot = g_StoredPreset[p - 1].data();
    const std::string name = "Slot " + std::to_string(p);
    std::fill_n(pSlot, 16, 0);
    std::copy(name.begin(), name.end(), pSlot);
    for (std::size_t i = lumora::sim::kMusicOffset; i < PresetImage::kSize; i += 53)
      pSlot[i] = static_cast<std::uint8_t>(p * 7 + i % 11);
  }
  ops.ranges.clear();
  ops.shows.clear();
  {
    lumora::model::SendLock lock(g_csSend);
    link->SendAllPresets();
  }
  EXPECT_EQ(ops.ranges, std::vector<int>{104});
  EXPECT_EQ(ops.shows, std::vector<bool>{true});
  EXPECT_TRUE(g_bShowTransfer);
  ASSERT_TRUE(Pump([] { return !g_bShowTransfer; }));
  for (int p = 1; p <= kStoredPresets; ++p) {
    const auto stored = device.Stored(p);
    EXPECT_EQ(ReadPart(stored.data()), ReadPart(g_StoredPreset[p - 1].data())) << p;
    EXPECT_TRUE(std::equal(stored.begin(), stored.begin() + 16, g_StoredPreset[p - 1].data()));
  }
  // The end of the transfer sends the input type again (system items 2 and 8, after the last
  // block) and announces the type the device plays.
  const int nType = g_DevSys.pc_source_set[0];
  const auto resentAfterBlocks = [this](int nItem) {
    const auto log = device.Log();
    std::size_t nLastBlock = 0;
    for (std::size_t i = 0; i < log.size(); ++i)
      if (log[i].frame.byKind == lumora::sim::kKindWrite && log[i].frame.byType == 4)
        nLastBlock = i;
    for (std::size_t i = nLastBlock; i < log.size(); ++i)
      if (log[i].frame.byKind == lumora::sim::kKindWrite && log[i].frame.byType == 9 &&
          log[i].frame.byCode == nItem)
        return true;
    return false;
  };
  EXPECT_TRUE(Pump([&] { return resentAfterBlocks(2) && resentAfterBlocks(8); }));
  EXPECT_NE(std::find(ops.events.begin(), ops.events.end(),
                      lumora::ModelNotice{lumora::ModelEvent::kDeviceInputType, -1, nType}),
            ops.events.end());
}

INSTANTIATE_TEST_SUITE_P(Both, LinkFixture, ::testing::Values(Via::Usb, Via::Tcp),
                         [](const auto& info) { return info.param == Via::Usb ? "Usb" : "Tcp"; });

// The senders and handlers over USB: what reaches the simulator, and what changes without a link.
class LinkSenders : public LinkFixture {};

TEST_P(LinkSenders, WithoutALinkNothingIsQueuedButTheModelStillChanges) {
  link->SendCommand(5, 0);
  link->DeleteCurrentPreset(2);
  link->SendInputChannel(0);
  link->SendOutputChannel(0);
  link->SetMasterDirty(true);
  EXPECT_EQ(link->Command().GetQueueCount(), 0);
  EXPECT_FALSE(g_bMasterDirty);
  g_byRoleState[kRoleOfOutput + 4] = 22;  // left subwoofer
  link->SendSpeakerRoles(4, 0);
  EXPECT_EQ(data->GetOutput(4)->GetSpeakerType(), 22);
  EXPECT_EQ(link->Command().GetQueueCount(), 0);
  // The bulk transfers: only the user's device requests say why nothing happened.
  EXPECT_FALSE(link->SendAllToDevice(0, false));
  link->SendAllPresets();
  EXPECT_TRUE(ops.messages.empty());
  EXPECT_FALSE(link->SendAllToDevice(3, true));
  EXPECT_FALSE(link->QueueStoredPresetReads());
  EXPECT_EQ(ops.messages, (std::vector<std::string>(2, g_strUsbConnFailEn)));
  EXPECT_EQ(link->Command().GetQueueCount(), 0);
  EXPECT_FALSE(g_bShowTransfer);
}

TEST_P(LinkSenders, ASwitchedOffInputIsSentWholeBetweenMuteAndUnmuteAndStaysOff) {
  // The processor's sound is on, so its status replies keep it on in the program as well.
  auto system = device.System();
  system[lumora::sim::kSystemDataOffset + 6] = 1;
  device.SetSystem(system);
  ASSERT_TRUE(Connect());
  ASSERT_TRUE(Online());
  ASSERT_EQ(g_DevSys.system_data[6], 1);
  data->GetMusicInput(1)->SetOn(0);
  // The walk's own send of the switch goes out first, with whatever else it had to send (the
  // preset's new name).
  ASSERT_TRUE(Settled());
  const auto sent = device.Log();
  ASSERT_TRUE(std::any_of(sent.begin(), sent.end(), [](const auto& e) {
    return e.frame.byKind == lumora::sim::kKindWrite && e.frame.byType == 3 && e.frame.byCode == 1;
  }));
  const std::size_t nFrom = device.Log().size();
  link->SendInputChannel(1);
  std::vector<std::pair<int, int>> writes;  // (type, code) of the writes that followed
  // Status requests may come in between: wait for five writes, not five frames.
  ASSERT_TRUE(Pump([&] {
    writes.clear();
    const auto log = device.Log();
    for (std::size_t i = nFrom; i < log.size(); ++i)
      if (log[i].frame.byKind == lumora::sim::kKindWrite && writes.size() < 5)
        writes.emplace_back(log[i].frame.byType, log[i].frame.byCode);
    return writes.size() >= 5;
  }));
  EXPECT_EQ(writes, (std::vector<std::pair<int, int>>{{9, 5}, {3, 1}, {3, 1}, {3, 1}, {9, 5}}));
  EXPECT_EQ(device.System()[lumora::sim::kSystemDataOffset + 6], 1) << "sound back on";
  EXPECT_EQ(data->GetMusicInput(1)->GetOn(), 0);
}

TEST_P(LinkSenders, APastedHighPassThatIsOffStaysOnForATweeterOnly) {
  std::uint8_t rec[8];
  data->GetOutput(0)->GetCrossoverRecord(rec);
  rec[3] = 8;  // high-pass slope OFF
  data->GetOutput(0)->LoadCrossover(rec);
  const struct {
    int nRole;
    std::uint8_t bySlope;
  } cases[] = {{1, 1}, {7, 1}, {19, 1}, {22, 8}, {0, 8}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.nRole);
    g_byRoleState[kRoleOfOutput + 5] = static_cast<std::uint8_t>(c.nRole);
    link->PasteOutputEq(0, 5);
    data->GetOutput(5)->GetCrossoverRecord(rec);
    EXPECT_EQ(rec[3], c.bySlope);
  }
}

TEST_P(LinkSenders, WholeChannelEditsReachTheDeviceBetweenMuteAndUnmute) {
  ASSERT_TRUE(Connect());
  ASSERT_TRUE(Online());
  using Write = std::pair<int, int>;  // type, channel or system item
  const struct {
    const char* name;
    std::function<void()> edit;
    std::vector<Write> writes;
  } cases[] = {
      // The selected output first, then the rest of its link group in order.
      {"linked reset",
       [&] { link->ResetLinkedOutputEq(1); },
       {{9, 5}, {4, 1}, {4, 0}, {4, 4}, {9, 5}}},
      {"paste", [&] { link->PasteOutputEq(2, 5); }, {{9, 5}, {4, 5}, {9, 5}}},
      {"input reset", [&] { link->ResetInputEq(3); }, {{9, 5}, {3, 3}, {9, 5}}},
  };
  {
    lumora::model::SendLock lock(g_csSend);
    const int groups[8] = {0, 0, 2, 3, 0, 5, 6, 7};
    std::copy(std::begin(groups), std::end(groups), g_nLinkGroup);
  }
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // What the connection left to send goes first.
    ASSERT_TRUE(Settled());
    const std::size_t nFrom = device.Log().size();
    c.edit();
    std::vector<Write> writes;
    // Status requests may come in between: wait for the writes, not for a number of frames.
    ASSERT_TRUE(Pump([&] {
      writes.clear();
      const auto log = device.Log();
      for (std::size_t i = nFrom; i < log.size(); ++i)
        if (log[i].frame.byKind == lumora::sim::kKindWrite && writes.size() < c.writes.size())
          writes.emplace_back(log[i].frame.byType, log[i].frame.byCode);
      return writes.size() >= c.writes.size() && device.LastIsStatusRequest();
    }));
    EXPECT_EQ(writes, c.writes);
  }
}

TEST_P(LinkSenders, MixDefaultsByType) {
  const struct {
    int nType;
    std::array<std::uint8_t, 14> mix;
  } cases[] = {
      {19, {50, 50, 0, 0, 0, 0, 50, 50, 50, 50, 0, 0, 0, 0}},
      {16, {0, 0, 0, 100, 0, 0, 0, 100, 0, 0, 0, 100, 0, 0}},
      {24, {100, 100, 0, 0, 0, 0, 100, 100, 100, 100, 0, 0, 0, 0}},
      {0, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.nType);
    link->SetOutputMixDefaults(3, c.nType);
    const std::uint8_t* p = g_CurPreset.out[3].data() + 33 * 8;
    EXPECT_TRUE(std::equal(c.mix.begin(), c.mix.end(), p));
  }
  const auto before = ImageSnapshot();
  link->SetOutputMixDefaults(3, 27);  // no such type: the image is left alone
  EXPECT_EQ(ImageSnapshot(), before);
}

TEST_P(LinkSenders, AReadWithAnUnknownEqModeEndsInThe31BandMode) {
  g_CurPreset.out[0].data()[289] = 7;
  g_DevSys.system_data[7] = 1;
  // As the report of the read that ended last.
  link->OnDeviceReadDone(0, link->Command().CurrentImageRead().nNumber);
  EXPECT_EQ(g_CurPreset.out[0].data()[289], 0);
  EXPECT_EQ(g_DevSys.system_data[7], 0);
  EXPECT_TRUE(g_bOnline);
  EXPECT_EQ(ops.refreshes, 1);
}

TEST_P(LinkSenders, StatusRepliesFollowTheDeviceButNotDuringASourceSwitch) {
  ASSERT_TRUE(Connect());
  ASSERT_TRUE(Online());
  const auto Status = [&](int nSource, int nVolume) {
    g_nRxSystem[0] = nSource;
    for (int i = 2; i <= 7; ++i) g_nRxSystem[i] = nVolume;
    g_nRxSystem[14] = g_DevSys.system_data[6];
    link->OnDeviceStatus(20);
  };
  const int nVolumes = ops.volumes;
  g_bSourceSwitching = true;
  const auto before = ImageSnapshot();
  Status(g_DevSys.pc_source_set[0] + 1, g_DevSys.pc_source_set[2] + 1);
  g_nRxSystem[0] = 0;  // the snapshot holds the status values too: compare the image alone
  const auto after = ImageSnapshot();
  EXPECT_EQ(std::vector<std::uint8_t>(before.begin(), before.end() - 30),
            std::vector<std::uint8_t>(after.begin(), after.end() - 30));
  EXPECT_EQ(ops.volumes, nVolumes);
  g_bSourceSwitching = false;
  Status(g_DevSys.pc_source_set[0], g_DevSys.pc_source_set[2]);
  const int nSame = ops.volumes;
  Status(g_DevSys.pc_source_set[0], g_DevSys.pc_source_set[2]);
  EXPECT_EQ(ops.volumes, nSame) << "the same values do not touch the output page";
  Status(2, 33);
  EXPECT_EQ(g_DevSys.pc_source_set[0], 2);
  EXPECT_EQ(g_DevSys.pc_source_set[5], 33);
  EXPECT_EQ(ops.volumes, nSame + 1);
}

TEST_P(LinkSenders, AFailedWifiResetOverUsbSaysSoAndKeepsTheAddress) {
  ASSERT_TRUE(Connect());
  g_strDeviceIp = "127.0.0.1";
  link->OnNetworkSettingsDone(false);
  EXPECT_EQ(ops.messages, std::vector<std::string>{"Load WIFI factory default failure"});
  EXPECT_EQ(g_strDeviceIp, "127.0.0.1");
  EXPECT_FALSE(g_bShowTransfer);
}

// The processor is on USB but cannot be opened (another program holds it), and its WiFi module
// is reachable: after USB failed from the link menu, the menu's network item still connects.
TEST_P(LinkSenders, AFailedUsbChoiceLeavesTheNetworkChoiceOpen) {
  std::unique_ptr<lumora::link::HidDevice> pHeld = backend.Open(backend.Path());
  ASSERT_TRUE(pHeld);
  link->NetSocket().SetReachable(true);
  link->OnConnectButton();
  ASSERT_EQ(ops.menu.size(), 2u);
  link->OnLinkCommand(lumora::link::kCmdUsb);
  EXPECT_EQ(ops.messages, std::vector<std::string>{"Connection failure!"});
  EXPECT_FALSE(link->IsLinked());
  ops.menu.clear();
  link->OnConnectButton();
  ASSERT_EQ(ops.menu.size(), 2u);
  link->OnLinkCommand(ops.menu.back().nCommand);
  EXPECT_TRUE(link->IsLinked());
  EXPECT_EQ(g_nLinkType, 2);
  EXPECT_TRUE(Online());
}

TEST_P(LinkSenders, TheVersionIsReadUnderTheLockTheWorkerWritesItUnder) {
  g_DevSys.version.fill(' ');
  // The worker stores the accepted version while the GUI thread's handler wants to read it: the
  // handler sees it whole, accepts it and asks for everything, rather than the spaces before.
  lumora::test::ReadWhileWorkerWrites(
      [] { std::copy_n(lumora::link::kDeviceTag, 11, g_DevSys.version.begin()); },
      [this] { link->OnDeviceVersion(); });
  EXPECT_TRUE(lumora::link::IsAcceptedVersion(g_DevSys.version.data()));
  EXPECT_TRUE(g_bOnline);
  EXPECT_GT(link->Command().GetQueueCount(), 0) << "the read-all is queued";
}

// A read of the current preset whose report is still on its way to the GUI thread while the next
// read already writes into the image: the first report's image is gone, and only the read that is
// whole is taken over (once).
TEST_P(LinkSenders, AReadReportIsLeftWhenALaterReadHasBegunInTheImage) {
  using lumora::sim::test::Bytes;
  const struct {
    const char* name;
    int nLaterBlocks;  // of the later read's 8 output blocks, in before the first report is handled
  } cases[] = {{"the later read half in", 4}, {"the later read whole", 8}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ops.events.clear();
    CKTVCommand& cmd = link->Command();
    cmd.ClearQueue();
    // Reads of presets 2 and 3, each ending with the last of its eight output blocks.
    for (int nPreset : {2, 3})
      for (int ch = 0; ch < 8; ++ch)
        ASSERT_TRUE(cmd.QueueCommand(BuildRequestFrame(nPreset, 4, ch, true)));
    const auto reply = [&](int nPreset, int ch) {
      Bytes block(g_CurPreset.out[static_cast<std::size_t>(ch)].bytes.begin(),
                  g_CurPreset.out[static_cast<std::size_t>(ch)].bytes.end());
      block[OutBlock::kPolarity] = static_cast<std::uint8_t>(nPreset == 3);
      if (ch == 0) {
        // An open preset in 31-band mode: the read unmasks nothing.
        block[OutBlock::kName] = ' ';
        block[OutBlock::kName + 1] = 0;
      }
      ASSERT_EQ(
          cmd.ReceiveBytes(lumora::sim::test::HandFrame(0x53, static_cast<std::uint8_t>(nPreset), 4,
                                                        static_cast<std::uint8_t>(ch), 0, block)),
          1);
    };
    for (int ch = 0; ch < 8; ++ch) reply(2, ch);
    for (int ch = 0; ch < c.nLaterBlocks; ++ch) reply(3, ch);
    QCoreApplication::sendPostedEvents();
    for (int ch = c.nLaterBlocks; ch < 8; ++ch) reply(3, ch);
    QCoreApplication::sendPostedEvents();

    std::vector<int> loaded;
    for (const lumora::ModelNotice& n : ops.events)
      if (n.what == lumora::ModelEvent::kImageLoaded) loaded.push_back(n.nIndex);
    EXPECT_EQ(loaded, std::vector<int>{3});
    for (int n = 0; n < 8; ++n) EXPECT_EQ(data->GetOutput(n)->GetPolarity(), 1) << "output " << n;
  }
}

INSTANTIATE_TEST_SUITE_P(Usb, LinkSenders, ::testing::Values(Via::Usb),
                         [](const auto&) { return "Usb"; });

TEST(LinkReportQueue, AHandlerRunsAfterTheReportNeverInsideIt) {
  LinkReportQueue reports;
  std::vector<int> handled;
  reports.Connect(&LinkReports::deviceStatus, [&](int n) { handled.push_back(n); });
  // Even on the handler's own thread: the controller emits under a mutex its handlers take.
  reports.Emit(&LinkReports::deviceStatus, 3);
  reports.Emit(&LinkReports::deviceStatus, 4);
  EXPECT_TRUE(handled.empty());
  QCoreApplication::sendPostedEvents();
  EXPECT_EQ(handled, (std::vector<int>{3, 4}));
}

// Reports made on another thread while this one handles them arrive whole and in order. Under
// the race checker this is the hand-over itself: a report queued by Qt, whose copies of the
// values Qt makes after anything the emitter could release, was a race report every run.
TEST(LinkReportQueue, ReportsFromAnotherThreadArriveWholeAndInOrder) {
  LinkReportQueue reports;
  constexpr int kReports = 200;
  std::vector<std::pair<int, int>> handled;
  reports.Connect(&LinkReports::deviceReadDone,
                  [&](int nPreset, int nRead) { handled.emplace_back(nPreset, nRead); });
  std::thread worker([&] {
    for (int i = 0; i < kReports; ++i) reports.Emit(&LinkReports::deviceReadDone, i % 7, i);
  });
  while (handled.size() < kReports) QCoreApplication::sendPostedEvents();
  worker.join();
  for (int i = 0; i < kReports; ++i)
    EXPECT_EQ(handled[i], std::make_pair(i % 7, i)) << "report " << i;
}

TEST(LinkVersion, TheFirstTenBytesOfTheTagDecide) {
  const std::uint8_t good[12] = {'D', 'A', 'D', 'O', '-', 'D', 'A', '1', '.', '0', '7', 0};
  const std::uint8_t bad[12] = {'D', 'A', 'D', 'O', '-', 'D', 'A', '1', '.', '1', '0', 0};
  EXPECT_TRUE(lumora::link::IsAcceptedVersion(good));
  EXPECT_FALSE(lumora::link::IsAcceptedVersion(bad));
}

}  // namespace
