// The whole program started headless against the simulated processor (fake USB backend, and its
// TCP port on 127.0.0.1 in the settings): handshake, read-all, online, one edit as one item frame.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>

#include "app/LumoraApp.h"
#include "app/MainFrame.h"
#include "controls/BitButton.h"
#include "link/LinkGlobals.h"
#include "link/NetProbe.h"
#include "model/DeviceImage.h"
#include "model/Globals.h"
#include "model/KTVData.h"
#include "model/OutData.h"
#include "panels/input/InPutDlg.h"
#include "panels/output/OutputDlg.h"
#include "platform/qt/IniSettings.h"
#include "tests/app/FactoryDevice.h"
#include "tests/support/SentWait.h"
#include "tests/view/ViewTestSupport.h"
#include "tools/sim/SimDevice.h"
#include "tools/sim/SimFrame.h"
#include "tools/sim/SimHidBackend.h"
#include "tools/sim/SimTcpServer.h"
#include "view/LumoraView.h"
#include "view/ViewLink.h"

namespace {

using namespace std::chrono_literals;

// Only loopback answers.
class LoopbackProbe : public lumora::link::NetProbe {
 public:
  std::vector<lumora::link::NetAdapter> Adapters() override { return {{"127.0.0.1", "255.0.0.0"}}; }
  bool Ping(const std::string& strIp, std::chrono::milliseconds) override {
    return strIp == "127.0.0.1";
  }
};

TEST(OnlineStart, ConnectsReadsEverythingAndSendsOneEditAsOneItem) {
  QTemporaryDir dir;
  const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
  qputenv("XDG_CONFIG_HOME", dir.path().toUtf8());
  lumora::test::FactoryDevice device;
  lumora::sim::SimTcpServer server(device);
  ASSERT_TRUE(server.Start(0));
  {
    lumora::platform::IniSettings ini(dir.filePath("Vantrel/VantrelV2.ini"));
    ini.Write("Network", "Address", "127.0.0.1");
    ini.Write("Network", "Port", QString::number(server.Port()));
  }
  // The device's current preset is named, so the label must show it after the read.
  auto image = device.Current();
  const char name[] = "Road trip";
  std::fill_n(image.begin(), 16, 0);
  std::copy(name, name + sizeof(name) - 1, image.begin());
  device.SetCurrent(image);

  lumora::sim::SimHidBackend backend(device);
  LoopbackProbe probe;
  QElapsedTimer clock;
  clock.start();
  {
    CLumoraApp app;
    app.SetLinkFactory([&](CKTV_Data& data,
                           lumora::ModelEvents& events) -> std::unique_ptr<ShellLink> {
      return std::make_unique<CViewLink>(data, events, backend, probe, lumora::link::LinkTimes{},
                                         dir.filePath("usb-locks").toStdString());
    });
    ASSERT_TRUE(app.InitInstance());
    ASSERT_TRUE(QTest::qWaitFor([] { return g_bOnline.load() && !g_bShowTransfer; }, 30000));
    const qint64 msOnline = clock.elapsed();
    RecordProperty("start_to_online_ms", int(msOnline));
    std::printf("start to online: %lld ms\n", static_cast<long long>(msOnline));

    lumora::platform::IniSettings ini(dir.filePath("Vantrel/VantrelV2.ini"));
    for (const char* group : {"PC_File", "DspMcu", "Line_Set", "Network"})
      EXPECT_TRUE(ini.HasGroup(group)) << group;
    CLumoraView& view = *app.View();
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return view.m_btnPresetName->text() == "Road trip"; }, 30000));
    auto* output = dynamic_cast<COutputDlg*>(&view.OutputDlg());
    ASSERT_NE(output, nullptr) << "the program's own output page";
    lumora::test::SaveShot(view.grab().toImage(), g_bChineseUi ? "main_window_online_sim_cn"
                                                               : "main_window_online_sim_en");

    // One edit: exactly one write frame of that output's item reaches the device (the walk
    // also renames the preset "Custom", which goes out as system item 0). Once all the read-all
    // brought is sent, every frame after the clear is the edit's own; the label shows the new
    // name once the view has taken the walk's notice, and what that sends is waited for after.
    ASSERT_TRUE(lumora::test::WaitUntilSent(device));
    // Two distinct things to show, each once: the program's own defaults when the page is made
    // (the window shows them while the connect runs, and stays so when no device answers), and
    // the device's image once its read is whole. The system block and the status replies on the
    // way show in the view's and the pages' own keys: the output page is not reloaded for them.
    EXPECT_EQ(output->ReloadCount(), 2) << "reloads of the output page from start to online";
    // The input page: made on the input type the program starts with; the device's system
    // block, whose input type it shows (announced once, when its last item has come, not once
    // per item); the image.
    auto* input = dynamic_cast<CInPutDlg*>(&view.InputDlg());
    ASSERT_NE(input, nullptr) << "the program's own input page";
    EXPECT_EQ(input->RefreshCount(), 3) << "reloads of the input page from start to online";
    device.ClearLog();
    CKTV_OutData* pOut = app.Data()->GetOutput(2);
    pOut->SetOn(pOut->GetOn() ? 0 : 1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return view.m_btnPresetName->text() == "Custom"; }, 30000));
    ASSERT_TRUE(lumora::test::WaitUntilSent(device));
    int nNameWrites = 0;
    int nItemWrites = 0;
    for (const auto& e : device.Log()) {
      if (e.frame.byKind != lumora::sim::kKindWrite) continue;
      if (e.frame.byType == 9) {
        EXPECT_EQ(e.frame.byCode, 0) << "only the preset name besides the edit";
        ++nNameWrites;
        continue;
      }
      ++nItemWrites;
      EXPECT_EQ(e.frame.byType, 4);
      EXPECT_EQ(e.frame.byCode, 2);
    }
    EXPECT_EQ(nItemWrites, 1);
    EXPECT_GE(nNameWrites, 1);
    app.MainFrame()->close();
    EXPECT_EQ(app.ExitInstance(), 0);
  }
  server.Stop();
  qputenv("XDG_CONFIG_HOME", oldConfig);
}

}  // namespace
