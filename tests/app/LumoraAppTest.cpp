// Start-up and exit of the whole program: first-run settings, the exit button, another close,
// and SIGTERM to the real program, each stopping the link once and ending with code 0.
#include <gtest/gtest.h>

#include <QIcon>
#include <QImage>

#include <QFile>
#include <QProcess>
#include <QTest>

#include "app/LumoraApp.h"
#include "app/MainFrame.h"
#include "controls/BitButton.h"
#include "controls/Skin.h"
#include "model/Globals.h"
#include "platform/qt/IniSettings.h"
#include "tests/support/TestSupport.h"
#include "tests/view/ViewTestSupport.h"
#include "view/LumoraView.h"
#include "view/SaveData_Dlg.h"

using lumora::test::RecordingLink;
using lumora::test::ScriptedModal;

namespace {

const QStringList kStop{"StopTransferThread", "ReleaseUsbDevicePath", "StopPing"};

// A private config folder whose settings point the device address at loopback.
class AppTest : public ::testing::Test {
 protected:
  // Saves the caller's config folder before redirecting it, so TearDown can restore it. The
  // settings file is written before any program starts, so the first start reads this loopback
  // address and port 1 instead of creating its own defaults.
  void SetUp() override {
    m_oldConfig = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", m_dir.path().toUtf8());
    m_iniPath = m_dir.filePath("Vantrel/VantrelV2.ini");
    lumora::platform::IniSettings ini(m_iniPath);
    ini.Write("Network", "Address", "127.0.0.1");
    ini.Write("Network", "Port", "1");
  }
  void TearDown() override { qputenv("XDG_CONFIG_HOME", m_oldConfig); }

  // The link factory captures a copy of the shared log, so each link records into the list the
  // test reads, and the list outlives both the link and the app. InitInstance uses EXPECT rather
  // than ASSERT because this helper returns a value; processEvents runs the start-up work queued
  // behind the first show before any test checks.
  std::unique_ptr<CLumoraApp> StartApp() {
    auto app = std::make_unique<CLumoraApp>();
    auto log = m_log;
    app->SetLinkFactory([log](CKTV_Data&, lumora::ModelEvents&) -> std::unique_ptr<ShellLink> {
      return std::make_unique<ForwardingLink>(log);
    });
    EXPECT_TRUE(app->InitInstance());
    QCoreApplication::processEvents();
    return app;
  }

  // Records into a log shared with the test, which outlives the view.
  struct ForwardingLink : RecordingLink {
    explicit ForwardingLink(std::shared_ptr<QStringList> log) : m_log(std::move(log)) {}
    void StartupConnect() override { *m_log << "StartupConnect"; }
    void StopTransferThread(bool) override { *m_log << "StopTransferThread"; }
    void ReleaseUsbDevicePath() override { *m_log << "ReleaseUsbDevicePath"; }
    void StopPing(bool) override { *m_log << "StopPing"; }
    std::shared_ptr<QStringList> m_log;
  };

  QTemporaryDir m_dir;
  QByteArray m_oldConfig;
  QString m_iniPath;
  std::shared_ptr<QStringList> m_log = std::make_shared<QStringList>();
};

// Start-up alone must record exactly one StartupConnect and no stop call. It must also leave every
// settings group present, with the address and port that SetUp wrote copied into the globals.
TEST_F(AppTest, StartWritesTheFirstRunSettingsAndAsksForTheConnection) {
  auto app = StartApp();
  EXPECT_TRUE(app->MainFrame()->isVisible());
  EXPECT_EQ(app->MainFrame()->size(), QSize(1284, 724));
  EXPECT_EQ(app->MainFrame()->windowTitle(), "VantrelV2");
  // The window carries the program's own mark, not the platform's blank one.
  const QIcon icon = app->MainFrame()->windowIcon();
  ASSERT_FALSE(icon.isNull());
  const QImage mark = icon.pixmap(32, 32).toImage();
  EXPECT_EQ(mark.size(), QSize(32, 32));
  // Compares the icon pixel for pixel with the skin image at that index. Matching only the size
  // would still pass with a blank platform icon.
  EXPECT_EQ(mark, CSkin::Pixmap(273).toImage());
  lumora::test::SaveShot(mark, "window-icon");
  lumora::platform::IniSettings ini(m_iniPath);
  for (const char* group : {"PC_File", "DspMcu", "Line_Set", "Network"})
    EXPECT_TRUE(ini.HasGroup(group)) << group;
  EXPECT_EQ(ini.Read("Network", "Address").value_or(""), "127.0.0.1");
  EXPECT_EQ(g_strDeviceIp, "127.0.0.1");
  EXPECT_EQ(g_nDevicePort, 1);
  EXPECT_EQ(*m_log, QStringList{"StartupConnect"});
  app->MainFrame()->close();
  EXPECT_EQ(app->ExitInstance(), 0);
}

TEST_F(AppTest, ExitButtonWithNoStopsOnceAndClosesTheWindow) {
  auto app = StartApp();
  ScriptedModal modal;
  // The answer is queued before the click because the save prompt runs modally inside the click;
  // here it answers No.
  modal.Then([](QDialog& dlg) { static_cast<CSaveData_Dlg&>(dlg).NoButton()->click(); });
  // Clears StartupConnect from start-up, so the log holds only what closing produces.
  m_log->clear();
  app->View()->m_btnExit->click();
  // The window may hide only after more events have run, so the test waits instead of checking at
  // once.
  EXPECT_TRUE(
      QTest::qWaitFor([&] { return !app->MainFrame()->isVisible(); }, lumora::test::kEventWait));
  EXPECT_EQ(*m_log, kStop);
  EXPECT_EQ(app->ExitInstance(), 0);
  // Destroying the app after ExitInstance must add nothing to the log, which proves that teardown
  // does not stop the link a second time.
  app.reset();
  EXPECT_EQ(*m_log, kStop);
}

TEST_F(AppTest, ClosingTheWindowAnotherWayStopsOnce) {
  auto app = StartApp();
  m_log->clear();
  app->MainFrame()->close();
  EXPECT_EQ(*m_log, kStop);
  EXPECT_EQ(app->ExitInstance(), 0);
  app.reset();
  EXPECT_EQ(*m_log, kStop);
}

// Runs the built program as a separate process on the offscreen platform, with the test's settings
// folder. A process killed by the signal would report CrashExit, so NormalExit with code 0 shows
// that the program caught SIGTERM and shut down on its own.
TEST_F(AppTest, SigtermEndsTheProgramCleanly) {
  QProcess program;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("QT_QPA_PLATFORM", "offscreen");
  env.insert("XDG_CONFIG_HOME", m_dir.path());
  program.setProcessEnvironment(env);
  program.start(LUMORA_EXE, {});
  ASSERT_TRUE(program.waitForStarted(lumora::test::kEventWait));
  // The first update writes the language: the window is up.
  lumora::platform::IniSettings ini(m_iniPath);
  ASSERT_TRUE(QTest::qWaitFor([&] { return ini.HasGroup("DspMcu"); }, lumora::test::kEventWait));
  program.terminate();  // SIGTERM
  ASSERT_TRUE(program.waitForFinished(lumora::test::kEventWait));
  EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(program.exitCode(), 0);
}

}  // namespace

namespace {

TEST(MainFrame, FixedSizeNoCaptionAndTopLeftAfterADisplayChange) {
  CMainFrame frame;
  EXPECT_TRUE(frame.windowFlags() & Qt::FramelessWindowHint);
  // Equal minimum and maximum sizes fix the frame, so the later maximize leaves it at 1284 by 724.
  EXPECT_EQ(frame.minimumSize(), QSize(1284, 724));
  EXPECT_EQ(frame.maximumSize(), QSize(1284, 724));
  frame.move(300, 200);
  frame.show();
  frame.OnDisplayChange();
  EXPECT_EQ(frame.geometry(), QRect(0, 0, 1284, 724));
  EXPECT_TRUE(frame.isVisible());
  // Restoring keeps the product title.
  frame.setWindowTitle("other");
  frame.setWindowState(Qt::WindowMaximized);
  frame.setWindowState(Qt::WindowNoState);
  EXPECT_EQ(frame.windowTitle(), "VantrelV2");
  EXPECT_EQ(frame.size(), QSize(1284, 724));
}

}  // namespace
