// The firmware transfer against the simulated processor's loader, over the fake USB backend and
// over TCP on 127.0.0.1: seeded random images, every packet checked by the loader, its flash
// compared with the file, and the failures that must end in a message with nothing more sent.
#include "link/FirmwareTransfer.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>

#include <atomic>
#include <fstream>
#include <future>
#include <random>

#include "link/LinkGlobals.h"
#include "link/NetSocket.h"
#include "link/UsbTransport.h"
#include "model/Globals.h"
#include "model/Prompts.h"
#include "tests/link/FirmwareTestFiles.h"
#include "tests/link/LinkTestUtil.h"
#include "tests/support/PipeWriter.h"
#include "tools/sim/SimClock.h"
#include "tools/sim/SimDevice.h"
#include "tools/sim/SimHidBackend.h"
#include "tools/sim/SimTcpServer.h"

namespace {

using lumora::link::LinkReport;

using namespace std::chrono_literals;
using namespace lumora::model;
using Bytes = std::vector<std::uint8_t>;
using lumora::link::FirmwareTimes;
using lumora::link::test::DspMcuFile;
using lumora::link::test::McuFile;
using lumora::link::test::Random;
using lumora::link::test::RecordingView;
using lumora::link::test::TempFolder;
using lumora::sim::SimDevice;
using lumora::sim::SimFault;
using lumora::sim::SimFaultKind;
using lumora::sim::SimParseResult;

FirmwareTimes ShortTimes() { return lumora::link::test::ShortFirmwareTimes(); }

// The update window's bar and status line as the parser and the step see them.
class FakeBar : public UpgradeProgress {
 public:
  explicit FakeBar(int nUpper) : m_nUpper(nUpper) {}
  int Pos() const override { return m_nPos; }
  int Upper() const override { return m_nUpper; }
  void SetPos(int n) override { m_nPos = n; }
  void SetText(const char* psz) override {
    std::lock_guard lock(m_mutex);
    m_texts.emplace_back(psz);
  }
  std::vector<std::string> Texts() const {
    std::lock_guard lock(m_mutex);
    return m_texts;
  }

 private:
  std::atomic<int> m_nPos{0};
  const int m_nUpper;
  mutable std::mutex m_mutex;
  std::vector<std::string> m_texts;
};

class RecordingPrompts : public ModelPrompts {
 public:
  void ShowMessage(const std::string& text) override { shown.push_back(text); }
  std::vector<std::string> shown;
};

// Firmware codes as the simulator logged them, with the enter pattern as 255 (once per run).
std::vector<unsigned> LoggedSequence(const SimDevice& device) {
  std::vector<unsigned> codes;
  for (const auto& e : device.Log()) {
    const unsigned c = e.result == SimParseResult::EnterPattern ? kFwEnterCode : e.frame.byCode;
    if (codes.empty() || codes.back() != c || c == HEXEnd) codes.push_back(c);
  }
  return codes;
}

struct Firmware : ::testing::Test {
  // Over USB every step runs on the test's thread against the fake backend, so the transfer and
  // the processor share a clock the test moves, and the device's own waits are used as they are.
  // The network has real sockets between them: real time, with waits no busy machine runs out.
  explicit Firmware(bool bTestClock = false)
      : transfer{image, cmd, bTestClock ? FirmwareTimes{} : ShortTimes(),
                 bTestClock ? static_cast<lumora::link::LinkClock&>(clock)
                            : lumora::link::SteadyClock()} {}

  lumora::sim::SimClock clock;
  SimDevice device;
  RecordingView view;
  CKTVCommand cmd;
  CFirmwareImage image;
  CFirmwareTransfer transfer;
  std::unique_ptr<FakeBar> bar;

  void SetUp() override {
    ResetGlobals();
    device.SetReenumerateMs(20);
    cmd.SetOwner(&view);
  }
  void TearDown() override { ResetGlobals(); }

  void Load(const Bytes& file) {
    std::optional<FirmwareFile> f = ReadFirmwareImage(file);
    ASSERT_TRUE(f);
    image.Load(std::move(*f));
    bar = std::make_unique<FakeBar>(image.BarRange());
    g_pUpgradeProgress = bar.get();
    g_bIapMode = true;
    transfer.Start();
  }
  // Steps as the worker does until the update ends one way or the other.
  template <class Step>
  void Run(Step step, int nMaxSteps = 20000) {
    for (int i = 0;
         i < nMaxSteps && view.Count(LinkReport::kFirmwareDone) == 0 && !transfer.HasFailed(); ++i)
      step();
  }
  void ExpectFlashEqualsFile(const Bytes& dsp, const Bytes& mcu) {
    const auto s = device.Loader();
    EXPECT_TRUE(s.bFinished);
    EXPECT_EQ(s.nApplyCount, 1);
    EXPECT_EQ(s.dsp, dsp);
    ASSERT_GE(s.mcu.size(), mcu.size());
    EXPECT_EQ(Bytes(s.mcu.begin(), s.mcu.begin() + static_cast<std::ptrdiff_t>(mcu.size())), mcu);
    EXPECT_EQ(view.Count(LinkReport::kFirmwareDone), 1);
    EXPECT_EQ(view.Count(LinkReport::kLinkLost), 0);
    EXPECT_TRUE(g_bFirmwareDone);
    EXPECT_EQ(bar->Pos(), bar->Upper());
    const auto texts = bar->Texts();
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts.back(), "Update successfully");
  }
  // A failed update: one lost-link message, no done message, and nothing sent after it.
  template <class Step>
  void ExpectStoppedWithMessage(Step step) {
    EXPECT_TRUE(transfer.HasFailed());
    EXPECT_EQ(view.Count(LinkReport::kLinkLost), 1);
    EXPECT_EQ(view.Count(LinkReport::kFirmwareDone), 0);
    EXPECT_FALSE(device.Loader().bFinished);
    const std::size_t nLogged = device.LogCount();
    for (int i = 0; i < 5; ++i) step();
    EXPECT_EQ(device.LogCount(), nLogged);
  }
};

struct FirmwareUsb : Firmware {
  FirmwareUsb() : Firmware(true) {}
  TempFolder folder;
  lumora::sim::SimHidBackend backend{device};
  CUsbPathLocks locks{folder.Path()};
  CUsbTransport usb{backend, cmd, locks};

  void SetUp() override {
    Firmware::SetUp();
    backend.UseClock(clock);
    g_nLinkType = 1;
    ASSERT_TRUE(usb.ConnectUsb());
  }
  void Step() { transfer.UsbFirmwareStep(usb); }
  void Run() {
    Firmware::Run([this] { Step(); });
  }
};

TEST_F(FirmwareUsb, DspAndMicrocontrollerImageReachesTheFlash) {
  const Bytes dsp = Random(kFwDspImageSize, 11), mcu = Random(4 + 48 * 40 + 17, 12);
  Load(DspMcuFile(dsp, mcu));
  const int nPlugs = backend.PlugCount();
  Run();
  ExpectFlashEqualsFile(dsp, mcu);
  EXPECT_EQ(LoggedSequence(device),
            (std::vector<unsigned>{kFwEnterCode, HEXApply, IAP_DSP_REQUEST_INFO, kFwDspDataCode,
                                   HEXStart, HEXData, HEXEnd}));
  // Restarts into the loader at the enter pattern and at the apply, and out of it at the end.
  clock.SleepFor(1s);
  EXPECT_EQ(backend.PlugCount() - nPlugs, 3);
  // The view closes the link on the done message; the path is free for the next session.
  usb.DisconnectUsb();
  EXPECT_FALSE(usb.IsOpen());
  EXPECT_TRUE(usb.IsUsbPathFree(backend.Path()));
}

TEST_F(FirmwareUsb, ARejectedErasePacketIsSentAgain) {
  const Bytes dsp = Random(kFwDspImageSize, 13);
  Load(DspMcuFile(dsp, {}));
  device.AddFault(SimFault::Of(SimFaultKind::Reject)
                      .When({.kind = {}, .type = {}, .code = IAP_DSP_REQUEST_INFO}));
  Run();
  ExpectFlashEqualsFile(dsp, {});
  int nErase = 0;
  for (const auto& e : device.Log()) nErase += e.frame.byCode == IAP_DSP_REQUEST_INFO ? 1 : 0;
  EXPECT_EQ(nErase, 2);
}

TEST_F(FirmwareUsb, FailuresEndWithTheLostLinkMessageAndSendNothingMore) {
  struct Case {
    const char* name;
    SimFault fault;
  } cases[] = {
      {"a rejected DSP packet",
       SimFault::Of(SimFaultKind::Reject).When({.kind = {}, .type = {}, .code = kFwDspDataCode})},
      {"the device gone mid-update",
       SimFault::Unplug().When({.kind = {}, .type = {}, .code = kFwDspDataCode})},
      {"no answer to a DSP packet",
       SimFault::Of(SimFaultKind::Drop, 5).When({.kind = {}, .type = {}, .code = kFwDspDataCode})},
      {"a microcontroller packet rejected",
       SimFault::Of(SimFaultKind::Reject).When({.kind = {}, .type = {}, .code = HEXData})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    view.Clear();
    device.ClearFaults();
    if (!backend.IsPlugged()) backend.Plug();
    usb.DisconnectUsb();
    ASSERT_TRUE(usb.ConnectUsb());
    cmd.ClearQueue();
    Load(DspMcuFile(Random(kFwDspImageSize, 14), Random(4 + 48 * 3, 15)));
    device.AddFault(c.fault);
    Run();
    ExpectStoppedWithMessage([this] { Step(); });
  }
}

TEST_F(FirmwareUsb, ALoaderThatNeverComesBackEndsTheUpdateAndNoOtherDeviceIsWritten) {
  // The processor leaves for its loader and does not come back; another processor is present
  // (held by another instance): the reopen finds no free matching path and gives up.
  SimDevice other;
  backend.AddDevice(other);
  CUsbPathLocks otherLocks{folder.Path()};
  CKTVCommand otherCmd;
  CUsbTransport otherUsb{backend, otherCmd, otherLocks};
  ASSERT_TRUE(otherUsb.ConnectUsb());  // another instance holds the second device
  device.SetReenumerateMs(100000);
  Load(McuFile(Random(4 + 48, 16)));
  Run();
  ExpectStoppedWithMessage([this] { Step(); });
  EXPECT_EQ(other.LogCount(), 0u);
}

// Hands out the simulator's devices, but once told to, reports every path it opens afterwards as
// another product's: a device that took over the path between the enumeration and the open.
class TakeoverBackend : public lumora::link::HidBackend {
 public:
  explicit TakeoverBackend(lumora::link::HidBackend& inner) : m_inner(inner) {}
  std::vector<lumora::link::HidDeviceInfo> Enumerate(std::uint16_t v, std::uint16_t p) override {
    auto all = m_inner.Enumerate(v, p);
    for (auto& info : all)
      if (info.strPath == m_strTaken) info.nRelease = 0x0100;
    return all;
  }
  std::unique_ptr<lumora::link::HidDevice> Open(const std::string& strPath) override {
    if (bTakeOver) m_strTaken = strPath;
    return m_inner.Open(strPath);
  }
  bool bTakeOver = false;

 private:
  lumora::link::HidBackend& m_inner;
  std::string m_strTaken;
};

TEST_F(FirmwareUsb, StoppingCutsTheRestartWaitShortAndSendsNothingMore) {
  FirmwareTimes times;
  times.applyRestart = 600s;  // a wait nobody could sit out
  CFirmwareTransfer slow{image, cmd, times, clock};
  Load(McuFile(Random(4 + 48, 18)));
  slow.Start();
  // Ten seconds into the restart wait that follows the enter pattern, the update is cancelled.
  const auto start = clock.Now();
  const auto cancelAt = start + times.usbEnterBurst + 10s;
  clock.OnMove([&] {
    if (clock.Now() >= cancelAt) slow.Stop();
  });
  for (int i = 0; i < 10 && !slow.HasFailed(); ++i) slow.UsbFirmwareStep(usb);
  clock.OnMove({});
  EXPECT_LT(clock.Now() - start, 60s) << "the wait ended at the cancel, not at its end";
  EXPECT_EQ(LoggedSequence(device), std::vector<unsigned>{kFwEnterCode})
      << "the enter pattern and nothing after it";
  EXPECT_EQ(view.Count(LinkReport::kLinkLost), 0);
  EXPECT_EQ(device.Loader().nApplyCount, 0);
}

TEST_F(Firmware, AReopenedPathThatNoLongerMatchesTheProcessorIsClosedAgain) {
  TempFolder folder;
  lumora::sim::SimHidBackend sim{device};
  TakeoverBackend backend{sim};
  CUsbPathLocks locks{folder.Path()};
  CUsbTransport usb{backend, cmd, locks};
  ASSERT_TRUE(usb.ConnectUsb());
  EXPECT_TRUE(usb.ReopenUsb());
  backend.bTakeOver = true;
  EXPECT_FALSE(usb.ReopenUsb());
  EXPECT_FALSE(usb.IsOpen());
  EXPECT_TRUE(usb.IsUsbPathFree(sim.Path()));
}

TEST_F(Firmware, ABadFileIsRefusedAndChangesNothing) {
  TempFolder folder;
  RecordingPrompts prompts;
  g_pModelPrompts = &prompts;
  const Bytes good = McuFile(Random(100, 17));
  Load(good);
  const auto path = [&](const char* name, const Bytes& bytes) {
    const std::string p = (folder.Path() / name).string();
    std::ofstream(p, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    return p;
  };
  struct Case {
    const char* name;
    std::string strPath;
    bool bPathKept;
  } cases[] = {
      {"missing", (folder.Path() / "none.bin").string(), false},
      {"no tag", path("a.bin", Bytes(64, 'W')), true},
      {"short header", path("b.bin", Bytes{'W', 'M', 'C', 'U', 1}), true},
      {"too large", path("c.bin", Bytes(kFwFileMax + 1, 'W')), true},
      {"empty", path("d.bin", Bytes{}), true},
      {"folder", folder.Path().string(), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    prompts.shown.clear();
    g_strDeviceName = c.strPath;
    EXPECT_FALSE(image.LoadFirmwareFile());
    EXPECT_EQ(prompts.shown, std::vector<std::string>{"Update file error!"});
    EXPECT_EQ(g_strDeviceName, c.bPathKept ? c.strPath : "");
    EXPECT_EQ(image.BarRange(), 8) << "the loaded image stays";
  }
  g_bChineseUi = true;
  prompts.shown.clear();
  g_strDeviceName = (folder.Path() / "none.bin").string();
  image.LoadFirmwareFile();
  EXPECT_EQ(prompts.shown, std::vector<std::string>{"更新文件错误!"});
  g_strDeviceName = path("good.bin", good);
  EXPECT_TRUE(image.LoadFirmwareFile());
  g_pModelPrompts = nullptr;
}

// A named pipe typed as the firmware file is refused at once, never waited on for a writer, and
// nothing that later arrives through it is taken as an image. A writer thread stands ready with a
// valid image, so a reader that opened the pipe the blocking way would meet it and load it.
TEST_F(Firmware, APipeIsRefusedWithoutWaitingForAWriter) {
  TempFolder folder;
  RecordingPrompts prompts;
  g_pModelPrompts = &prompts;
  const std::string strPipe = (folder.Path() / "pipe.bin").string();
  ASSERT_EQ(::mkfifo(strPipe.c_str(), 0600), 0);
  lumora::test::PipeWriter writer(strPipe, McuFile(Random(100, 17)));
  g_strDeviceName = strPipe;
  const bool bLoaded = image.LoadFirmwareFile();
  writer.Release();
  EXPECT_FALSE(bLoaded);
  EXPECT_EQ(prompts.shown, std::vector<std::string>{"Update file error!"});
  EXPECT_EQ(g_strDeviceName, "") << "an unreadable file is forgotten";
  g_pModelPrompts = nullptr;
}

TEST_F(Firmware, OnlyFirmwarePacketsAreQueuedDuringAnUpdate) {
  g_bIapMode = true;
  auto parameter = std::make_unique<CSendData>();
  parameter->SetBuffer(Bytes(24, 0));
  EXPECT_FALSE(cmd.QueueCommand(std::move(parameter)));
  EXPECT_TRUE(cmd.QueueCommand(BuildFirmwarePacket(HEXApply, Bytes(16, 0), 1)));
  EXPECT_EQ(cmd.GetQueueCount(), 1);
  g_bIapMode = false;
  parameter = std::make_unique<CSendData>();
  parameter->SetBuffer(Bytes(24, 0));
  EXPECT_TRUE(cmd.QueueCommand(std::move(parameter)));
}

// ---- Network

class YesProbe : public lumora::link::NetProbe {
 public:
  std::vector<lumora::link::NetAdapter> Adapters() override { return {{"127.0.0.1", "255.0.0.0"}}; }
  bool Ping(const std::string&, std::chrono::milliseconds) override { return true; }
};

struct FirmwareNet : Firmware {
  lumora::sim::SimTcpServer server{device};
  YesProbe probe;
  CNet_Socket sock{probe, &view};

  void SetUp() override {
    Firmware::SetUp();
    ASSERT_TRUE(server.Start(0));
    sock.SetTarget("127.0.0.1", server.Port());
    sock.SetReachable(true);
    g_nLinkType = 2;
    ASSERT_TRUE(sock.Connect());
  }
  void Step() { transfer.NetFirmwareStep(sock); }
  void Run() {
    Firmware::Run([this] { Step(); });
  }
};

TEST_F(FirmwareNet, DspAndMicrocontrollerImageReachesTheFlash) {
  const Bytes dsp = Random(kFwDspImageSize, 21), mcu = Random(4 + 48 * 10 + 1, 22);
  Load(DspMcuFile(dsp, mcu));
  Run();
  // The end packet is not answered by a read over the network: the update ends once it is sent.
  lumora::link::test::WaitUntil([this] { return device.Loader().bFinished; });
  ExpectFlashEqualsFile(dsp, mcu);
}

TEST_F(FirmwareNet, ARejectedPacketEndsTheUpdateWithAMessage) {
  Load(McuFile(Random(4 + 48 * 5, 23)));
  device.AddFault(
      SimFault::Of(SimFaultKind::Reject).When({.kind = {}, .type = {}, .code = HEXData}));
  Run();
  ExpectStoppedWithMessage([this] { Step(); });
}

}  // namespace
