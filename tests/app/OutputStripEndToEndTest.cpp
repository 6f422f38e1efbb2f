// The whole program against the simulated processor: a level typed into an output strip on a
// linked output leaves as the level items of both outputs, with the same change on the partner.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>

#include "app/LumoraApp.h"
#include "app/MainFrame.h"
#include "controls/NumEdit.h"
#include "link/LinkGlobals.h"
#include "link/NetProbe.h"
#include "model/DeviceImage.h"
#include "model/Globals.h"
#include "model/KTVData.h"
#include "model/OutData.h"
#include "model/OutputLinks.h"
#include "panels/output/OutRoute_Dlg.h"
#include "panels/output/OutputDlg.h"
#include "platform/qt/IniSettings.h"
#include "tests/app/SimAppSession.h"
#include "tools/sim/SimDevice.h"
#include "tools/sim/SimFrame.h"
#include "tools/sim/SimHidBackend.h"
#include "tools/sim/SimTcpServer.h"
#include "view/LumoraView.h"
#include "view/ViewLink.h"

namespace {

void SetLevel(lumora::sim::SimPresetImage& image, int nOutput, int nLevel) {
  const std::size_t at = PresetImage::kOutOffset + 296 * static_cast<std::size_t>(nOutput);
  image[at + OutBlock::kOn] = 1;
  image[at + OutBlock::kLevel] = static_cast<std::uint8_t>(nLevel & 0xFF);
  image[at + OutBlock::kLevel + 1] = static_cast<std::uint8_t>(nLevel >> 8);
}

TEST(OutputStripEndToEnd, LevelTypedOnALinkedOutputLeavesForBothOutputs) {
  lumora::test::SimAppSession session;
  ASSERT_TRUE(session.Started());
  lumora::sim::SimDevice& device = session.device;
  // CH1 at -10.0 dB and CH2 at -15.0 dB on the device.
  auto image = device.Current();
  SetLevel(image, 0, 500);
  SetLevel(image, 1, 450);
  device.SetCurrent(image);

  lumora::sim::SimHidBackend backend(device);
  lumora::test::LoopbackProbe probe;
  {
    CLumoraApp app;
    app.SetLinkFactory([&](CKTV_Data& data) -> std::unique_ptr<ShellLink> {
      return std::make_unique<CViewLink>(data, backend, probe, lumora::link::LinkTimes{},
                                         session.dir.filePath("usb-locks").toStdString());
    });
    ASSERT_TRUE(app.InitInstance());
    ASSERT_TRUE(QTest::qWaitFor([] { return g_bOnline.load() && !g_bShowTransfer; }, 30000));
    const auto idle = [&] { return device.LastIsStatusRequest(); };
    ASSERT_TRUE(QTest::qWaitFor(idle, 30000));
    auto* page = dynamic_cast<COutputDlg*>(&app.View()->OutputDlg());
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return page->Strip(0)->LevelEdit()->GetValue() == 500; }, 30000));
    // CH1 and CH2 linked, as the L/R link leaves them.
    {
      lumora::model::SendLock lock(g_csSend);
      g_nLinkGroup[1] = g_nLinkGroup[0];
    }
    device.ClearLog();

    // The user types -5.0 dB into CH1's level and presses Enter.
    CNumEdit* edit = page->Strip(0)->LevelEdit();
    QWidget* window = page->Widget()->window();
    QApplication::setActiveWindow(window);
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    // The view takes input again once the transfer window has gone.
    ASSERT_TRUE(QTest::qWaitFor([&] { return edit->isEnabled(); }, 30000));
    QTest::mouseClick(edit, Qt::LeftButton);
    edit->setFocus(Qt::MouseFocusReason);
    ASSERT_TRUE(edit->hasFocus());
    edit->selectAll();
    QTest::keyClicks(edit, "-5.0");
    QTest::keyClick(edit, Qt::Key_Return);

    // Both level items have gone once the worker is back to its idle request after them.
    const auto levelWrites = [&] {
      std::vector<lumora::sim::SimFrame> v;
      for (const auto& e : device.Log())
        if (e.frame.byKind == lumora::sim::kKindWrite && e.frame.byType == 4) v.push_back(e.frame);
      return v;
    };
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return levelWrites().size() >= 2 && device.LastIsStatusRequest(); }, 30000));
    const auto writes = levelWrites();
    ASSERT_EQ(writes.size(), 2u);
    for (int n = 0; n < 2; ++n) {
      SCOPED_TRACE(n);
      const auto& f = writes[static_cast<std::size_t>(n)];
      EXPECT_EQ(f.byCode, n) << "outputs in order";
      EXPECT_EQ(f.byItem, OutBlock::kLevelItem);
      // The level item goes without the link flag even from a linked output.
      EXPECT_EQ(f.byLink, 0);
      // Payload: on, polarity, level (LE), delay (LE), ...: CH1 550, CH2 500.
      ASSERT_GE(f.payload.size(), 4u);
      EXPECT_EQ(f.payload[0], 1);
      const int nLevel = f.payload[2] | (f.payload[3] << 8);
      EXPECT_EQ(nLevel, n == 0 ? 550 : 500);
    }
    EXPECT_EQ(app.Data()->GetOutput(1)->GetLevel(), 500);
    EXPECT_EQ(page->Strip(1)->LevelEdit()->GetValue(), 500);
    app.MainFrame()->close();
    EXPECT_EQ(app.ExitInstance(), 0);
  }
}

}  // namespace
