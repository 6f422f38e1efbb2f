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
#include "model/Globals.h"
#include "model/KTVData.h"
#include "model/MusicInData.h"
#include "model/OutData.h"
#include "model/PresetLock.h"
#include "model/SpeakerRoles.h"
#include "panels/input/Level_Delay_Dlg.h"
#include "tests/app/FactoryDevice.h"
#include "tests/link/LinkTestUtil.h"
#include "tests/view/ViewTestSupport.h"
#include "tools/sim/SimDevice.h"
#include "tools/sim/SimFrame.h"
#include "tools/sim/SimHidBackend.h"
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

TEST(LevelPageEndToEnd, TypedDelayAndSourceGainLeaveAsTheirLevelItems) {
  QTemporaryDir dir;
  const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
  qputenv("XDG_CONFIG_HOME", dir.path().toUtf8());
  lumora::test::FactoryDevice device;
  auto image = device.Current();
  image[lumora::model::kLockMarkerOffset] = lumora::model::kUnlockedMarker;
  device.SetCurrent(image);
  lumora::sim::SimHidBackend backend(device);
  NoNetwork probe;
  lumora::test::ScriptedModal modal;
  {
    CLumoraApp app;
    app.SetLinkFactory([&](CKTV_Data& data) -> std::unique_ptr<ShellLink> {
      return std::make_unique<CViewLink>(data, backend, probe, lumora::link::LinkTimes{},
                                         dir.filePath("usb-locks").toStdString());
    });
    ASSERT_TRUE(app.InitInstance());
    ASSERT_TRUE(QTest::qWaitFor([] { return g_bOnline.load() && !g_bShowTransfer; }, 5000));
    app.View()->PostViewMessage(WM_SHOW_LEVEL_PAGE, 0, 0);
    auto* page = dynamic_cast<CLevel_Delay_Dlg*>(&app.View()->LevelDlg());
    ASSERT_NE(page, nullptr);
    // The window is enabled again once the transfer's progress box has gone.
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->isVisible() && page->isEnabled(); }, 5000));
    g_nDelayUnit = 1;

    // Output 2 becomes the front-left woofer, as its strip's menu would make it; the view
    // announces the change and the page binds the woofer's field to it.
    g_byRoleState[kRoleOfOutput + 1] = 3;
    app.View()->OnModelNotice({lumora::ModelEvent::kRolesChanged, 1, 0, nullptr});
    const int nField = 2;
    const int nOutput = page->DelayFieldOwner(nField);
    ASSERT_EQ(nOutput, 1);
    device.ClearLog();
    TypeInto(*page, 6000 + nField, "2.5");  // 2.5 ms = 120 steps
    const CKTV_OutData& out = *app.Data()->GetOutput(nOutput);
    ASSERT_EQ(out.GetDelay(), 120);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !Writes(device, 4, nOutput, 31).empty(); }, 3000));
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
    ASSERT_TRUE(QTest::qWaitFor([&] { return !Writes(device, 3, 2, 31).empty(); }, 3000));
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
  qputenv("XDG_CONFIG_HOME", oldConfig);
}

}  // namespace
