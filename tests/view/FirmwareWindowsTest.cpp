// The firmware update window, its poll thread, the about box and the transmission progress window,
// offscreen, driven through a fake host and a message box seam that answers for the user.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QTest>
#include <atomic>
#include <cstring>
#include <mutex>
#include <thread>

#include "controls/FileDialogSeam.h"
#include "controls/Skin.h"
#include "controls/dialogs/MessageBox.h"
#include "link/LinkGlobals.h"
#include "model/DeviceImage.h"
#include "model/Globals.h"
#include "model/InitData.h"
#include "model/KTVData.h"
#include "tests/support/TestSupport.h"
#include "tests/view/ViewTestSupport.h"
#include "view/DisplayDlg.h"
#include "view/FirmwareFileChooser.h"
#include "view/LumoraView.h"
#include "view/PresetCommands.h"
#include "view/UpDataThread.h"
#include "view/UpgradeDlg.h"
#include "view/UpgradeHost.h"
#include "view/VersionDlg.h"
#include "view/ViewGlobals.h"

namespace {

using namespace lumora::view;

// Grabs the widget as it would paint offscreen and writes it as a PNG named after the case into
// the test artefact folder, so each saved state can be looked at after the run.
void Save(QWidget& w, const char* name) {
  w.grab().save(QString::fromStdString(lumora::test::ArtefactDir() + "/" + name + ".png"));
}

// Stands in for the update host: counts every call, records which link was entered, and sets
// g_bIapMode to whatever bEnterOk says, so the dialog sees update mode begin or fail as it would.
class FakeHost : public UpgradeHost {
 public:
  // Browse takes whatever strChosen holds by writing it to g_strDeviceName; the dialog's path
  // field is then expected to show that value.
  bool ChooseFirmwareFile() override {
    g_strDeviceName = strChosen;
    return true;
  }
  // Fails only when bLoadOk is false; clearing the name as well, when bForgetOnFail is set, lets a
  // test tell a forgotten path from a kept one.
  bool LoadFirmwareFile() override {
    ++nLoads;
    // An unreadable file is forgotten by the load, as the image reader does.
    if (!bLoadOk && bForgetOnFail) g_strDeviceName.clear();
    return bLoadOk;
  }
  void StopLink() override { ++nStops; }
  void ResumeLink() override { ++nResumes; }
  std::vector<std::string> EnumerateUsbDevices() override { return usb; }
  bool IsNetworkReachable() override { return bNetwork; }
  std::string DeviceIp() override { return "127.0.0.1"; }
  // Records the USB path given and makes update mode follow the outcome; a second OnUpdate while
  // g_bIapMode is true is expected to enter nothing more.
  bool EnterUsbUpdate(const std::string& strPath) override {
    entered.push_back(strPath);
    g_bIapMode = bEnterOk;
    return bEnterOk;
  }
  bool EnterNetworkUpdate() override {
    entered.push_back("network");
    g_bIapMode = bEnterOk;
    return bEnterOk;
  }
  // Counts the abort and leaves update mode, which is what the Yes answer to the quit question is
  // checked against.
  void AbortFirmwareUpdate() override {
    ++nAborts;
    g_bIapMode = false;
  }
  // The bar's upper bound; after OnUpdate the progress range and a bar set to Upper() both read
  // 5963.
  int FirmwareBarRange() override { return 5963; }
  // Called from the poll thread while the test thread reads Attempts, hence the mutex; it never
  // succeeds, so a poll runs until it gives up, e.g. twenty retries and one final attempt.
  bool ReconnectForUpdate(bool bRetry) override {
    std::lock_guard lock(mutex);
    attempts.push_back(bRetry);
    return false;
  }
  // Returns a copy taken under the lock, so the test can compare it while the poll thread may
  // still be running.
  std::vector<bool> Attempts() {
    std::lock_guard lock(mutex);
    return attempts;
  }

  std::string strChosen = "/tmp/image.bin";
  bool bLoadOk = true, bEnterOk = true, bNetwork = false, bForgetOnFail = false;
  std::vector<std::string> usb{"sim:1"};
  std::vector<std::string> entered;
  int nLoads = 0, nStops = 0, nAborts = 0, nResumes = 0;
  std::mutex mutex;
  std::vector<bool> attempts;
};

// Answers every message box for the user and keeps what it showed.
class FakeMessages {
 public:
  // Queues an answer for the first box; Answer queues the next one each time it runs, so every box
  // in a test is answered, not just the first.
  FakeMessages() {
    modal.Then([this](QDialog& d) { Answer(d); });
  }
  struct Shown {
    QString text;
    unsigned nType;
    int nMs;
  };
  std::vector<Shown> shown;
  // No by default, so a quit question keeps the window open unless a test switches to Yes.
  int nAnswer = CMessageBox::kIdNo;

 private:
  // Yes and OK click the box's OK button and every other answer clicks Cancel; the box's text,
  // type and caption code are kept first, so they can be checked after it closes.
  void Answer(QDialog& d) {
    auto& box = static_cast<CMessageBox&>(d);
    shown.push_back({box.m_strText, box.m_nType, box.m_nMs});
    (nAnswer == CMessageBox::kIdYes || nAnswer == CMessageBox::kIdOk ? box.OkButton()
                                                                     : box.CancelButton())
        ->click();
    modal.Then([this](QDialog& next) { Answer(next); });
  }
  lumora::test::ScriptedModal modal;
};

// Both fakes are built fresh for each test, so counts, answers and the scripted modal never carry
// over between tests.
struct Windows : ::testing::Test {
  FakeHost host;
  FakeMessages messages;
};

TEST_F(Windows, AnUpdateRunsToTheEndAndQuitAsksWhileItRuns) {
  CUpgradeDlg dlg(host);
  dlg.show();
  EXPECT_EQ(dlg.size(), QSize(397, 160));
  EXPECT_EQ(g_pUpgradeProgress.load(), &dlg);
  dlg.OnBrowse();
  EXPECT_EQ(dlg.m_editPath.text(), "/tmp/image.bin");

  dlg.OnUpdate();  // one device, no network: straight to USB
  EXPECT_EQ(host.entered, std::vector<std::string>{"sim:1"});
  EXPECT_EQ(host.nLoads, 1);
  // After the USB path the link type reads 1; the network path below gives 2.
  EXPECT_EQ(g_nLinkType.load(), 1);
  EXPECT_EQ(dlg.m_progress.GetRangeUpper(), 5963);

  // The worker moves the bar and the status line from its own thread.
  std::thread worker([] {
    UpgradeProgress* p = g_pUpgradeProgress.load();
    for (int i = 0; i < 3000; ++i) p->SetPos(p->Pos() + 1);
    p->SetText(g_strFwProgrammingEn);
  });
  worker.join();
  // Events are processed before the status text is read, so anything the window defers to its
  // event loop after the worker's calls has run.
  QApplication::processEvents();
  EXPECT_EQ(dlg.m_status.GetWindowText(), "Programming Do not interrupt");
  Save(dlg, "firmware_update_running");

  dlg.SetPos(dlg.Upper());
  dlg.SetText(g_strFwDoneEn);
  QApplication::processEvents();
  EXPECT_EQ(dlg.Pos(), 5963);
  Save(dlg, "firmware_update_done");

  // Update again while update mode lasts does nothing.
  dlg.OnUpdate();
  EXPECT_EQ(host.entered.size(), 1u);

  // Quit during the update asks; No stays, and so do Escape and Enter.
  dlg.OnCancelButton();
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_EQ(messages.shown[0].text,
            "Update is not completed, will be forced to exit the damaged equipment, whether to "
            "exit?");
  EXPECT_EQ(messages.shown[0].nType, CMessageBox::kYesNo);
  EXPECT_EQ(messages.shown[0].nMs, CMessageBox::kCaptionWarningCn);
  EXPECT_TRUE(dlg.isVisible());
  // The key is cast back to Qt::Key because the braced list holds plain ints.
  for (int key : {Qt::Key_Escape, Qt::Key_Return}) {
    QTest::keyClick(&dlg, static_cast<Qt::Key>(key));
    EXPECT_TRUE(dlg.isVisible());
  }
  // The close box is the Quit button: the same question.
  dlg.close();
  QApplication::processEvents();
  EXPECT_EQ(messages.shown.size(), 2u);
  EXPECT_TRUE(dlg.isVisible());

  // With Yes the update is aborted once, the window hides and the progress pointer is cleared, so
  // no later worker can reach the closed dialog.
  messages.nAnswer = CMessageBox::kIdYes;
  dlg.OnCancelButton();
  EXPECT_EQ(host.nAborts, 1);
  EXPECT_FALSE(dlg.isVisible());
  EXPECT_FALSE(g_bUpgradeClosing);
  EXPECT_EQ(g_pUpgradeProgress.load(), nullptr);
}

TEST_F(Windows, TheWindowSpeaksTheInterfaceLanguage) {
  struct Case {
    bool bChinese;
    const char *title, *group, *update, *browse, *quit;
  } cases[] = {
      {false, "Device Firmware Update", "Update File", "Update", "Browse file", "Quit"},
      {true, "设备固件更新", "Hex文件", "更新", "浏览文件", "退出"},
  };
  for (const Case& c : cases) {
    // The flag is set before each dialog is built, and the texts are checked right after
    // construction.
    g_bChineseUi = c.bChinese;
    CUpgradeDlg dlg(host);
    EXPECT_EQ(dlg.windowTitle(), QString::fromUtf8(c.title));
    EXPECT_EQ(dlg.m_groupFile.GetText(), QString::fromUtf8(c.group));
    EXPECT_EQ(dlg.m_btnUpdate.text(), QString::fromUtf8(c.update));
    EXPECT_EQ(dlg.m_btnBrowse.text(), QString::fromUtf8(c.browse));
    EXPECT_EQ(dlg.m_btnQuit.text(), QString::fromUtf8(c.quit));
    if (c.bChinese) {
      dlg.show();
      Save(dlg, "firmware_update_chinese");
    }
  }
}

TEST_F(Windows, AFileThatDoesNotLoadGivesTheLinkBack) {
  host.bLoadOk = false;
  CUpgradeDlg dlg(host);
  dlg.show();
  dlg.OnUpdate();  // one device, no network: straight to USB, whose file is refused
  EXPECT_EQ(host.nLoads, 1);
  // Only a refused file resumes the link: one resume here, and still one after the load that
  // succeeds below.
  EXPECT_EQ(host.nResumes, 1);
  EXPECT_TRUE(host.entered.empty());
  EXPECT_FALSE(g_bUpgrading);
  // A file that loads never gives the link back: the update takes it.
  host.bLoadOk = true;
  dlg.OnUpdate();
  EXPECT_EQ(host.nResumes, 1);
  EXPECT_EQ(host.entered, std::vector<std::string>{"sim:1"});
}

TEST_F(Windows, ARefusedFileLeavesThePathTheNextUpdateUses) {
  struct Case {
    const char* name;
    bool bForget;          // the load forgot the path (the file could not be read)
    const char* pszShown;  // the path field afterwards
  } cases[] = {
      {"unreadable: forgotten", true, ""},
      {"read but no image in it: kept", false, "/tmp/typed.bin"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    host.bLoadOk = false;
    host.bForgetOnFail = c.bForget;
    g_strDeviceName = "/tmp/image.bin";
    CUpgradeDlg dlg(host);
    dlg.show();
    dlg.m_editPath.setText("/tmp/typed.bin");
    dlg.OnUpdate();
    // After a refused load the path field always matches g_strDeviceName: empty when the load
    // forgot it, the typed path when it was kept.
    EXPECT_EQ(dlg.m_editPath.text().toStdString(), g_strDeviceName);
    EXPECT_EQ(dlg.m_editPath.text(), QString::fromUtf8(c.pszShown));
    EXPECT_TRUE(host.entered.empty());
  }
}

TEST_F(Windows, UpdateChoosesTheLinkByWhatIsThere) {
  {
    // No device and no network: the two-second notice and nothing else.
    host.usb.clear();
    CUpgradeDlg dlg(host);
    dlg.OnUpdate();
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, "No connection can be opened");
    EXPECT_EQ(messages.shown[0].nMs, CMessageBox::kTimedPrompt);
    EXPECT_EQ(host.nLoads, 0);
    EXPECT_TRUE(host.entered.empty());
  }
  {
    // One device and the network: a menu with "USB" and the device's address.
    host.usb = {"sim:1"};
    host.bNetwork = true;
    CUpgradeDlg dlg(host);
    dlg.show();
    dlg.OnUpdate();
    ASSERT_NE(dlg.LinkMenu(), nullptr);
    QStringList items;
    for (QAction* a : dlg.LinkMenu()->actions()) items << a->text();
    EXPECT_EQ(items, (QStringList{"USB", "127.0.0.1"}));
    Save(*dlg.LinkMenu(), "firmware_update_link_menu");
    // The last item is the device's address, so triggering it enters the network path.
    dlg.LinkMenu()->actions().back()->trigger();
    EXPECT_EQ(host.entered, std::vector<std::string>{"network"});
    EXPECT_EQ(g_nLinkType.load(), 2);
    // Leaves update mode so that the next dialog's OnUpdate is not taken as a repeat during an
    // update.
    g_bIapMode = false;
  }
  {
    // Several devices: numbered items, each starting its own path.
    host.usb = {"sim:1", "sim:2"};
    host.bNetwork = false;
    host.entered.clear();
    CUpgradeDlg dlg(host);
    dlg.OnUpdate();
    ASSERT_NE(dlg.LinkMenu(), nullptr);
    QStringList items;
    for (QAction* a : dlg.LinkMenu()->actions()) items << a->text();
    EXPECT_EQ(items, (QStringList{"USB1", "USB2"}));
    // The second numbered item enters the second device, "sim:2".
    dlg.LinkMenu()->actions()[1]->trigger();
    EXPECT_EQ(host.entered, std::vector<std::string>{"sim:2"});
    g_bIapMode = false;
  }
}

TEST_F(Windows, ALinkThatCannotBeEnteredIsPolledTwentyTimesThenDecided) {
  // A 2 ms poll makes the twenty-one attempts quick; 500 ms is put back at the end so later tests
  // see that value.
  CUpgradeDlg::s_nPollMs = 2;
  host.bEnterOk = false;
  CUpgradeDlg dlg(host);
  dlg.OnUpdate();
  EXPECT_TRUE(g_bUpgrading);
  EXPECT_TRUE(dlg.PollThread().IsRunning());
  dlg.OnUpdate();  // a poll runs: nothing more
  EXPECT_EQ(host.entered.size(), 1u);
  EXPECT_TRUE(QTest::qWaitFor([] { return !g_bUpgrading; }, 30000));
  // Twenty attempts with the retry flag set, then one without it: twenty-one calls in all.
  std::vector<bool> expected(20, true);
  expected.push_back(false);
  EXPECT_EQ(host.Attempts(), expected);
  EXPECT_EQ(dlg.m_status.GetWindowText(), "The firmware update failed");
  // The poll stopped before it told the window: no tick can bring another attempt.
  EXPECT_FALSE(dlg.PollThread().IsRunning()) << "the result is decided once";
  CUpgradeDlg::s_nPollMs = 500;
}

TEST_F(Windows, TheAboutBoxShowsTheVersionsAsReceived) {
  std::memcpy(g_DevSys.version.data(), "DADO-DA1.00", 11);
  CCVersionDlg dlg;
  dlg.show();
  EXPECT_EQ(dlg.windowTitle(), "About");
  EXPECT_EQ(dlg.m_textDevice.GetWindowText(), "Device version DADO-DA1.00");
  EXPECT_EQ(dlg.m_textSoftware.GetWindowText(), QString("Software version ") + g_strPcVersion2);
  bool bPlaceholder = true;
  // The second argument reports whether the skin fell back to a placeholder for this bitmap.
  CSkin::Pixmap(CCVersionDlg::kPictureBitmap, &bPlaceholder);
  EXPECT_FALSE(bPlaceholder) << "the picture is the program's own";
  EXPECT_FALSE(dlg.m_picture.pixmap().isNull());
  Save(dlg, "about_box");
  g_bChineseUi = true;
  CCVersionDlg cn;
  EXPECT_EQ(cn.m_btnQuit.text(), QString::fromUtf8("退出"));
  EXPECT_TRUE(cn.m_textDevice.GetWindowText().startsWith(QString::fromUtf8("设备版本 ")));
}

// Answers the file dialog with strAnswer as the only selection, or as a cancel when it is empty,
// and keeps the request for checking.
class AnswerFiles : public lumora::controls::FileDialogSeam {
 public:
  std::optional<QStringList> AskFiles(const lumora::controls::FileDialogRequest& r) override {
    asked = r;
    if (strAnswer.isEmpty()) return std::nullopt;
    return QStringList{strAnswer};
  }
  std::optional<QString> AskFolder(const QString&, const QString&, QWidget*) override {
    return std::nullopt;
  }
  QString strAnswer;
  lumora::controls::FileDialogRequest asked;
};

TEST(FirmwareFileChooserTest, OnlyABinFileIsTakenAndItsFolderRemembered) {
  AnswerFiles files;
  lumora::controls::InstallFileDialogSeam(&files);
  struct Case {
    const char* name;
    QString strAnswer;
    bool bOk;
    std::string strPath;  // g_strDeviceName afterwards
    QString strDir;       // the remembered folder afterwards
  } cases[] = {
      {"cancel", "", false, "/old/a.bin", "/old"},
      {"another extension", "/fw/image.BIN", false, "/fw/image.BIN", "/old"},
      {"a bin file", "/fw/new/image.bin", true, "/fw/new/image.bin", "/fw/new"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    g_strDeviceName = "/old/a.bin";
    QString strDir = "/old";
    files.strAnswer = c.strAnswer;
    EXPECT_EQ(ChooseFirmwareFile(strDir), c.bOk);
    EXPECT_EQ(g_strDeviceName, c.strPath);
    EXPECT_EQ(strDir, c.strDir);
    EXPECT_EQ(files.asked.strFolder, "/old");
    EXPECT_EQ(files.asked.strFileName, "");
    EXPECT_EQ(files.asked.strDefaultExt, "bin");
  }
  // Removes the seam so that no later test asks this local object, which is gone once the test
  // ends.
  lumora::controls::InstallFileDialogSeam(nullptr);
}

// Makes OnTimer public so the test can tick the window by hand instead of waiting on its timer.
class TickedDisplay : public CDisplayDlg {
 public:
  using CDisplayDlg::CDisplayDlg;
  using CDisplayDlg::OnTimer;
};

TEST(DisplayDlgTest, NormalTransferBlinksAndHidesAtTheFirstTickAfterTheEnd) {
  QWidget owner;
  TickedDisplay dlg(&owner);
  g_bShowTransfer = true;
  dlg.ShowProgress(false);
  EXPECT_TRUE(dlg.isVisible());
  EXPECT_FALSE(owner.isEnabled());
  EXPECT_EQ(dlg.m_status.GetWindowText(), "Data transmission");
  // Two ticks change the status colour and then bring it back, so the blinking alternates between
  // two colours.
  const QColor first = dlg.m_status.m_crText;
  dlg.OnTimer();
  EXPECT_NE(dlg.m_status.m_crText, first);
  dlg.OnTimer();
  EXPECT_EQ(dlg.m_status.m_crText, first);
  Save(dlg, "transmission_progress");
  // Escape and the close box leave it open.
  QTest::keyClick(&dlg, Qt::Key_Escape);
  dlg.close();
  EXPECT_TRUE(dlg.isVisible());
  g_bShowTransfer = false;
  // One tick after the transfer flag clears hides the window, enables its owner again and stops
  // the timer.
  dlg.OnTimer();
  EXPECT_FALSE(dlg.isVisible());
  EXPECT_TRUE(owner.isEnabled());
  EXPECT_FALSE(dlg.IsTimerRunning());
}

TEST(DisplayDlgTest, FixedProgressCreepsToTheEndAndHidesAboutTwoSecondsLater) {
  QWidget owner;
  QWidget adv;
  g_pAdvDlg = &adv;
  TickedDisplay dlg(&owner);
  dlg.StartFixedProgress();
  g_bShowTransfer = true;
  // In fixed mode the advanced dialog is disabled in place of the owner, and the title and text
  // name the factory-defaults load.
  dlg.ShowProgress(true);
  EXPECT_FALSE(adv.isEnabled());
  EXPECT_TRUE(owner.isEnabled());
  EXPECT_EQ(dlg.m_status.GetWindowText(), "Load factory defaults");
  EXPECT_EQ(dlg.windowTitle(), "Advanced");
  for (int i = 0; i < 200; ++i) dlg.OnTimer();
  EXPECT_EQ(dlg.m_progress.GetPos(), 108);
  Save(dlg, "transmission_progress_fixed");
  g_bShowTransfer = false;
  dlg.OnTimer();
  // The tick after the end moves the bar from 108 to 110; counting that tick, it takes 2400 ms of
  // ticks before the window hides.
  EXPECT_EQ(dlg.m_progress.GetPos(), 110);
  int nTicks = 1;
  while (dlg.isVisible() && nTicks < 100) {
    dlg.OnTimer();
    ++nTicks;
  }
  EXPECT_EQ(nTicks * CDisplayDlg::kTimerMs, 2400);
  EXPECT_TRUE(adv.isEnabled());
  g_pAdvDlg = nullptr;

  // Started from the device-preset dialog while none is open: nothing is disabled.
  g_bShowTransfer = true;
  // With g_pAdvDlg cleared, a fixed progress disables nothing, and hiding it leaves the owner
  // enabled.
  dlg.ShowProgress(true);
  EXPECT_TRUE(owner.isEnabled());
  dlg.HideProgress();
  EXPECT_TRUE(owner.isEnabled());
}

TEST(DisplayDlgTest, TheViewKeepsOneHiddenWindowWhoseBarTheLinkMoves) {
  InitData();
  lumora::test::TempSettings tmp;
  auto pIni = tmp.Open();
  CKTV_Data data;
  lumora::ModelEventHub events;
  auto view = std::make_unique<CLumoraView>(*pIni, &data, events,
                                            std::make_unique<lumora::test::RecordingLink>(),
                                            std::make_unique<CPendingPresetCommands>());
  view->OnInitialUpdate();
  ASSERT_NE(g_pDisplayDlg, nullptr);
  EXPECT_FALSE(g_pDisplayDlg->isVisible());
  g_pDisplayDlg->m_progress.SetRange(0, 50);
  // The position is set from another thread and checked right after the join with no event
  // processing, so the bar must hold 20 without waiting on the event loop.
  std::thread worker([&] { view->SetTransferProgress(20); });
  worker.join();
  EXPECT_EQ(g_pDisplayDlg->m_progress.GetPos(), 20);
  // Destroying the view clears the global display pointer, so nothing is left pointing at a
  // deleted window.
  view.reset();
  EXPECT_EQ(g_pDisplayDlg, nullptr);
}

}  // namespace
