// The processor pulled out and plugged in again while the program runs: the link ends with one
// message (the worker's failed read or the watcher's removal, whichever sees it first) and comes
// back online by itself.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <QTest>

#include "app/LumoraApp.h"
#include "app/MainFrame.h"
#include "link/LinkGlobals.h"
#include "link/NetProbe.h"
#include "model/DeviceImage.h"
#include "model/Globals.h"
#include "model/KTVData.h"
#include "tests/view/ViewTestSupport.h"
#include "tools/sim/SimDevice.h"
#include "tools/sim/SimHidBackend.h"
#include "view/LumoraView.h"
#include "view/MessageBox.h"
#include "view/ViewLink.h"

namespace {

using namespace std::chrono_literals;

class NoNetwork : public lumora::link::NetProbe {
 public:
  std::vector<lumora::link::NetAdapter> Adapters() override { return {}; }
  bool Ping(const std::string&, std::chrono::milliseconds) override { return false; }
};

TEST(DeviceWatch, PulledOutEndsTheLinkAndPluggedInComesBackOnline) {
  QTemporaryDir dir;
  const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
  qputenv("XDG_CONFIG_HOME", dir.path().toUtf8());
  lumora::sim::SimDevice device;
  lumora::sim::SimHidBackend backend(device);
  NoNetwork probe;
  lumora::test::ScriptedModal modal;
  QStringList texts;
  const auto record = [&](QDialog& dlg) {
    texts << static_cast<CMessageBox&>(dlg).m_strText;
    dlg.reject();
  };
  lumora::link::LinkTimes times;
  times.deviceWatch = 20ms;
  {
    CLumoraApp app;
    CViewLink* pLink = nullptr;
    app.SetLinkFactory([&](CKTV_Data& data) -> std::unique_ptr<ShellLink> {
      auto p = std::make_unique<CViewLink>(data, backend, probe, times,
                                           dir.filePath("usb-locks").toStdString());
      pLink = p.get();
      return p;
    });
    ASSERT_TRUE(app.InitInstance());
    ASSERT_TRUE(QTest::qWaitFor([] { return g_bOnline.load() && !g_bShowTransfer; }, 5000));
    ASSERT_TRUE(pLink->IsLinked());

    // Pulled out: the link ends and the user is told once.
    modal.Then(record);
    backend.Unplug();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !pLink->IsLinked(); }, 3000));
    EXPECT_EQ(g_nLinkType, 0);
    EXPECT_FALSE(g_bOnline);
    QTest::qWait(100);
    EXPECT_EQ(texts.size(), 1) << texts.join('|').toStdString();

    // Plugged in again: found and read without the user asking.
    backend.Plug();
    EXPECT_TRUE(QTest::qWaitFor([&] { return pLink->IsLinked() && g_bOnline.load(); }, 5000));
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

    // After the exit's stop a device that comes and goes starts nothing.
    app.MainFrame()->close();
    EXPECT_EQ(app.ExitInstance(), 0);
  }
  qputenv("XDG_CONFIG_HOME", oldConfig);
}

}  // namespace
