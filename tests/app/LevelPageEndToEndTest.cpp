// The level and delay page in the running program against the simulated processor: a delay typed
// into the car's field and a source gain typed into its edit leave as the output's and the
// input's level items, in their byte layout.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <QTest>

#include "app/LumoraApp.h"
#include "app/MainFrame.h"
#include "controls/NumEdit.h"
#include "controls/dialogs/ViewMessages.h"
#include "link/NetProbe.h"
#include "model/DeviceImage.h"
#include "model/Filter.h"
#include "model/Globals.h"
#include "model/KTVData.h"
#include "model/MusicInData.h"
#include "model/OutData.h"
#include "model/PresetLock.h"
#include "model/SpeakerRoles.h"
#include "model/SystemItems.h"
#include "panels/input/Level_Delay_Dlg.h"
#include "panels/output/OutRoute_Dlg.h"
#include "panels/output/OutputDlg.h"
#include "tests/app/FactoryDevice.h"
#include "tests/link/LinkTestUtil.h"
#include "tests/support/RoleMenu.h"
#include "tests/support/SentWait.h"
#include "tests/view/ViewTestSupport.h"
#include "tools/sim/SimDevice.h"
#include "tools/sim/SimFrame.h"
#include "tools/sim/SimHidBackend.h"
#include "tools/sim/SimImage.h"
#include "view/LumoraView.h"
#include "view/ViewLink.h"

namespace {

using lumora::link::test::NoNetwork;

void TypeInto(CLevel_Delay_Dlg& page, int nEditId, const QString& text) {
  QApplication::setActiveWindow(page.window());
  auto* e = static_cast<CNumEdit*>(page.Control(nEditId));
  page.window()->activateWindow();
  e->setFocus(Qt::TabFocusReason);
  ASSERT_TRUE(e->hasFocus()) << "focus on "
                             << (QApplication::focusWidget()
                                     ? QApplication::focusWidget()->metaObject()->className()
                                     : "none")
                             << " active "
                             << (QApplication::activeWindow()
                                     ? QApplication::activeWindow()->metaObject()->className()
                                     : "none")
                             << " window " << page.window()->metaObject()->className()
                             << " readonly " << e->isReadOnly() << " visible " << e->isVisible()
                             << " enabled " << e->isEnabled() << " policy " << e->focusPolicy()
                             << " pageEnabled " << page.isEnabled() << " winEnabled "
                             << page.window()->isEnabled();
  e->selectAll();
  QTest::keyClicks(e, text);
  QTest::keyClick(e, Qt::Key_Return);
  QApplication::processEvents();
}

std::vector<lumora::sim::SimFrame> Writes(const lumora::sim::SimDevice& device, int nType,
                                          int nChannel, int nItem) {
  std::vector<lumora::sim::SimFrame> found;
  for (const auto& e : device.Log())
    if (e.frame.byKind == lumora::sim::kKindWrite && e.frame.byType == nType &&
        e.frame.byCode == nChannel && e.frame.byItem == nItem)
      found.push_back(e.frame);
  return found;
}

std::uint8_t Lo(int v) { return static_cast<std::uint8_t>(v & 0xFF); }
std::uint8_t Hi(int v) { return static_cast<std::uint8_t>((v >> 8) & 0xFF); }

// The program on a simulated processor in its factory state, with a settings folder of its own.
class LevelPageEndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    qputenv("XDG_CONFIG_HOME", m_dir.path().toUtf8());
    auto image = m_device.Current();
    image[lumora::model::kLockMarkerOffset] = lumora::model::kUnlockedMarker;
    m_device.SetCurrent(image);
  }
  void TearDown() override { qputenv("XDG_CONFIG_HOME", m_oldConfig); }
  // Starts the program on the device's USB and waits until it is online with nothing to send.
  void Start(CLumoraApp& app) {
    app.SetLinkFactory(
        [this](CKTV_Data& data, lumora::ModelEvents& events) -> std::unique_ptr<ShellLink> {
          return std::make_unique<CViewLink>(data, events, m_backend, m_probe,
                                             lumora::link::LinkTimes{},
                                             m_dir.filePath("usb-locks").toStdString());
        });
    ASSERT_TRUE(app.InitInstance());
    ASSERT_TRUE(QTest::qWaitFor([] { return g_bOnline.load() && !g_bShowTransfer; },
                                lumora::test::kSentWait));
    ASSERT_TRUE(lumora::test::WaitUntilSent(m_device));
  }

  QTemporaryDir m_dir;
  const QByteArray m_oldConfig = qgetenv("XDG_CONFIG_HOME");
  lumora::test::FactoryDevice m_device;
  lumora::sim::SimHidBackend m_backend{m_device};
  NoNetwork m_probe;
  lumora::test::ScriptedModal m_modal;
};

TEST_F(LevelPageEndToEnd, TypedDelayAndSourceGainLeaveAsTheirLevelItems) {
  lumora::sim::SimDevice& device = m_device;
  {
    CLumoraApp app;
    ASSERT_NO_FATAL_FAILURE(Start(app));
    // Output 2 becomes the front-left woofer through its strip's role menu. Output 1 plays the
    // front-left full range at the factory, which greys every other front-left role: it gives
    // that up first, as a user must. The roles reach the device.
    auto* output = dynamic_cast<COutputDlg*>(&app.View()->OutputDlg());
    ASSERT_NE(output, nullptr);
    ASSERT_NO_FATAL_FAILURE(lumora::test::GiveRole(*output, device, 0, kRoleNone));
    ASSERT_NO_FATAL_FAILURE(lumora::test::GiveRole(*output, device, 1, kRoleFrontLeftWoofer));
    EXPECT_EQ(device.System()[lumora::sim::kSpeakerTypeOffset + 0], kRoleNone);
    EXPECT_EQ(device.System()[lumora::sim::kSpeakerTypeOffset + 1], kRoleFrontLeftWoofer);

    app.View()->PostViewMessage(WM_SHOW_LEVEL_PAGE, 0, 0);
    auto* page = dynamic_cast<CLevel_Delay_Dlg*>(&app.View()->LevelDlg());
    ASSERT_NE(page, nullptr);
    // The window is enabled again once the transfer's progress box has gone.
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->isVisible() && page->isEnabled(); },
                                lumora::test::kSentWait));
    app.View()->Selection().SetDelayUnit(1);

    // The page binds the woofer's field to the output that plays it.
    const int nField = 2;
    const int nOutput = page->DelayFieldOwner(nField);
    ASSERT_EQ(nOutput, 1);
    device.ClearLog();
    TypeInto(*page, 6000 + nField, "2.5");  // 2.5 ms = 120 steps
    const CKTV_OutData& out = *app.Data()->GetOutput(nOutput);
    ASSERT_EQ(out.GetDelay(), 120);
    ASSERT_TRUE(lumora::test::WaitUntilSent(device));
    const auto delayWrites = Writes(device, 4, nOutput, 31);
    ASSERT_EQ(delayWrites.size(), 1u);
    const std::vector<std::uint8_t> delayItem = {Lo(out.GetOn()),
                                                 Lo(out.GetPolarity()),
                                                 Lo(out.GetLevel()),
                                                 Hi(out.GetLevel()),
                                                 120,
                                                 0,
                                                 Lo(out.GetGeqMode()),
                                                 Lo(out.GetSpeakerType())};
    EXPECT_EQ(delayWrites[0].payload, delayItem);

    // Source 3 (Bluetooth) to -20 dB: gain 400.
    device.ClearLog();
    TypeInto(*page, 3002, "-20");
    const CMusic_InData& in = *app.Data()->GetMusicInput(2);
    ASSERT_EQ(in.GetGain(), 400);
    ASSERT_TRUE(lumora::test::WaitUntilSent(device));
    const auto gainWrites = Writes(device, 3, 2, 31);
    ASSERT_EQ(gainWrites.size(), 1u);
    const auto& p = gainWrites[0].payload;
    ASSERT_EQ(p.size(), 8u);
    const std::vector<std::uint8_t> gainItem = {p[0],
                                                static_cast<std::uint8_t>(in.GetPolarity()),
                                                static_cast<std::uint8_t>(in.GetGeqMode()),
                                                static_cast<std::uint8_t>(in.GetOn()),
                                                Lo(in.GetDelay()),
                                                Hi(in.GetDelay()),
                                                Lo(400),
                                                Hi(400)};
    EXPECT_EQ(p, gainItem);
    app.MainFrame()->close();
    EXPECT_EQ(app.ExitInstance(), 0);
  }
}

TEST_F(LevelPageEndToEnd, RoleChosenOnTheOutputPageReachesTheDeviceAndTheLevelPage) {
  CLumoraApp app;
  ASSERT_NO_FATAL_FAILURE(Start(app));
  auto* output = dynamic_cast<COutputDlg*>(&app.View()->OutputDlg());
  ASSERT_NE(output, nullptr);
  // Output 1 (front-left full range at the factory) becomes the front-left tweeter through its
  // strip's role menu. Output 2's front-right full range greys the split front roles on both
  // sides: it gives that up first, as a user must.
  ASSERT_NO_FATAL_FAILURE(lumora::test::GiveRole(*output, m_device, 1, kRoleNone));
  m_device.ClearLog();
  ASSERT_NO_FATAL_FAILURE(lumora::test::GiveRole(*output, m_device, 0, kRoleFrontLeftTweeter));
  const CKTV_OutData& out = *app.Data()->GetOutput(0);
  ASSERT_TRUE(QTest::qWaitFor([&] { return out.GetSpeakerType() == 1; }, lumora::test::kSentWait));
  // The tweeter's default crossover: high-pass 5300 Hz, low-pass 20000 Hz.
  ASSERT_TRUE(QTest::qWaitFor([&] { return out.GetHighPass()->GetFreq() == 5300; },
                              lumora::test::kSentWait));
  EXPECT_EQ(out.GetLowPass()->GetFreq(), 20000);
  // The roles (a system item: its number stands in the channel byte) and output 1's crossover
  // reach the device, each as one frame.
  const auto roleWrites = Writes(m_device, 9, lumora::kItemSpkType, 0);
  const auto xoverWrites = Writes(m_device, 4, 0, OutBlock::kXoverItem);
  ASSERT_EQ(roleWrites.size(), 1u);
  ASSERT_EQ(xoverWrites.size(), 1u);
  EXPECT_EQ(roleWrites[0].payload.at(0), 1);
  EXPECT_EQ(roleWrites[0].payload.at(1), kRoleNone);
  const auto xover = xoverWrites[0].payload;
  ASSERT_GE(xover.size(), 6u);
  EXPECT_EQ(xover[0] | (xover[1] << 8), 5300);
  EXPECT_EQ(xover[4] | (xover[5] << 8), 20000);
  // The level page binds the tweeter's delay field to output 1 when it opens.
  output->Widget()->window()->activateWindow();
  app.View()->PostViewMessage(WM_SHOW_LEVEL_PAGE, 0, 0);
  auto* level = dynamic_cast<CLevel_Delay_Dlg*>(&app.View()->LevelDlg());
  ASSERT_NE(level, nullptr);
  ASSERT_TRUE(QTest::qWaitFor([&] { return level->isVisible(); }, lumora::test::kSentWait));
  EXPECT_EQ(level->DelayFieldOwner(0), 0);
  EXPECT_TRUE(level->Control(6000)->isVisible());
  EXPECT_TRUE(level->Control(6040)->isVisible());
  app.MainFrame()->close();
  EXPECT_EQ(app.ExitInstance(), 0);
}

}  // namespace
