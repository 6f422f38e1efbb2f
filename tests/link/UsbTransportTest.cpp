// The USB transport against the simulated processor through the fake HID backend: discovery, one
// instance per device, and the worker's transfer step with every fault the device can show.
#include "link/UsbTransport.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <future>
#include <string>
#include <thread>

#include "link/LinkGlobals.h"
#include "link/UsbDeviceWatcher.h"
#include "model/Conversions.h"
#include "model/KTVData.h"
#include "model/SystemValues.h"
#include "model/frames/DeviceFrame.h"
#include "tests/link/LinkTestUtil.h"
#include "tools/sim/SimClock.h"
#include "tools/sim/SimDevice.h"
#include "tools/sim/SimHidBackend.h"

namespace {

using lumora::link::LinkReport;

using namespace std::chrono_literals;
using lumora::link::LinkTimes;
using lumora::link::test::ImageSnapshot;
using lumora::link::test::RecordingView;
using lumora::link::test::TempFolder;
using lumora::sim::SimDevice;
using lumora::sim::SimFault;
using lumora::sim::SimFaultKind;
using lumora::sim::SimHidBackend;

LinkTimes ShortTimes() {
  LinkTimes t;
  t.reportWait = 300ms;
  t.stepLimit = 400ms;
  t.notifyLimit = 600ms;
  return t;
}

// The steps run on the test's thread, so the transport and the processor share a clock the test
// moves: a reply is within a limit or beyond it however busy the machine is.
struct UsbLink : ::testing::Test {
  lumora::sim::SimClock clock;
  TempFolder folder;
  SimDevice device;
  SimHidBackend backend{device};
  CUsbPathLocks locks{folder.Path()};
  CKTVCommand cmd;
  RecordingView view;
  CUsbTransport usb{backend, cmd, locks, ShortTimes(), clock};

  void SetUp() override {
    backend.UseClock(clock);
    cmd.SetOwner(&view);
    g_nLinkType = 1;
  }
  void Connect() { ASSERT_TRUE(usb.ConnectUsb()); }
  // Steps until the queue is empty or the link is reported lost; returns the steps taken.
  int RunUntilIdle(int nMaxSteps = 20) {
    return lumora::link::test::RunUntilIdle(
        cmd, view, LinkReport::kLinkLost, [this] { usb.UsbTransferStep(); }, nMaxSteps);
  }
};

// ---- Discovery and devices in use.

TEST_F(UsbLink, OnlyDevicesWithTheProcessorsIdsAndReleaseAreFound) {
  SimDevice other;
  backend.AddDevice(other, 0x0100);  // an older release of the same product
  ASSERT_TRUE(usb.EnumerateUsbDevices());
  EXPECT_EQ(usb.UsbPaths(), std::vector<std::string>{backend.Path(0)});
}

TEST_F(UsbLink, TwoInstancesOpenTwoDevicesOneEach) {
  SimDevice second;
  backend.AddDevice(second);
  CUsbPathLocks otherLocks{folder.Path()};  // another instance shares the folder
  CKTVCommand otherCmd;
  CUsbTransport other{backend, otherCmd, otherLocks, ShortTimes(), clock};

  ASSERT_TRUE(usb.ConnectUsb());
  EXPECT_FALSE(other.IsUsbPathFree(usb.UsbPath()));
  ASSERT_TRUE(other.ConnectUsb());
  EXPECT_NE(other.UsbPath(), usb.UsbPath());

  CUsbPathLocks thirdLocks{folder.Path()};
  CKTVCommand thirdCmd;
  CUsbTransport third{backend, thirdCmd, thirdLocks, ShortTimes(), clock};
  EXPECT_FALSE(third.ConnectUsb()) << "every device is in use";
  EXPECT_TRUE(third.UsbPath().empty());

  usb.DisconnectUsb();
  EXPECT_TRUE(third.IsUsbPathFree(backend.Path(0)));
  EXPECT_TRUE(third.ConnectUsb());
}

TEST_F(UsbLink, APathIsFreeAgainOnceTheInstanceHoldingItDies) {
  const std::string strPath = backend.Path(0);
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    CUsbPathLocks child{folder.Path()};
    const char ok = child.Lock(strPath) ? 1 : 0;
    (void)!write(fds[1], &ok, 1);
    pause();  // killed below, without any chance to release
    _exit(0);
  }
  char ok = 0;
  ASSERT_EQ(read(fds[0], &ok, 1), 1);
  ASSERT_EQ(ok, 1);
  EXPECT_FALSE(locks.IsFree(strPath));
  EXPECT_FALSE(usb.ConnectUsb());
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
  close(fds[0]);
  close(fds[1]);
  EXPECT_TRUE(locks.IsFree(strPath));
  EXPECT_TRUE(usb.ConnectUsb());
}

TEST_F(UsbLink, WithNoDevicePresentTheListOfDevicesInUseIsEmptied) {
  {
    CUsbPathLocks gone{folder.Path()};  // an instance that ended without releasing
    ASSERT_TRUE(gone.Lock("/dev/hidraw7"));
  }
  CUsbPathLocks live{folder.Path()};
  ASSERT_TRUE(live.Lock("/dev/hidraw9"));
  ASSERT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 2);

  backend.Unplug(0);
  EXPECT_FALSE(usb.EnumerateUsbDevices());
  EXPECT_FALSE(usb.ChooseFreeUsbPath());
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 1)
      << "only the entry of a running instance is left";
  EXPECT_FALSE(live.IsFree("/dev/hidraw9"));
}

TEST_F(UsbLink, TheWatcherReportsArrivalsAndRemovals) {
  struct Sink : UsbDeviceSink {
    std::vector<std::string> events;
    void OnUsbArrived(const std::string& p) override { events.push_back("+" + p); }
    void OnUsbRemoved(const std::string& p) override { events.push_back("-" + p); }
  } sink;
  CUsbDeviceWatcher watcher{backend, sink};
  watcher.Poll();
  EXPECT_TRUE(sink.events.empty()) << "devices present at the start are not news";
  const std::string strFirst = backend.Path(0);
  backend.Unplug(0);
  watcher.Poll();
  backend.Plug(0);
  watcher.Poll();
  EXPECT_EQ(sink.events, (std::vector<std::string>{"-" + strFirst, "+" + backend.Path(0)}));
}

// ---- The transfer step.

TEST_F(UsbLink, AnItemGoesOutAsOneReportAndItsAckEndsTheStep) {
  Connect();
  g_CurPreset.out[1].Slot(3)[0] = 0x42;
  cmd.QueueCommand(BuildItemFrame(4, 1, 3));
  usb.UsbTransferStep();
  EXPECT_EQ(cmd.GetQueueCount(), 0);
  EXPECT_EQ(device.Current()[lumora::sim::kOutOffset + 296 + 24], 0x42);
  EXPECT_TRUE(view.Posts().empty());
}

TEST_F(UsbLink, ABlockTravelsInFiveReportsEachWayAndLandsInTheImage) {
  Connect();
  for (std::size_t i = 0; i < OutBlock::kSize; ++i)
    g_CurPreset.out[5][i] = static_cast<std::uint8_t>(i * 7);
  cmd.QueueCommand(BuildBlockFrame(0, 4, 5, true, true));
  usb.UsbTransferStep();
  ASSERT_EQ(cmd.GetQueueCount(), 0);
  const auto sent = g_CurPreset.out[5].bytes;

  g_CurPreset = {};
  cmd.QueueCommand(BuildRequestFrame(0, 4, 5, true));
  usb.UsbTransferStep();
  EXPECT_EQ(cmd.GetQueueCount(), 0);
  EXPECT_EQ(g_CurPreset.out[5].bytes, sent);
}

TEST_F(UsbLink, AnEmptyQueueAsksTheParameterSetForTheNextChange) {
  struct Source : ChangeSource {
    int nAsked = 0;
    std::unique_ptr<CSendData> SendNextChanged() override {
      return ++nAsked == 1 ? BuildItemFrame(4, 0, 0) : nullptr;
    }
  } source;
  usb.SetChangeSource(&source);
  Connect();
  usb.UsbTransferStep();
  EXPECT_EQ(source.nAsked, 1);
  EXPECT_EQ(cmd.GetQueueCount(), 1) << "queued now, written on the next step";
  usb.UsbTransferStep();
  EXPECT_EQ(cmd.GetQueueCount(), 0);
}

// Replies slower than the pointer: a drag of the master volume marks the master again before
// every step, and so before every turn of the change walk. An output edit made just before the
// drag still reaches the processor within two turns, and once the drag ends the master's last
// value follows.
TEST_F(UsbLink, AnEditMadeBeforeAMasterDragLeavesWithinTwoTurnsOverSlowReplies) {
  CKTV_Data data;
  struct Walk : ChangeSource {
    CKTV_Data& data;
    explicit Walk(CKTV_Data& d) : data(d) {}
    std::unique_ptr<CSendData> SendNextChanged() override { return data.SendNextChanged(); }
  } walk{data};
  usb.SetChangeSource(&walk);
  // The preset already reads "Custom" as preset 0, so the walk sends only the edits.
  StringToField(g_CurPreset.name.data(), PresetImage::kNameSize, "Custom");
  g_DevSys.cur_password_data[0] = 0;
  g_strEmpty = "Custom";
  g_bOnline = true;
  Connect();
  SimFault slow = SimFault::Slow(60);
  slow.nCount = 1000;
  device.AddFault(slow);

  const std::size_t nStart = device.LogCount();
  const auto tStart = clock.Now();
  data.GetOutput(1)->SetLevel(345);
  using lumora::model::SystemValue;
  for (int step = 1; step <= 16; ++step) {
    lumora::model::WriteSystemValue(SystemValue::kSystemMaster, step);
    g_bMasterDirty = true;  // as the level page marks it while the link is up
    usb.UsbTransferStep();
  }
  for (int n = 0; n < 10 && !device.LastIsStatusRequest(); ++n) usb.UsbTransferStep();
  ASSERT_TRUE(device.LastIsStatusRequest()) << "the walk ran dry once the drag ended";
  EXPECT_EQ(view.Count(LinkReport::kLinkLost), 0);

  // What the walk sent, in order: m for the master, o for output 2's level.
  std::string sent;
  const auto log = device.Log();
  for (std::size_t i = nStart; i < log.size(); ++i) {
    const lumora::sim::SimFrame& f = log[i].frame;
    if (f.byKind != lumora::sim::kKindWrite) continue;
    const bool bMaster = f.byType == lumora::sim::kTypeSystem && f.byCode == 5;
    const bool bLevel = f.byType == 4 && f.byCode == 1 && f.byItem == 31;
    sent += bMaster ? 'm' : bLevel ? 'o' : '?';
  }
  // A turn of the walk takes two steps, one to ask it and one to write: the drag lasts eight
  // turns, and a ninth after it sends the value of the drag's last step.
  EXPECT_EQ(sent, "mommmmmmm");
  EXPECT_GE(clock.Now() - tStart, 60ms * static_cast<int>(sent.size())) << "every reply was slow";
  EXPECT_EQ(device.System()[lumora::sim::kSystemDataOffset], 16) << "the master's last value";
  const lumora::sim::SimPresetImage image = device.Current();
  const std::uint8_t* pLevel = image.data() + lumora::sim::kOutOffset + lumora::sim::kOutBlockSize +
                               31 * lumora::sim::kSlotSize;
  EXPECT_TRUE(std::equal(pLevel, pLevel + lumora::sim::kSlotSize, g_CurPreset.out[1].Slot(31)))
      << "output 2's level";
}

TEST_F(UsbLink, InjectedFaultsEndInRetryOrLinkLostNeverAHang) {
  struct Case {
    const char* name;
    SimFault fault;
    bool lost;  // else the frame is acknowledged in the end
  };
  const Case cases[] = {
      {"garbage before", SimFault::Garbage(), false},
      {"false sync before", SimFault::FalseSync(), false},
      {"two in one report", SimFault::Of(SimFaultKind::TwoInOneChunk), false},
      {"one rejection", SimFault::Of(SimFaultKind::Reject), false},
      {"slow within the limits", SimFault::Slow(100), false},
      {"no reply", SimFault::Of(SimFaultKind::Drop), true},
      {"bad check byte", SimFault::Of(SimFaultKind::BadCheck), true},
      {"bad end byte", SimFault::Of(SimFaultKind::BadEnd), true},
      {"slower than a report may be", SimFault::Slow(800), true},
      {"stated length too long", SimFault::Oversized(), true},
  };
  Connect();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    view.Clear();
    cmd.ClearQueue();
    device.ClearFaults();
    cmd.QueueCommand(BuildItemFrame(4, 2, 1));
    cmd.QueueCommand(BuildItemFrame(4, 2, 2));
    device.AddFault(c.fault);
    RunUntilIdle();
    EXPECT_EQ(view.Count(LinkReport::kLinkLost), c.lost ? 1 : 0);
    EXPECT_EQ(cmd.GetQueueCount(), c.lost ? 2 : 0);
    if (c.lost) {
      // As the view does: the link is closed, and opened again once the device is quiet.
      usb.DisconnectUsb();
      clock.SleepFor(900ms);
      Connect();
    }
    view.Clear();
    cmd.ClearQueue();
    cmd.QueueCommand(BuildItemFrame(4, 2, 3));
    RunUntilIdle();
    EXPECT_EQ(cmd.GetQueueCount(), 0);
  }
}

TEST_F(UsbLink, ARefusedReplyChangesNothingAndTheLinkEndsByTimeOut) {
  Connect();
  cmd.QueueCommand(BuildRequestFrame(0, 4, 2, true));
  device.AddFault(SimFault::BadChannel(9));
  const auto before = ImageSnapshot();
  usb.UsbTransferStep();
  EXPECT_EQ(ImageSnapshot(), before);
  EXPECT_EQ(view.Count(LinkReport::kLinkLost), 1);
  EXPECT_EQ(cmd.GetQueueCount(), 1);
}

TEST_F(UsbLink, AFrameRejectedEveryTimeIsDroppedAndReported) {
  Connect();
  cmd.QueueCommand(BuildItemFrame(4, 0, 1));
  cmd.QueueCommand(BuildItemFrame(4, 0, 2));
  device.AddFault(SimFault::Of(SimFaultKind::Reject, CKTVCommand::kMaxRejects));
  usb.UsbTransferStep();
  usb.UsbTransferStep();
  EXPECT_EQ(view.Count(LinkReport::kLinkLost), 1);
  EXPECT_EQ(cmd.GetQueueCount(), 1);
}

// A processor rejects a frame it does not know: a request for a block type it lacks goes the
// reject path (resent, then dropped and reported), never the outdated-firmware one.
TEST_F(UsbLink, ARequestForABlockTypeTheDeviceLacksIsRejected) {
  Connect();
  const std::array<std::uint8_t, 8> zeros{};
  cmd.QueueCommand(lumora::model::MakeFrame(
      {.kind = lumora::model::kKindRequest, .type = 5, .item = 0x77}, zeros));
  cmd.QueueCommand(BuildItemFrame(4, 0, 2));
  usb.UsbTransferStep();
  usb.UsbTransferStep();
  EXPECT_EQ(view.Count(LinkReport::kFirmwareOutdated), 0);
  EXPECT_FALSE(g_bFirmwareOutdated);
  EXPECT_EQ(view.Count(LinkReport::kLinkLost), 1);
  EXPECT_EQ(cmd.GetQueueCount(), 1);
}

TEST_F(UsbLink, TheWifiResetWaitsWithItsLongerLimits) {
  Connect();
  auto reset = BuildType9Frame(65, 0);
  reset->SetNotify(true);
  cmd.QueueCommand(std::move(reset));
  device.AddFault(SimFault::Slow(450));  // beyond a report's limit, within the reset's
  usb.UsbTransferStep();
  EXPECT_EQ(view.Count(LinkReport::kLinkLost), 0);
  EXPECT_EQ(view.Count(LinkReport::kNetworkSettingsDone), 1);
  EXPECT_EQ(cmd.GetQueueCount(), 0);
}

TEST_F(UsbLink, AnUnpluggedDeviceIsReportedOnceAndTheStepsStop) {
  Connect();
  cmd.QueueCommand(BuildItemFrame(4, 0, 0));
  device.AddFault(SimFault::Unplug());
  usb.UsbTransferStep();
  usb.UsbTransferStep();
  EXPECT_EQ(view.Count(LinkReport::kLinkLost), 1);
  EXPECT_FALSE(usb.IsActive());
  EXPECT_EQ(cmd.GetQueueCount(), 1);
}

TEST_F(UsbLink, AClosedDeviceIsReopenedAtTheNextWriteAndTheFrameGoesAgainWhole) {
  Connect();
  cmd.QueueCommand(BuildBlockFrame(0, 4, 0, true, true));
  usb.DisconnectUsb();
  backend.Unplug(0);
  backend.Plug(0);  // back under a new path
  usb.UsbTransferStep();
  EXPECT_TRUE(usb.IsOpen());
  EXPECT_EQ(cmd.GetHead()->GetSent(), 0);
  usb.UsbTransferStep();
  EXPECT_EQ(cmd.GetQueueCount(), 0);

  // The firmware update's restart: closed and opened again, still held by this instance.
  backend.Unplug(0);
  backend.Plug(0);
  ASSERT_TRUE(usb.ReopenUsb());
  EXPECT_EQ(usb.UsbPath(), backend.Path(0));
  EXPECT_FALSE(locks.IsFree(backend.Path(0)));

  usb.DisconnectUsb();
  backend.Unplug(0);
  cmd.QueueCommand(BuildItemFrame(4, 0, 0));
  usb.UsbTransferStep();
  EXPECT_EQ(view.Count(LinkReport::kLinkLost), 1) << "no device to reopen";
}

TEST_F(UsbLink, StoppingEndsAReadThatWaitsForASlowReply) {
  // Two threads: the read really waits, and the stop really wakes it.
  backend.UseClock(lumora::link::SteadyClock());
  LinkTimes patient = ShortTimes();
  patient.reportWait = 10s;
  CUsbTransport slow{backend, cmd, locks, patient};
  ASSERT_TRUE(slow.ConnectUsb());
  cmd.QueueCommand(BuildItemFrame(4, 0, 0));
  device.AddFault(SimFault::Slow(5000));
  auto step = std::async(std::launch::async, [&] { slow.UsbTransferStep(); });
  ASSERT_TRUE(device.WaitForLog(1, std::chrono::milliseconds(lumora::test::kEventWait)));
  slow.StopUsb();
  slow.DisconnectUsb();  // the close wakes the read
  step.get();
  EXPECT_EQ(view.Count(LinkReport::kLinkLost), 0) << "a stop is not a lost link";
  EXPECT_EQ(cmd.GetQueueCount(), 1);
}

}  // namespace
