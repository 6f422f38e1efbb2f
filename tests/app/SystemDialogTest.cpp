// The view's system command opens the limiter and compressor dialog; a limiter level typed there
// reaches the simulated processor as the output's limiter item, exactly as the walk packs it.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <QTest>

#include "app/LumoraApp.h"
#include "app/MainFrame.h"
#include "controls/NumEdit.h"
#include "link/NetProbe.h"
#include "model/Globals.h"
#include "model/KTVData.h"
#include "model/OutData.h"
#include "model/PresetLock.h"
#include "panels/input/CurSYSDlg.h"
#include "tests/app/FactoryDevice.h"
#include "tests/link/LinkTestUtil.h"
#include "tests/support/SentWait.h"
#include "tests/view/ViewTestSupport.h"
#include "tools/sim/SimDevice.h"
#include "tools/sim/SimFrame.h"
#include "tools/sim/SimHidBackend.h"
#include "view/LumoraView.h"
#include "view/ViewLink.h"

namespace {

using lumora::link::test::NoNetwork;

constexpr int kSystemCommand = 8803;

// Types into a field of the dialog and moves the focus on, as a user does.
void TypeInto(QDialog& dlg, int nEditId, int nAwayId, const QString& text) {
  auto* d = static_cast<CCurSYSDlg*>(&dlg);
  dlg.activateWindow();
  QApplication::setActiveWindow(&dlg);
  auto* e = static_cast<CNumEdit*>(d->Control(nEditId));
  e->setFocus(Qt::TabFocusReason);
  e->selectAll();
  QTest::keyClicks(e, text);
  d->Control(nAwayId)->setFocus(Qt::TabFocusReason);
  QApplication::processEvents();
}

TEST(SystemDialog, ALimiterEditLeavesAsTheOutputsLimiterItem) {
  QTemporaryDir dir;
  const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
  qputenv("XDG_CONFIG_HOME", dir.path().toUtf8());
  lumora::test::FactoryDevice device;
  // An open preset: output 1's lock marker is a space, so nothing is scrambled on the wire.
  auto image = device.Current();
  image[lumora::model::kLockMarkerOffset] = lumora::model::kUnlockedMarker;
  device.SetCurrent(image);
  lumora::sim::SimHidBackend backend(device);
  NoNetwork probe;
  lumora::test::ScriptedModal modal;
  {
    CLumoraApp app;
    app.SetLinkFactory([&](CKTV_Data& data,
                           lumora::ModelEvents& events) -> std::unique_ptr<ShellLink> {
      return std::make_unique<CViewLink>(data, events, backend, probe, lumora::link::LinkTimes{},
                                         dir.filePath("usb-locks").toStdString());
    });
    ASSERT_TRUE(app.InitInstance());
    ASSERT_TRUE(QTest::qWaitFor([] { return g_bOnline.load() && !g_bShowTransfer; },
                                lumora::test::kSentWait));
    ASSERT_TRUE(lumora::test::WaitUntilSent(device));
    CKTV_OutData& out = *app.Data()->GetOutput(3);
    ASSERT_FALSE(g_bDataLocked);
    const int attack = out.GetLimiterAttack(), release = out.GetLimiterRelease();

    modal.Then([](QDialog& dlg) {
      TypeInto(dlg, 5623, 5620, "0.0");  // output 4's limiter: 0 dBu, code 300
      dlg.reject();
    });
    device.ClearLog();
    app.View()->OnCommand(kSystemCommand);
    ASSERT_EQ(modal.m_seen, QStringList{"CCurSYSDlg"});
    EXPECT_EQ(out.GetLimiterLevel(), 300);

    // The item: output block, channel 3, item 35, the limiter record in its byte layout.
    const std::vector<std::uint8_t> expected = {0x2C,
                                                0x01,
                                                static_cast<std::uint8_t>(attack),
                                                static_cast<std::uint8_t>(attack >> 8),
                                                static_cast<std::uint8_t>(release),
                                                static_cast<std::uint8_t>(release >> 8),
                                                0,
                                                0};
    auto limiterWrites = [&] {
      std::vector<lumora::sim::SimFrame> found;
      for (const auto& e : device.Log())
        if (e.frame.byKind == lumora::sim::kKindWrite && e.frame.byType == 4 &&
            e.frame.byItem == 35)
          found.push_back(e.frame);
      return found;
    };
    ASSERT_TRUE(lumora::test::WaitUntilSent(device));
    const auto writes = limiterWrites();
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_EQ(writes[0].byCode, 3);
    EXPECT_EQ(writes[0].byPreset, 0);
    EXPECT_EQ(writes[0].payload, expected);
    app.MainFrame()->close();
    EXPECT_EQ(app.ExitInstance(), 0);
  }
  qputenv("XDG_CONFIG_HOME", oldConfig);
}

}  // namespace
