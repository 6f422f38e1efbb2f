// "Restore factory settings" through the whole program against the simulated processor: over TCP
// on 127.0.0.1 the processor answers the reset and is read again as at a connection, so the pages
// and a file saved afterwards hold what it holds; over the fake USB backend its restart is an
// unplug, and the program connects again once it is back and reads it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFocusEvent>
#include <QTest>
#include <algorithm>

#include "app/LumoraApp.h"
#include "app/MainFrame.h"
#include "controls/NumEdit.h"
#include "link/LinkGlobals.h"
#include "model/DeviceImage.h"
#include "model/Globals.h"
#include "model/SystemItems.h"
#include "panels/output/OutputDlg.h"
#include "platform/qt/IniSettings.h"
#include "tests/app/SimAppSession.h"
#include "tests/link/LinkTestUtil.h"
#include "tests/support/SentWait.h"
#include "tests/view/PresetTestSupport.h"
#include "tests/view/ViewTestSupport.h"
#include "tools/sim/SimFrame.h"
#include "tools/sim/SimHidBackend.h"
#include "tools/sim/SimImage.h"
#include "view/LumoraView.h"
#include "view/ViewLink.h"
#include "view/core/JsonPresetFile.h"

namespace {

namespace sim = lumora::sim;

constexpr int kWait = 30000;
constexpr int kOutput3 = 2;

class FactoryResetEndToEnd : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_session.Started());
    if (!OverUsb()) m_backend.Unplug(0);  // reached over its WiFi module only
    m_app.SetLinkFactory(
        [this](CKTV_Data& data, lumora::ModelEvents& events) -> std::unique_ptr<ShellLink> {
          lumora::link::LinkTimes times;
          // The processor's restart is noticed at once: the watcher's period is not the test's.
          times.deviceWatch = std::chrono::milliseconds(20);
          // Over USB the network stays out of reach, so the program can only come back there.
          lumora::link::NetProbe& probe =
              OverUsb() ? static_cast<lumora::link::NetProbe&>(m_noNetwork) : m_probe;
          return std::make_unique<CViewLink>(data, events, m_backend, probe, times,
                                             m_session.dir.filePath("usb-locks").toStdString());
        });
    ASSERT_TRUE(m_app.InitInstance());
    ASSERT_TRUE(WaitOnline());
    ASSERT_EQ(g_nLinkType.load(), OverUsb() ? 1 : 2);
  }
  void TearDown() override {
    m_app.MainFrame()->close();
    EXPECT_EQ(m_app.ExitInstance(), 0);
  }

  static bool OverUsb() { return GetParam(); }
  CLumoraView& View() { return *m_app.View(); }
  sim::SimDevice& Device() { return m_session.device; }
  COutputDlg& Output() { return dynamic_cast<COutputDlg&>(View().OutputDlg()); }
  CNumEdit& LevelField(int nOutput) {
    return *qobject_cast<CNumEdit*>(Output().StripLevelEdit(nOutput));
  }
  bool WaitOnline() {
    return QTest::qWaitFor(
               [this] {
                 return View().Link().IsLinked() && g_bOnline.load() && !g_bShowTransfer &&
                        View().isEnabled();
               },
               kWait) &&
           lumora::test::WaitUntilSent(Device());
  }
  // Output nOutput's block as the processor holds it.
  std::vector<std::uint8_t> DeviceOutput(int nOutput) {
    const auto image = Device().Current();
    const auto* p = image.data() + sim::kOutOffset + nOutput * sim::kOutBlockSize;
    return {p, p + sim::kOutBlockSize};
  }
  // Types a value into a field and leaves it, as a user does.
  static void Type(CNumEdit& edit, const char* pszText) {
    edit.setFocus();
    edit.selectAll();
    QTest::keyClicks(&edit, pszText);
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(&edit, &out);
  }

  lumora::test::SimAppSession m_session;
  sim::SimHidBackend m_backend{m_session.device};
  lumora::test::LoopbackProbe m_probe;
  lumora::link::test::NoNetwork m_noNetwork;
  lumora::test::ScriptedModal m_modal;
  CLumoraApp m_app;
};

TEST_P(FactoryResetEndToEnd, ThePagesAndASavedFileShowWhatTheProcessorHoldsAfterTheReset) {
  const std::vector<std::uint8_t> factory = DeviceOutput(kOutput3);
  const QString strFactoryLevel = LevelField(kOutput3).text();
  Type(LevelField(kOutput3), "-6");
  ASSERT_EQ(LevelField(kOutput3).text(), "-6.0dB");
  ASSERT_TRUE(lumora::test::WaitUntilSent(Device()));
  ASSERT_NE(DeviceOutput(kOutput3), factory) << "the processor holds the edit";

  Device().ClearLog();
  const std::string strUsbPath = m_backend.Path();
  m_modal.Then([](QDialog& dlg) { dlg.accept(); });  // the warning's OK
  View().OnCommand(viewcmd::kFactoryReset);
  ASSERT_TRUE(QTest::qWaitFor([this] { return Device().FactoryResetCount() == 1; }, kWait));
  ASSERT_EQ(DeviceOutput(kOutput3), factory);
  if (OverUsb()) {
    // The restart takes the processor away; it is connected again under its new path.
    auto& link = dynamic_cast<CViewLink&>(View().Link());
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
          return m_backend.Path() != strUsbPath &&
                 link.Controller().Usb().UsbPath() == m_backend.Path();
        },
        kWait));
  }
  ASSERT_TRUE(WaitOnline());
  // Over the network the link stays up through the reset: what ends the wait is the read's
  // report reaching the page, not the link.
  ASSERT_TRUE(
      QTest::qWaitFor([&] { return LevelField(kOutput3).text() == strFactoryLevel; }, kWait));

  // The reset went out alone, and then the processor was read: its version, the system block and
  // every block of the current image.
  std::vector<sim::SimFrame> frames;
  for (const auto& e : Device().Log()) frames.push_back(e.frame);
  const auto reset = std::find_if(frames.begin(), frames.end(), [](const sim::SimFrame& f) {
    return f.byKind == sim::kKindWrite && f.byType == sim::kTypeSystem &&
           f.byCode == lumora::kItemFactoryReset;
  });
  ASSERT_NE(reset, frames.end());
  EXPECT_EQ(std::count_if(frames.begin(), reset,
                          [](const sim::SimFrame& f) { return f.byKind == sim::kKindWrite; }),
            0);
  const auto requested = [&](int nType, int nCode) {
    return std::count_if(reset, frames.end(), [&](const sim::SimFrame& f) {
      return f.byKind == sim::kKindRequest && f.byType == nType && f.byCode == nCode;
    });
  };
  EXPECT_GE(requested(sim::kTypeSystem, lumora::kItemVersion), 1);
  EXPECT_GE(requested(sim::kTypeSystem, lumora::kItemSystemData), 1);
  for (int n = 0; n < 8; ++n) EXPECT_GE(requested(4, n), 1) << "output " << n + 1;

  // The page shows the processor's factory level, and the model holds its block.
  EXPECT_EQ(LevelField(kOutput3).text(), strFactoryLevel);
  EXPECT_NE(strFactoryLevel, "-6.0dB");
  EXPECT_EQ(std::vector<std::uint8_t>(g_CurPreset.out[kOutput3].data(),
                                      g_CurPreset.out[kOutput3].data() + sim::kOutBlockSize),
            factory);
  // And the processor keeps it: nothing of the edit went out again.
  EXPECT_TRUE(lumora::test::WaitUntilSent(Device()));
  EXPECT_EQ(DeviceOutput(kOutput3), factory);

  // A file saved now carries what the processor holds.
  const QString strPath = m_session.dir.filePath("after-reset.qwhs");
  lumora::test::ScriptedFiles files;
  files.Then(strPath);
  View().OnCommand(viewcmd::kSavePresetFile);
  DeviceSystemBlock sys{};
  PresetImage saved{};
  ASSERT_TRUE(CJsonPresetFile().LoadPreset(sys, saved, strPath.toStdString()));
  EXPECT_EQ(std::vector<std::uint8_t>(saved.out[kOutput3].data(),
                                      saved.out[kOutput3].data() + sim::kOutBlockSize),
            factory);
}

INSTANTIATE_TEST_SUITE_P(NetworkOrUsb, FactoryResetEndToEnd, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return info.param ? "Usb" : "Network";
                         });

}  // namespace
