// The firmware update end to end: the whole program online against the simulated processor, the
// settings menu's firmware command opens the update window, a file is chosen through the file
// dialog seam, Update sends it over the fake USB backend or TCP on 127.0.0.1, and the processor's
// flash, the window and the messages show how it ended.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <random>
#include <thread>

#include "app/LumoraApp.h"
#include "app/MainFrame.h"
#include "controls/FileDialogSeam.h"
#include "controls/dialogs/MessageBox.h"
#include "controls/dialogs/ModalSeam.h"
#include "link/LinkGlobals.h"
#include "link/LinkReports.h"
#include "link/NetProbe.h"
#include "link/UsbPathLocks.h"
#include "model/Globals.h"
#include "model/frames/FirmwareImage.h"
#include "platform/qt/IniSettings.h"
#include "tests/link/FirmwareTestFiles.h"
#include "tests/support/TestSupport.h"
#include "tools/sim/SimDevice.h"
#include "tools/sim/SimHidBackend.h"
#include "tools/sim/SimTcpServer.h"
#include "view/LumoraView.h"
#include "view/ShellLink.h"
#include "view/UpDataThread.h"
#include "view/UpgradeDlg.h"
#include "view/UpgradeHost.h"
#include "view/ViewLink.h"
#include "view/ViewUpgradeHost.h"

namespace {

using namespace std::chrono_literals;
using Bytes = std::vector<std::uint8_t>;
using lumora::link::test::DspMcuFile;
using lumora::link::test::McuFile;
using lumora::link::test::Random;
using lumora::sim::SimFault;
using lumora::sim::SimFaultKind;
using lumora::test::kEventWait;

// Only loopback answers, and only when the test lets it.
class Probe : public lumora::link::NetProbe {
 public:
  explicit Probe(bool bNetwork) : m_bNetwork(bNetwork) {}
  std::vector<lumora::link::NetAdapter> Adapters() override {
    if (!m_bNetwork) return {};
    return {{"127.0.0.1", "255.0.0.0"}};
  }
  bool Ping(const std::string& strIp, std::chrono::milliseconds) override {
    return m_bNetwork && strIp == "127.0.0.1";
  }

 private:
  const bool m_bNetwork;
};

class ChosenFile : public lumora::controls::FileDialogSeam {
 public:
  ChosenFile() { lumora::controls::InstallFileDialogSeam(this); }
  ~ChosenFile() override { lumora::controls::InstallFileDialogSeam(nullptr); }
  std::optional<QStringList> AskFiles(const lumora::controls::FileDialogRequest&) override {
    return QStringList{strPath};
  }
  std::optional<QString> AskFolder(const QString&, const QString&, QWidget*) override {
    return std::nullopt;
  }
  QString strPath;
};

// Runs the update window through the test's script and answers every message box, keeping its
// text, its caption selector and whether the link was up when it appeared.
class Answerer : public lumora::dialogs::ModalSeam {
 public:
  Answerer() { lumora::dialogs::InstallModalSeam(this); }
  ~Answerer() override { lumora::dialogs::InstallModalSeam(nullptr); }
  struct Shown {
    QString strText;
    int nMs = 0;
    bool bLinked = false;
  };
  int RunModal(QDialog& dlg) override {
    dlg.show();
    if (auto* pBox = qobject_cast<CMessageBox*>(&dlg)) {
      shown.push_back({pBox->m_strText, pBox->m_nMs, pLink && pLink->IsLinked()});
      if (hold && pBox->m_strText == strHoldAt) std::exchange(hold, nullptr)();
      (bYes ? pBox->OkButton() : pBox->CancelButton())->click();
    } else if (auto* pUpgrade = qobject_cast<CUpgradeDlg*>(&dlg)) {
      if (script) script(*pUpgrade);
      ++nUpgradeWindows;
    }
    if (dlg.isVisible()) dlg.reject();
    return dlg.result();
  }
  bool Saw(const QString& strText) const { return Count(strText) > 0; }
  std::ptrdiff_t Count(const QString& strText) const {
    return std::count_if(shown.begin(), shown.end(),
                         [&](const Shown& s) { return s.strText == strText; });
  }
  const Shown* Find(const QString& strText) const {
    for (const Shown& s : shown)
      if (s.strText == strText) return &s;
    return nullptr;
  }

  std::function<void(CUpgradeDlg&)> script;
  // Runs once, while the first box showing strHoldAt is open, before it is answered.
  QString strHoldAt;
  std::function<void()> hold;
  std::vector<Shown> shown;
  ShellLink* pLink = nullptr;
  bool bYes = true;
  int nUpgradeWindows = 0;
};

void Shot(QWidget& w, const char* name) {
  w.grab().save(QString::fromStdString(lumora::test::ArtefactDir() + "/" + name + ".png"));
}

// The steady clock until the test holds it: from then on no wait of the firmware transfer runs out,
// so only the test's own action can end the update.
class HeldClock : public lumora::link::LinkClock {
 public:
  TimePoint Now() const override {
    return m_bHeld ? m_held.load() : std::chrono::steady_clock::now();
  }
  void SleepFor(std::chrono::milliseconds d) override { std::this_thread::sleep_for(d); }
  void WaitUntil(std::unique_lock<std::mutex>& lock, std::condition_variable& cv,
                 TimePoint t) override {
    cv.wait_for(lock, std::max(t - Now(), TimePoint::duration{}));
  }
  void Hold() {
    m_held = std::chrono::steady_clock::now();
    m_bHeld = true;
  }

 private:
  std::atomic<bool> m_bHeld{false};
  std::atomic<TimePoint> m_held{};
};

// The program started against the simulator, with the device's network address in its settings.
struct FirmwareFromTheView : ::testing::Test {
  QTemporaryDir dir;
  QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
  lumora::sim::SimDevice device;
  lumora::sim::SimTcpServer server{device};
  lumora::sim::SimHidBackend backend{device};
  std::unique_ptr<Probe> probe;
  std::unique_ptr<CLumoraApp> app;
  ChosenFile chosen;
  Answerer answers;
  int nOldPollMs = CUpgradeDlg::s_nPollMs;
  lumora::link::FirmwareTimes firmwareTimes = lumora::link::test::ShortFirmwareTimes();
  HeldClock firmwareClock;

  void SetUp() override {
    qputenv("XDG_CONFIG_HOME", dir.path().toUtf8());
    device.SetReenumerateMs(20);
    ASSERT_TRUE(server.Start(0));
    lumora::platform::IniSettings ini(dir.filePath("Vantrel/VantrelV2.ini"));
    ini.Write("Network", "Address", "127.0.0.1");
    ini.Write("Network", "Port", QString::number(server.Port()));
    CUpgradeDlg::s_nPollMs = 20;
  }
  void TearDown() override {
    if (app) {
      app->MainFrame()->close();
      app->ExitInstance();
      app.reset();
    }
    server.Stop();
    CUpgradeDlg::s_nPollMs = nOldPollMs;
    qputenv("XDG_CONFIG_HOME", oldConfig);
  }

  // Starts the program; bNetwork makes the device reachable on 127.0.0.1.
  void Start(bool bNetwork) {
    probe = std::make_unique<Probe>(bNetwork);
    app = std::make_unique<CLumoraApp>();
    // The device watcher would connect again whenever the loader leaves enumeration; these tests
    // look at the update alone (the watcher has its own tests).
    lumora::link::LinkTimes times;
    times.deviceWatch = std::chrono::hours(1);
    app->SetLinkFactory(
        [this, times](CKTV_Data& data, lumora::ModelEvents& events) -> std::unique_ptr<ShellLink> {
          return std::make_unique<CViewLink>(data, events, backend, *probe, times,
                                             dir.filePath("usb-locks").toStdString(), firmwareTimes,
                                             firmwareClock);
        });
    ASSERT_TRUE(app->InitInstance());
    answers.pLink = &View().Link();
  }
  CLumoraView& View() { return *app->View(); }
  bool WaitOnline() {
    return QTest::qWaitFor([] { return g_bOnline.load() && !g_bShowTransfer; }, 30000);
  }

  QString WriteFile(const Bytes& bytes) {
    const QString path = dir.filePath("image.bin");
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
    return path;
  }

  // Opens the window from the settings menu, chooses the file and presses Update; then runs
  // whileOpen and quits the window.
  void RunWindow(const QString& strFile, const std::function<void(CUpgradeDlg&)>& whileOpen) {
    chosen.strPath = strFile;
    answers.script = [&](CUpgradeDlg& dlg) {
      dlg.m_btnBrowse.click();
      EXPECT_EQ(dlg.m_editPath.text(), strFile);
      dlg.m_btnUpdate.click();
      whileOpen(dlg);
      if (dlg.isVisible()) dlg.m_btnQuit.click();
    };
    View().OnCommand(viewcmd::kFirmware);
    EXPECT_EQ(answers.nUpgradeWindows, 1);
    EXPECT_EQ(g_pUpgradeProgress.load(), nullptr);
    EXPECT_FALSE(g_bIapMode);
  }
  bool WaitFor(const QString& strText, int nMs = 60000) {
    return QTest::qWaitFor([&] { return answers.Saw(strText); }, nMs);
  }
};

TEST_F(FirmwareFromTheView, AUsbUpdateWritesTheFileIntoTheFlashAndClosesTheLink) {
  Start(false);
  ASSERT_TRUE(WaitOnline());
  ASSERT_EQ(g_nLinkType.load(), 1);
  const Bytes dsp = Random(lumora::model::kFwDspImageSize, 71);
  const Bytes mcu = Random(4 + 48 * 30 + 7, 72);
  bool bSawMiddle = false;
  RunWindow(WriteFile(DspMcuFile(dsp, mcu)), [&](CUpgradeDlg& dlg) {
    EXPECT_TRUE(g_bIapMode);
    EXPECT_GT(dlg.m_progress.GetRangeUpper(), 5957 + 30);
    bSawMiddle =
        QTest::qWaitFor([&] { return dlg.m_progress.GetPos() > dlg.Upper() / 3; }, kEventWait);
    Shot(dlg, "firmware_update_running");
    ASSERT_TRUE(WaitFor("Update successfully"));
    // The status line's text is posted.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return dlg.m_status.GetWindowText() == "Update successfully"; }, 30000));
    Shot(dlg, "firmware_update_done");
    EXPECT_EQ(dlg.m_progress.GetPos(), dlg.m_progress.GetRangeUpper());
    EXPECT_EQ(dlg.m_status.GetWindowText(), "Update successfully");
    // Done: Quit closes the window without asking.
    const std::size_t nShown = answers.shown.size();
    dlg.m_btnQuit.click();
    EXPECT_EQ(answers.shown.size(), nShown);
    EXPECT_FALSE(dlg.isVisible());
  });
  EXPECT_TRUE(bSawMiddle);
  const Answerer::Shown* pDone = answers.Find("Update successfully");
  ASSERT_NE(pDone, nullptr);
  EXPECT_EQ(pDone->nMs, CMessageBox::kTimedPrompt);
  EXPECT_FALSE(pDone->bLinked) << "the link is closed before the message";
  EXPECT_FALSE(View().Link().IsLinked());
  const lumora::sim::SimLoaderState loader = device.Loader();
  EXPECT_TRUE(loader.bFinished);
  EXPECT_EQ(loader.dsp, dsp);
  ASSERT_GE(loader.mcu.size(), mcu.size());
  EXPECT_TRUE(std::equal(mcu.begin(), mcu.end(), loader.mcu.begin()));
}

}  // namespace

TEST_F(FirmwareFromTheView, ANetworkUpdateWritesTheFileIntoTheFlashAndClosesTheLink) {
  backend.Unplug(0);  // the processor is reached over its WiFi module only
  Start(true);
  ASSERT_TRUE(QTest::qWaitFor([] { return g_bOnline.load() && g_nLinkType == 2; }, kEventWait));
  const Bytes mcu = Random(4 + 48 * 40 + 1, 73);
  RunWindow(WriteFile(McuFile(mcu)), [&](CUpgradeDlg& dlg) {
    EXPECT_EQ(g_nLinkType.load(), 2);
    ASSERT_TRUE(WaitFor("Update successfully"));
    EXPECT_EQ(dlg.m_progress.GetPos(), dlg.m_progress.GetRangeUpper());
  });
  const Answerer::Shown* pDone = answers.Find("Update successfully");
  ASSERT_NE(pDone, nullptr);
  EXPECT_FALSE(pDone->bLinked) << "the link is closed before the message";
  ASSERT_TRUE(QTest::qWaitFor([&] { return device.Loader().bFinished; }, 30000));
  const Bytes flash = device.Loader().mcu;
  ASSERT_GE(flash.size(), mcu.size());
  EXPECT_TRUE(std::equal(mcu.begin(), mcu.end(), flash.begin()));
}

// The processor goes away while it is sent the enter pattern over the network (it takes no
// connection any more): the update fails with a message instead of waiting for ever.
TEST_F(FirmwareFromTheView, ANetworkUpdateWhoseProcessorIsGoneFailsWithAMessage) {
  // Long enough that the processor is seen leaving while the pattern still goes.
  firmwareTimes.netEnterBurst = std::chrono::milliseconds(2000);
  backend.Unplug(0);
  Start(true);
  ASSERT_TRUE(QTest::qWaitFor([] { return g_bOnline.load() && g_nLinkType == 2; }, kEventWait));
  RunWindow(WriteFile(McuFile(Random(4 + 48 * 10, 80))), [&](CUpgradeDlg& dlg) {
    ASSERT_TRUE(QTest::qWaitFor([&] { return device.Loader().nEnterCount > 0; }, kEventWait));
    server.Stop();
    ASSERT_TRUE(WaitFor("The firmware update failed"));
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return dlg.m_status.GetWindowText() == "The firmware update failed"; }, 30000));
    EXPECT_FALSE(g_bIapMode);
  });
  EXPECT_FALSE(answers.Saw("Update successfully"));
  EXPECT_FALSE(View().Link().IsLinked());
}

// An update that cannot finish ends with the failure in a message and in the status line, leaves
// update mode and the link closed; a file that is no image never reaches the device.
TEST_F(FirmwareFromTheView, AFailedUpdateSaysSoAndLeavesNothingRunning) {
  struct Case {
    const char* name;
    Bytes file;
    std::optional<SimFault> fault;
    QString strMessage;
    int nMs;
    QString strStatus;
  };
  const auto dspData = lumora::sim::SimMatch{.kind = {}, .type = {}, .code = ';'};
  const Case cases[] = {
      {"rejected DSP packet", DspMcuFile(Random(lumora::model::kFwDspImageSize, 74), {}),
       SimFault::Of(SimFaultKind::Reject).When(dspData), "The firmware update failed",
       CMessageBox::kTimedWarning, "The firmware update failed"},
      {"device gone", McuFile(Random(4 + 48 * 20, 75)),
       SimFault::Unplug().When({.kind = {}, .type = {}, .code = '8'}), "The firmware update failed",
       CMessageBox::kTimedWarning, "The firmware update failed"},
      {"not an image", Random(100, 76), std::nullopt, "Update file error!",
       CMessageBox::kCaptionPromptEn, ""},
  };
  Start(false);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A failed update leaves the processor in its loader, where only an update talks to it.
    if (!backend.IsPlugged(0)) backend.Plug(0);
    device.ClearFaults();
    if (c.fault) device.AddFault(*c.fault);
    const int nEntered = device.Loader().nEnterCount;
    answers.shown.clear();
    answers.nUpgradeWindows = 0;
    RunWindow(WriteFile(c.file), [&](CUpgradeDlg& dlg) {
      ASSERT_TRUE(WaitFor(c.strMessage));
      // The status line's text is posted.
      EXPECT_TRUE(
          QTest::qWaitFor([&] { return dlg.m_status.GetWindowText() == c.strStatus; }, 30000))
          << dlg.m_status.GetWindowText().toStdString();
      EXPECT_FALSE(g_bIapMode);
      if (!c.fault) return;
      Shot(dlg, "firmware_update_failed");
      EXPECT_GT(dlg.m_progress.GetPos(), 0);
      // A file refused next is shown without the failure and the percentage of the update before
      // (the processor is there to take an update).
      if (!backend.IsPlugged(0)) backend.Plug(0);
      chosen.strPath = dir.filePath("not-an-image.bin");
      QFile bad(chosen.strPath);
      ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
      bad.write(QByteArray(100, 'x'));
      bad.close();
      dlg.m_btnBrowse.click();
      dlg.m_btnUpdate.click();
      EXPECT_TRUE(answers.Saw("Update file error!"));
      EXPECT_EQ(dlg.m_editPath.text(), chosen.strPath);
      EXPECT_EQ(dlg.m_status.GetWindowText(), "");
      EXPECT_EQ(dlg.m_progress.GetPos(), 0);
      Shot(dlg, "firmware_update_refused_after_failure");
    });
    EXPECT_EQ(answers.Find(c.strMessage)->nMs, c.nMs);
    EXPECT_FALSE(answers.Saw("Update successfully"));
    EXPECT_FALSE(View().Link().IsLinked());
    EXPECT_FALSE(device.Loader().bFinished);
    if (!c.fault) {
      EXPECT_EQ(device.Loader().nEnterCount, nEntered) << "nothing reached the device";
    }
  }
}

// Update with no usable file sends nothing: after the file error the program is connected again
// as it was, over USB or over the network.
class FileErrorAtUpdate : public FirmwareFromTheView, public ::testing::WithParamInterface<bool> {};

TEST_P(FileErrorAtUpdate, LeavesTheUserConnectedAsBefore) {
  const bool bNetwork = GetParam();
  const int nLinkType = bNetwork ? 2 : 1;
  if (bNetwork) backend.Unplug(0);
  Start(bNetwork);
  const auto online = [&] {
    return View().Link().IsLinked() && g_nLinkType == nLinkType && g_bOnline.load() &&
           !g_bShowTransfer;
  };
  ASSERT_TRUE(QTest::qWaitFor(online, kEventWait));
  const int nEntered = device.Loader().nEnterCount;
  RunWindow(dir.filePath("no-such-file.bin"), [&](CUpgradeDlg&) {
    EXPECT_TRUE(answers.Saw("Update file error!"));
    EXPECT_TRUE(View().Link().IsLinked());
  });
  EXPECT_TRUE(QTest::qWaitFor(online, kEventWait));
  EXPECT_EQ(device.Loader().nEnterCount, nEntered) << "nothing reached the device";
}

INSTANTIATE_TEST_SUITE_P(UsbOrNetwork, FileErrorAtUpdate, ::testing::Bool());

// The device is held by another instance when Update is pressed: the poll tries again every tick
// and starts the update once the device is free; held for good, the last attempt says so.
TEST_F(FirmwareFromTheView, ThePollEntersUpdateModeOnceTheDeviceIsFree) {
  for (const bool bFreed : {false, true}) {
    SCOPED_TRACE(bFreed ? "freed" : "held");
    auto other = std::make_unique<CUsbPathLocks>(dir.filePath("usb-locks").toStdString());
    ASSERT_TRUE(other->Lock(backend.Path()));
    const int nEnded = device.Loader().nEndCount;
    if (!app) Start(false);
    answers.shown.clear();
    answers.nUpgradeWindows = 0;
    const Bytes mcu = Random(4 + 48 * 10, 77);
    RunWindow(WriteFile(McuFile(mcu)), [&](CUpgradeDlg& dlg) {
      EXPECT_FALSE(dlg.m_bStarted);
      EXPECT_TRUE(g_bUpgrading);
      ASSERT_TRUE(QTest::qWaitFor([&] { return dlg.PollThread().Ticks() >= 3; }, kEventWait));
      EXPECT_EQ(dlg.m_status.GetWindowText(), "Connected Usb");
      if (bFreed) {
        other.reset();
        ASSERT_TRUE(WaitFor("Update successfully"));
      } else {
        ASSERT_TRUE(WaitFor("The firmware update failed!"));
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return dlg.m_status.GetWindowText() == "The firmware update failed"; },
            kEventWait));
        EXPECT_FALSE(g_bUpgrading);
        EXPECT_FALSE(g_bIapMode);
        EXPECT_EQ(dlg.PollThread().Ticks(), CUpData_Thread::kRetries + 1);
      }
    });
    EXPECT_EQ(device.Loader().nEndCount, nEnded + (bFreed ? 1 : 0));
    EXPECT_FALSE(View().Link().IsLinked());
  }
}

// Quit during an update asks first; No lets the update go on, Yes stops it at once with the
// failure message and nothing more reaches the device.
TEST_F(FirmwareFromTheView, QuitDuringAnUpdateAsksAndYesStopsEverything) {
  // The processor ignores the image's end packet, so the update can never succeed, however slowly
  // the test's own thread runs; that packet arriving proves No let it go on. Once the data flows
  // the transfer's clock is held, so the end packet's wait never runs out: only Yes ends it.
  device.AddFault(SimFault::Of(SimFaultKind::Ignore)
                      .When({.kind = {}, .type = {}, .code = lumora::sim::kFwEnd}));
  Start(false);
  ASSERT_TRUE(WaitOnline());
  const QString strAsk =
      "Update is not completed, will be forced to exit the damaged equipment, whether to exit?";
  RunWindow(
      WriteFile(DspMcuFile(Random(lumora::model::kFwDspImageSize, 78), {})), [&](CUpgradeDlg& dlg) {
        ASSERT_TRUE(QTest::qWaitFor([&] { return dlg.m_progress.GetPos() > 200; }, kEventWait));
        firmwareClock.Hold();
        answers.bYes = false;
        dlg.m_btnQuit.click();
        EXPECT_TRUE(answers.Saw(strAsk));
        EXPECT_TRUE(dlg.isVisible());
        EXPECT_TRUE(g_bIapMode);
        EXPECT_TRUE(QTest::qWaitFor([&] { return device.PendingFaults() == 0; }, 60000))
            << "the update goes on to its end packet";
        answers.bYes = true;
        dlg.m_btnQuit.click();
        EXPECT_FALSE(dlg.isVisible());
        // Shown by the Yes itself, not by the end packet's wait running out later.
        EXPECT_TRUE(answers.Saw("The firmware update failed!"));
      });
  EXPECT_TRUE(answers.Saw("The firmware update failed!"));
  EXPECT_FALSE(answers.Saw("Update successfully"));
  EXPECT_FALSE(View().Link().IsLinked());
  // The update's frames go through the link's worker: once it has stopped, and what it posted
  // has been handled, nothing may be sent any more.
  auto& link = dynamic_cast<CViewLink&>(View().Link());
  ASSERT_TRUE(QTest::qWaitFor([&] { return !link.Controller().IsWorkerRunning(); }, 30000));
  const std::size_t nLogged = device.LogCount();
  QCoreApplication::sendPostedEvents();
  QCoreApplication::processEvents();
  EXPECT_FALSE(link.Controller().IsWorkerRunning());
  EXPECT_EQ(device.LogCount(), nLogged) << "nothing is sent after the cancel";
  EXPECT_FALSE(device.Loader().bFinished);
}

// The update goes on while the quit question is open. Once it has finished there, Yes reports no
// failure: the window closes as after a success, and the update ends once, as a success, whether
// its done report was handled while the question was open or is still on its way.
TEST_F(FirmwareFromTheView, AYesAfterTheUpdateHasFinishedReportsNoFailure) {
  const QString strAsk =
      "Update is not completed, will be forced to exit the damaged equipment, whether to exit?";
  Start(false);
  auto& link = dynamic_cast<CViewLink&>(View().Link());
  CFirmwareUpdate& update = dynamic_cast<CViewUpgradeHost&>(*link.FirmwareHost()).Update();
  const std::function<void()> finishes[] = {
      // The done report is handled while the question is open.
      [&] { ASSERT_TRUE(WaitFor("Update successfully")); },
      // The last packet is answered, the done report not yet handled: no event runs meanwhile.
      [&] {
        const auto end = std::chrono::steady_clock::now() + 60s;
        while (!update.IsFinished() && std::chrono::steady_clock::now() < end)
          std::this_thread::sleep_for(1ms);
        ASSERT_TRUE(update.IsFinished());
        EXPECT_FALSE(answers.Saw("Update successfully"));
      },
  };
  ASSERT_TRUE(WaitOnline());
  for (const auto& finish : finishes) {
    if (!link.IsLinked()) {
      // The processor restarted out of its loader after the update before.
      ASSERT_TRUE(QTest::qWaitFor([&] { return backend.IsPlugged(0); }, lumora::test::kEventWait));
      ASSERT_TRUE(link.Controller().ConnectUsb());
      ASSERT_TRUE(WaitOnline());
    }
    const int nEnded = device.Loader().nEndCount;
    answers.shown.clear();
    answers.nUpgradeWindows = 0;
    answers.bYes = true;
    RunWindow(WriteFile(McuFile(Random(4 + 48 * 10, 82))), [&](CUpgradeDlg& dlg) {
      ASSERT_TRUE(g_bIapMode);
      answers.strHoldAt = strAsk;
      answers.hold = finish;
      dlg.m_btnQuit.click();
      EXPECT_TRUE(answers.Saw(strAsk));
      EXPECT_FALSE(dlg.isVisible());
    });
    EXPECT_FALSE(answers.Saw("The firmware update failed!"));
    EXPECT_EQ(answers.Count("Update successfully"), 1);
    EXPECT_EQ(device.Loader().nEndCount, nEnded + 1);
    EXPECT_FALSE(link.IsLinked());
    EXPECT_FALSE(link.Controller().IsWorkerRunning());
    // A done report still queued at the answer finds the update ended and claims nothing more.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(answers.Count("Update successfully"), 1);
    EXPECT_FALSE(answers.Saw("The firmware update failed!"));
  }
}

// The processor is silent while it erases (its loader takes long there); Quit with Yes stops the
// update at once instead of waiting out the erase's receive time-out with the window frozen.
TEST_F(FirmwareFromTheView, QuitDuringASilentEraseOverTheNetworkStopsAtOnce) {
  // A time-out no test run outlives: only a stop that wakes the receive can end the wait.
  firmwareTimes.nNetTimeoutPermille = 1000 * 1000;
  device.AddFault(SimFault::Of(SimFaultKind::Drop).When({.kind = {}, .type = {}, .code = ':'}));
  backend.Unplug(0);
  Start(true);
  ASSERT_TRUE(QTest::qWaitFor([] { return g_bOnline.load() && g_nLinkType == 2; }, kEventWait));
  RunWindow(WriteFile(DspMcuFile(Random(lumora::model::kFwDspImageSize, 81), {})),
            [&](CUpgradeDlg& dlg) {
              ASSERT_TRUE(QTest::qWaitFor(
                  [&] { return dlg.m_status.GetWindowText() == "Erasing......"; }, 30000));
              answers.bYes = true;
              dlg.m_btnQuit.click();
              EXPECT_FALSE(dlg.isVisible());
            });
  EXPECT_TRUE(answers.Saw("The firmware update failed!"));
  EXPECT_FALSE(View().Link().IsLinked());
  EXPECT_FALSE(g_bIapMode);
}

// A done message that arrives when no update runs (it was cancelled or lost meanwhile) leaves
// the link that is up alone and claims no success.
TEST_F(FirmwareFromTheView, ALateDoneMessageLeavesANormalLinkAlone) {
  Start(false);
  ASSERT_TRUE(WaitOnline());
  static_cast<CViewLink&>(View().Link())
      .Controller()
      .Reports()
      .Emit(&LinkReports::firmwareDone, 0x39);
  // The message is handled here and now, with whatever it posts in turn.
  QCoreApplication::sendPostedEvents();
  QCoreApplication::sendPostedEvents();
  EXPECT_TRUE(View().Link().IsLinked());
  EXPECT_FALSE(answers.Saw("Update successfully"));
}

// The device answers pings but takes no connection: the poll gives up over the network with the
// failure in the status line and in a message, and nothing reaches the device.
TEST_F(FirmwareFromTheView, ThePollOverTheNetworkGivesUpWithAMessage) {
  backend.Unplug(0);
  server.Stop();
  Start(true);
  UpgradeHost& host = *View().Link().FirmwareHost();
  ASSERT_TRUE(QTest::qWaitFor([&] { return host.IsNetworkReachable(); }, kEventWait));
  answers.shown.clear();
  RunWindow(WriteFile(McuFile(Random(4 + 48 * 4, 79))), [&](CUpgradeDlg& dlg) {
    EXPECT_EQ(g_nLinkType.load(), 2);
    EXPECT_TRUE(g_bUpgrading);
    ASSERT_TRUE(WaitFor("The firmware update failed"));
    EXPECT_EQ(answers.Find("The firmware update failed")->nMs, CMessageBox::kTimedWarning);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return dlg.m_status.GetWindowText() == "The firmware update failed"; }, kEventWait));
    EXPECT_FALSE(g_bUpgrading);
    EXPECT_EQ(dlg.PollThread().Ticks(), CUpData_Thread::kRetries + 1);
  });
  EXPECT_EQ(device.Loader().nEnterCount, 0);
  EXPECT_FALSE(View().Link().IsLinked());
}
