// The view's link: the device watcher (the processor pulled out and plugged in again while the
// program runs: the link ends with one message, from the worker's failed read or the watcher's
// removal, whichever sees it first, and comes back online by itself) and the one-second guard
// after an input-source switch (status replies leave the source and volumes alone while it runs;
// a second switch inside it starts the second over).
#include <gtest/gtest.h>

#include <algorithm>

#include <QAction>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>

#include "app/LumoraApp.h"
#include "app/MainFrame.h"
#include "controls/dialogs/MessageBox.h"
#include "link/LinkGlobals.h"
#include "link/LinkReports.h"
#include "link/NetProbe.h"
#include "link/UsbDeviceWatcher.h"
#include "model/DeviceImage.h"
#include "model/Globals.h"
#include "model/KTVData.h"
#include "model/OutData.h"
#include "model/PresetLock.h"
#include "model/SpeakerRoles.h"
#include "panels/input/InPutDlg.h"
#include "panels/input/Level_Delay_Dlg.h"
#include "panels/output/OutputDlg.h"
#include "tests/app/FactoryDevice.h"
#include "tests/link/LinkTestUtil.h"
#include "tests/view/ViewTestSupport.h"
#include "tools/sim/SimClock.h"
#include "tools/sim/SimDevice.h"
#include "tools/sim/SimHidBackend.h"
#include "view/LumoraView.h"
#include "view/ViewLink.h"

namespace {

using namespace std::chrono_literals;

// The number a report of the read that ended last carries: its handler takes the image as it is.
int LastRead(LinkController& link) { return link.Command().CurrentImageRead().nNumber; }

using lumora::link::test::NoNetwork;

TEST(DeviceWatch, PulledOutEndsTheLinkAndPluggedInComesBackOnline) {
  QTemporaryDir dir;
  const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
  qputenv("XDG_CONFIG_HOME", dir.path().toUtf8());
  lumora::test::FactoryDevice device;
  lumora::sim::SimHidBackend backend(device);
  NoNetwork probe;
  lumora::test::ScriptedModal modal;
  QStringList texts;
  const auto record = [&](QDialog& dlg) {
    texts << static_cast<CMessageBox&>(dlg).m_strText;
    dlg.reject();
  };
  // The program's watcher never ticks: the test polls a watcher of its own on the same devices,
  // which reports to the link as the program's would.
  lumora::link::LinkTimes times;
  times.deviceWatch = std::chrono::hours(1);
  {
    CLumoraApp app;
    CViewLink* pLink = nullptr;
    app.SetLinkFactory(
        [&](CKTV_Data& data, lumora::ModelEvents& events) -> std::unique_ptr<ShellLink> {
          auto p = std::make_unique<CViewLink>(data, events, backend, probe, times,
                                               dir.filePath("usb-locks").toStdString());
          pLink = p.get();
          return p;
        });
    ASSERT_TRUE(app.InitInstance());
    ASSERT_TRUE(QTest::qWaitFor([] { return g_bOnline.load() && !g_bShowTransfer; }, 30000));
    ASSERT_TRUE(pLink->IsLinked());
    CUsbDeviceWatcher watcher(backend, *pLink);

    // Pulled out: the worker's next write fails, the link ends and the user is told once.
    modal.Then(record);
    backend.Unplug();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !pLink->IsLinked(); }, 30000));
    EXPECT_EQ(g_nLinkType, 0);
    EXPECT_FALSE(g_bOnline);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !texts.empty(); }, 30000));
    // Whichever saw it first, the other comes after: the worker's failure report and the
    // watcher's removal are given here once more, in place of their late arrival.
    QCoreApplication::sendPostedEvents();
    pLink->Controller().Reports().Emit(&LinkReports::linkLost, 0);
    watcher.Poll();
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(texts.size(), 1) << texts.join('|').toStdString();

    // Plugged in again: the watcher's next look finds it, and it is read without the user asking.
    backend.Plug();
    watcher.Poll();
    EXPECT_TRUE(QTest::qWaitFor([&] { return pLink->IsLinked() && g_bOnline.load(); }, 30000));
    EXPECT_EQ(g_nLinkType, 1);

    // The watcher sees the open device go before the worker does: the connection-failure message
    // and the factory defaults in place of the device's data.
    texts.clear();
    g_CurPreset.out[3].bytes.fill(0x5A);
    modal.Then(record);
    pLink->OnUsbRemoved(backend.Path());
    EXPECT_FALSE(pLink->IsLinked());
    EXPECT_EQ(g_nLinkType, 0);
    ASSERT_EQ(texts.size(), 1);
    EXPECT_EQ(texts[0], QString::fromUtf8(g_strUsbConnFailEn));
    EXPECT_EQ(g_CurPreset.out[3].bytes, g_DefOutBlock31[3].bytes);

    // In update mode: the processor leaving after the end packet is no failure; leaving before
    // it is one.
    ASSERT_TRUE(pLink->Controller().ConnectUsb());
    ASSERT_TRUE(QTest::qWaitFor([&] { return pLink->IsLinked() && g_bOnline.load(); }, 30000));
    for (const bool bDone : {true, false}) {
      texts.clear();
      modal.Then(record);
      g_bIapMode = true;
      g_bFirmwareDone = bDone;
      pLink->OnUsbRemoved(backend.Path());
      EXPECT_EQ(pLink->IsLinked(), bDone);
      EXPECT_EQ(texts, bDone ? QStringList{} : QStringList{"The firmware update failed"});
      g_bIapMode = false;
      g_bFirmwareDone = false;
    }

    // After the exit's stop a device that comes and goes starts nothing.
    app.MainFrame()->close();
    EXPECT_EQ(app.ExitInstance(), 0);
  }
  qputenv("XDG_CONFIG_HOME", oldConfig);
}

// Before any device is found: every output already hears the AUX and Bluetooth inputs its role
// calls for, in the image a file save would write and in the parameter set. A later device read
// relabels the EQ-mode command to offer the mode that is not on.
TEST(OfflineStart, OutputsHaveTheirRoleMixesAndAReadRelabelsTheEqModeCommand) {
  QTemporaryDir dir;
  const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
  qputenv("XDG_CONFIG_HOME", dir.path().toUtf8());
  lumora::sim::SimDevice device;
  lumora::sim::SimHidBackend backend(device);
  backend.Unplug();
  NoNetwork probe;
  lumora::test::ScriptedModal modal;
  {
    CLumoraApp app;
    CViewLink* pLink = nullptr;
    CKTV_Data* pData = nullptr;
    app.SetLinkFactory([&](CKTV_Data& data,
                           lumora::ModelEvents& events) -> std::unique_ptr<ShellLink> {
      pData = &data;
      auto p = std::make_unique<CViewLink>(data, events, backend, probe, lumora::link::LinkTimes{},
                                           dir.filePath("usb-locks").toStdString());
      pLink = p.get();
      return p;
    });
    g_CurPreset.out[0].bytes.fill(0);
    ASSERT_TRUE(app.InitInstance());
    QCoreApplication::processEvents();
    ASSERT_FALSE(pLink->IsLinked());
    constexpr std::size_t kMix = 33 * 8, kAux1 = kMix + 8;
    for (int i = 0; i < 8; ++i) {
      SCOPED_TRACE(i);
      const std::uint8_t* pOut = g_CurPreset.out[static_cast<std::size_t>(i)].data();
      const bool bHeard = std::any_of(pOut + kAux1, pOut + kAux1 + 6, [](auto b) { return b; });
      EXPECT_EQ(bHeard, g_byRoleState[kRoleOfOutput + i] != 0);
      EXPECT_EQ(pData->GetOutput(i)->GetAuxMix(0), pOut[kAux1]);
    }

    const auto eqModeText = [&] {
      for (QAction* a : app.View()->MixerMenu()->actions())
        if (a->data().toInt() == viewcmd::kEqMode) return a->text();
      return QString();
    };
    EXPECT_EQ(eqModeText(), "10EQ Mode");
    g_CurPreset.data()[lumora::model::kLockMarkerOffset] = lumora::model::kUnlockedMarker;
    g_CurPreset.out[0].data()[289] = 1;
    // One device read (lock, EQ mode and image) reloads each page once.
    CLumoraView& view = *app.View();
    auto& output = dynamic_cast<COutputDlg&>(view.OutputDlg());
    auto& input = dynamic_cast<CInPutDlg&>(view.InputDlg());
    auto& level = dynamic_cast<CLevel_Delay_Dlg&>(view.LevelDlg());
    const int nOutput = output.ReloadCount(), nInput = input.RefreshCount();
    const int nLevel = level.RefreshCount();
    pLink->Controller().OnDeviceReadDone(0, LastRead(pLink->Controller()));
    EXPECT_EQ(output.ReloadCount(), nOutput + 1);
    EXPECT_EQ(input.RefreshCount(), nInput + 1);
    EXPECT_EQ(level.RefreshCount(), nLevel + 1);
    EXPECT_EQ(eqModeText(), "31EQ Mode");
    g_CurPreset.out[0].data()[289] = 0;
    pLink->Controller().OnDeviceReadDone(0, LastRead(pLink->Controller()));
    EXPECT_EQ(eqModeText(), "10EQ Mode");
    app.MainFrame()->close();
    EXPECT_EQ(app.ExitInstance(), 0);
  }
  qputenv("XDG_CONFIG_HOME", oldConfig);
}

// The guard on a link with no processor attached.
class SourceSwitchGuard : public ::testing::Test {
 protected:
  CViewLink& MakeLink(lumora::link::LinkTimes times = {}) {
    m_pLink = std::make_unique<CViewLink>(m_data, m_events, m_backend, m_probe, times,
                                          m_dir.filePath("usb-locks").toStdString());
    return *m_pLink;
  }

  QTemporaryDir m_dir;
  lumora::sim::SimDevice m_device;
  lumora::sim::SimHidBackend m_backend{m_device};
  NoNetwork m_probe;
  CKTV_Data m_data;
  lumora::ModelEventHub m_events;
  std::unique_ptr<CViewLink> m_pLink;
};

TEST_F(SourceSwitchGuard, EndsOneSecondAfterTheLastSwitch) {
  CViewLink& link = MakeLink();
  lumora::sim::SimClock clock;
  link.Controller().UseSourceGuardClock(clock);
  // A tick with the guard's second not over leaves it on.
  const auto tickAt = [&](std::chrono::milliseconds sinceSecond, bool bStillOn) {
    clock.SleepFor(sinceSecond);
    link.Controller().OnSourceGuardTimer();
    EXPECT_EQ(link.IsSourceSwitching(), bStillOn) << sinceSecond.count();
  };
  link.Senders().BeginSourceSwitch();
  EXPECT_TRUE(link.IsSourceSwitching());
  tickAt(600ms, true);
  // A second switch inside the first one's second starts the second over.
  link.Senders().BeginSourceSwitch();
  tickAt(550ms, true);  // past the first switch's second
  tickAt(449ms, true);  // 999 ms after the second switch
  tickAt(1ms, false);
  tickAt(5000ms, false);
}

// The guard's own timer ends it with the steady clock (a guard of a few milliseconds: what it
// measures is shown above on the test's clock, here only that its own timer ends it).
TEST_F(SourceSwitchGuard, EndsByItselfOnTheSteadyClock) {
  lumora::link::LinkTimes times;
  times.sourceSwitchGuard = 5ms;
  CViewLink& link = MakeLink(times);
  link.Senders().BeginSourceSwitch();
  EXPECT_TRUE(link.IsSourceSwitching());
  EXPECT_TRUE(QTest::qWaitFor([&] { return !link.IsSourceSwitching(); }, 30000));
}

}  // namespace
