// The main view: first update, pages, language, commands, private messages, keys and the stop.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <algorithm>
#include <array>
#include <cstring>
#include "controls/BitmapSlider.h"

#include "controls/BitButton.h"
#include "controls/ComBoxBtn.h"
#include "controls/NumEdit.h"
#include "controls/XPButton.h"
#include "controls/dialogs/MessageBox.h"
#include "link/LinkGlobals.h"
#include "model/DeviceImage.h"
#include "model/Globals.h"
#include "model/InitData.h"
#include "model/KTVData.h"
#include "model/OutData.h"
#include "model/OutputLinks.h"
#include "model/PresetLock.h"
#include "model/SpeakerRoles.h"
#include "model/SystemItems.h"
#include "panels/output/Changnal_Line.h"
#include "panels/output/OutRoute_Dlg.h"
#include "panels/output/OutputDlg.h"
#include "panels/output/OutputLayout.h"
#include "platform/qt/PostedMessage.h"
#include "tests/view/PresetTestSupport.h"
#include "tests/view/SimView.h"
#include "tools/sim/SimClock.h"
#include "view/LumoraView.h"
#include "view/PresetCommands.h"
#include "view/SaveData_Dlg.h"
#include "view/ViewGlobals.h"

using lumora::test::LockViolations;
using lumora::test::ScriptedFiles;
using lumora::test::ScriptedModal;
using lumora::test::SimView;

namespace {

namespace sim = lumora::sim;
using lumora::kItemExtra, lumora::kItemFactoryReset, lumora::kItemHandshake,
    lumora::kItemSoundDelay, lumora::kItemSourceSet, lumora::kItemSystemData;

class ViewTest : public ::testing::Test {
 protected:
  void SetUp() override { InitData(); }

  // Builds the view as start-up does; the settings file may be prepared first. Offline unless
  // the test plugged the processor in.
  CLumoraView& Start(bool bChineseLocale = false) {
    g_bChineseUi = bChineseLocale;
    m_sim.view.reset();
    return m_sim.Start();
  }
  // Starts with the processor plugged in and read.
  CLumoraView& StartOnline() {
    m_sim.backend.Plug();
    return Start();
  }
  COutputDlg& Output() { return dynamic_cast<COutputDlg&>(m_sim.view->OutputDlg()); }
  void Post(unsigned nMessage) {
    lumora::platform::PostMessageTo(m_sim.view.get(), nMessage, 0, 0);
    QCoreApplication::processEvents();
  }
  // Whether the output page shows the locked look: no crossover, no graph, no curve bar.
  bool PageLooksLocked() { return !Output().CurveBar()->isVisible(); }
  // Bands the output page shows for the current output.
  int BandsShown() {
    int n = 0;
    for (int i = 0; i < 31; ++i) n += Output().Control(5200 + i)->isVisible() ? 1 : 0;
    return n;
  }
  std::unique_ptr<lumora::platform::IniSettings>& Ini() { return m_sim.ini; }
  CKTV_Data* Data() { return m_sim.data.get(); }
  CViewLink& Link() { return *m_sim.link; }
  sim::SimDevice& Device() { return m_sim.device; }

  SimView m_sim{false};
};

TEST_F(ViewTest, FirstUpdateBuildsThePagesShowsOutputAndAsksForTheConnection) {
  // Output 4 at a level of its own: the output page shows the parameter set it was given.
  m_sim.beforeFirstUpdate = [this] { Data()->GetOutput(3)->SetLevel(123); };
  CLumoraView& view = Start();
  ASSERT_EQ(view.Data()->GetOutput(3)->GetLevel(), 123);
  EXPECT_EQ(Output().Strip(3)->LevelEdit()->GetValue(), 123);
  EXPECT_EQ(Output().Strip(0)->LevelEdit()->GetValue(), view.Data()->GetOutput(0)->GetLevel());
  // A new view starts on output 1 in milliseconds, on the input the source byte names.
  EXPECT_EQ(view.Selection().CurrentOutput(), 0);
  EXPECT_EQ(view.Selection().DelayUnit(), 1);
  EXPECT_EQ(view.Selection().CurrentInput(), g_DevSys.pc_source_set[0]);
  EXPECT_EQ(BandsShown(), lumora::panels::BandCount(0, false));
  EXPECT_TRUE(view.OutputDlg().Widget()->isVisible());
  EXPECT_FALSE(view.InputDlg().Widget()->isVisible());
  EXPECT_FALSE(view.LevelDlg().Widget()->isVisible());
  EXPECT_EQ(view.size(), QSize(1284, 724));
  // Every page gets the whole page area: 1270 x 656 inside the window.
  for (QWidget* p :
       {view.OutputDlg().Widget(), view.InputDlg().Widget(), view.LevelDlg().Widget()}) {
    EXPECT_EQ(p->size(), QSize(1270, 656));
    const QRect inWindow(p->mapTo(&view, QPoint(0, 0)), p->size());
    EXPECT_TRUE(view.rect().contains(inWindow));
  }
  // The top bar, left to right: connect, presets, settings, input type, mixer, the preset
  // name, the lock, the three page keys in page order, minimise, exit. Each key stands apart
  // from the next, whole, in the window and above the page area.
  const QList<QWidget*> bar{view.m_btnConnect,   view.m_btnPresets,   view.m_btnSettings,
                            view.m_btnInputType, view.m_btnMixer,     view.m_btnPresetName,
                            view.m_btnLock,      view.m_btnPageInput, view.m_btnPageOutput,
                            view.m_btnPageLevel, view.m_btnMinimize,  view.m_btnExit};
  const int nPageTop = view.OutputDlg().Widget()->mapTo(&view, QPoint(0, 0)).y();
  for (int i = 0; i < bar.size(); ++i) {
    EXPECT_TRUE(bar[i]->isVisible() && !bar[i]->geometry().isEmpty()) << i;
    EXPECT_TRUE(view.rect().contains(bar[i]->geometry())) << i;
    EXPECT_LT(bar[i]->geometry().bottom(), nPageTop) << i;
    if (i > 0) {
      EXPECT_LT(bar[i - 1]->geometry().right(), bar[i]->geometry().left()) << i;
    }
  }
  EXPECT_TRUE(((QWidget*)view.m_tab)->isVisible());
  for (QWidget* p : std::initializer_list<QWidget*>{view.m_btnAux, (QWidget*)view.m_ShowLink,
                                                    (QWidget*)view.m_sliderVolume})
    EXPECT_FALSE(p->isVisible());
}

// The input page shows the input of the type the device plays; a type it has no input for
// shows as no input, never as the input shown before.
TEST_F(ViewTest, AnInputTypeWithoutAnInputOfItsOwnShowsAsNoInput) {
  CLumoraView& view = Start();
  const struct { int nType, nShown; } cases[] = {{3, 3}, {9, 6}, {0, 0}, {255, 6}, {6, 6}, {5, 5}};
  for (const auto& c : cases) {
    view.SelectInputType(c.nType, false);
    EXPECT_EQ(view.Selection().CurrentInput(), c.nShown) << c.nType;
  }
  view.OnModelNotice({lumora::ModelEvent::kSystemUpdated, -1, 12});
  EXPECT_EQ(view.Selection().CurrentInput(), 6);
}

TEST_F(ViewTest, TheStartUpConnectionRunsOnceAfterTheWindowExists) {
  m_sim.backend.Plug();
  g_bChineseUi = false;
  m_sim.data = std::make_unique<CKTV_Data>();
  m_sim.ini = m_sim.settings.Open();
  auto link = std::make_unique<CViewLink>(*m_sim.data, m_sim.events, m_sim.backend, m_sim.probe,
                                          lumora::link::LinkTimes{},
                                          m_sim.dir.filePath("usb-locks").toStdString());
  m_sim.link = link.get();
  m_sim.view =
      std::make_unique<CLumoraView>(*m_sim.ini, Data(), m_sim.events, std::move(link), nullptr);
  m_sim.view->OnInitialUpdate();
  // Posted: nothing has reached the processor yet.
  EXPECT_EQ(Device().LogCount(), 0u);
  EXPECT_FALSE(Link().IsLinked());
  m_sim.view->show();
  ASSERT_TRUE(m_sim.WaitOnline());
  // One handshake: the connection was made once.
  int nHandshakes = 0;
  for (const auto& e : Device().Log())
    nHandshakes += e.frame.byType == sim::kTypeSystem && e.frame.byCode == kItemHandshake;
  EXPECT_EQ(nHandshakes, 1);
}

TEST_F(ViewTest, FirstUpdateGivesEveryOutputTheMixOfItsRole) {
  // Roles whose mixes differ from their neighbours': AUX 1..4 of each output afterwards.
  const std::uint8_t roles[8] = {1, 7, 13, 16, 19, 0, 24, 23};
  const std::array<std::array<int, 4>, 8> aux{{{100, 0, 0, 0},
                                               {0, 100, 0, 0},
                                               {0, 0, 100, 0},
                                               {0, 0, 0, 100},
                                               {50, 50, 0, 0},
                                               {0, 0, 0, 0},
                                               {100, 100, 0, 0},
                                               {0, 100, 0, 0}}};
  std::memcpy(&g_byRoleState[kRoleOfOutput], roles, sizeof roles);
  for (OutBlock& o : g_CurPreset.out) std::fill_n(o.data() + 33 * 8, 14, 77);
  Start();
  for (int i = 0; i < 8; ++i) {
    const CKTV_OutData& out = *Data()->GetOutput(i);
    EXPECT_EQ((std::array<int, 4>{out.GetAuxMix(0), out.GetAuxMix(1), out.GetAuxMix(2),
                                  out.GetAuxMix(3)}),
              aux[static_cast<std::size_t>(i)])
        << i;
    // The image a file save writes holds the same.
    EXPECT_EQ(g_CurPreset.out[static_cast<std::size_t>(i)].data()[33 * 8 + 8], aux[i][0]) << i;
  }
}

TEST_F(ViewTest, FirstRunStoresTheLocaleLanguageAndALaterRunFollowsTheStoredOne) {
  Start(true);
  EXPECT_TRUE(g_bChineseUi);
  EXPECT_EQ(Ini()->Read("DspMcu", "Language").value_or(""), "Chinese");
  m_sim.view.reset();
  m_sim.settings.Open()->Write("DspMcu", "Language", "English");
  Start(true);
  EXPECT_FALSE(g_bChineseUi);
  EXPECT_EQ(m_sim.view->BackgroundId(), 284);
}

TEST_F(ViewTest, LanguageToggleChangesTextsAndTheStoredValue) {
  CLumoraView& view = Start(false);
  const auto menuTexts = [&] {
    QStringList texts;
    for (QAction* a : view.SettingsMenu()->actions()) texts << a->text();
    return texts;
  };
  EXPECT_EQ(view.m_btnInputType->GetEntryText(2), "Phone");
  EXPECT_TRUE(menuTexts().contains("Firmware Update"));
  const QImage pageBefore = view.OutputDlg().Widget()->grab().toImage();
  view.OnCommand(viewcmd::kLanguage);
  EXPECT_TRUE(g_bChineseUi);
  EXPECT_EQ(view.BackgroundId(), 285);
  EXPECT_EQ(view.m_btnInputType->GetEntryText(2), QString::fromUtf8("蓝牙"));
  EXPECT_TRUE(menuTexts().contains(QString::fromUtf8("固件更新")));
  EXPECT_TRUE(menuTexts().contains("English"));
  EXPECT_EQ(Ini()->Read("DspMcu", "Language").value_or(""), "Chinese");
  // The page was drawn again in the new language.
  EXPECT_NE(view.OutputDlg().Widget()->grab().toImage(), pageBefore);
  // The settings menu offers no way to the advanced settings.
  EXPECT_EQ(view.SettingsMenu()->actions().size(), 6);
}

// The file dialogs and standard buttons are Qt's: their texts follow the language as well.
TEST_F(ViewTest, QtsOwnDialogTextsFollowTheLanguage) {
  const QString translations = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
  if (!QFileInfo::exists(translations + "/qtbase_zh_CN.qm"))
    GTEST_SKIP() << "qt6-translations-l10n is not installed (tools/setup.sh installs it)";
  const auto cancel = [] { return QCoreApplication::translate("QPlatformTheme", "Cancel"); };
  const auto lookIn = [] { return QCoreApplication::translate("QFileDialog", "Look in:"); };
  CLumoraView& view = Start(false);
  EXPECT_EQ(cancel(), "Cancel");
  view.OnCommand(viewcmd::kLanguage);
  EXPECT_EQ(cancel(), QString::fromUtf8("取消"));
  EXPECT_NE(lookIn(), "Look in:");
  view.OnCommand(viewcmd::kLanguage);
  EXPECT_EQ(cancel(), "Cancel");
  EXPECT_EQ(lookIn(), "Look in:");
  // A Chinese start has them from the first window on, and they go with the view.
  m_sim.view.reset();
  m_sim.settings.Open()->Write("DspMcu", "Language", "Chinese");
  Start(false);
  EXPECT_EQ(cancel(), QString::fromUtf8("取消"));
  m_sim.view.reset();
  EXPECT_EQ(cancel(), "Cancel");
}

TEST_F(ViewTest, PresetMenuNeedsALinkForDeviceAndAllPresetsEntries) {
  CLumoraView& view = Start();
  for (bool linked : {false, true}) {
    if (linked) {
      m_sim.backend.Plug();
      view.OnCommand(viewcmd::kConnect);
      ASSERT_TRUE(m_sim.WaitOnline());
    }
    view.OnCommand(viewcmd::kPresets);
    for (QAction* a : view.PresetsMenu()->actions()) {
      if (a->isSeparator()) continue;
      const int id = a->data().toInt();
      const bool fileEntry = id == viewcmd::kLoadPresetFile || id == viewcmd::kSavePresetFile;
      EXPECT_EQ(a->isEnabled(), fileEntry || linked) << id;
    }
    view.PresetsMenu()->hide();
  }
  // The device entry opens the device-preset dialog in its load mode.
  ScriptedModal modal;
  QString title;
  modal.Then([&](QDialog& dlg) { title = dlg.windowTitle(); });
  view.OnCommand(viewcmd::kLoadDevicePreset);
  EXPECT_EQ(modal.m_seen, QStringList{"CProgramDlg"});
  EXPECT_EQ(title, "Load Machine Preset");
}

TEST_F(ViewTest, InputTypeChoice) {
  auto system = Device().System();
  system[sim::kSourceSetOffset] = 1;
  Device().SetSystem(system);
  CLumoraView& view = StartOnline();
  const auto source = [&] { return Device().System()[sim::kSourceSetOffset]; };
  ASSERT_EQ(g_DevSys.pc_source_set[0], 1);
  Device().ClearLog();
  view.m_btnInputType->OnDropListSelect(0);  // entry 0 is type 1: already active
  QCoreApplication::processEvents();
  EXPECT_FALSE(Link().IsSourceSwitching());
  view.m_btnInputType->OnDropListSelect(3);  // Player, type 5
  QCoreApplication::processEvents();
  // The status replies leave the source alone while the switch settles.
  EXPECT_TRUE(Link().IsSourceSwitching());
  EXPECT_EQ(g_DevSys.pc_source_set[0], 5);
  ASSERT_TRUE(QTest::qWaitFor([&] { return source() == 5; }, SimView::kWait));
  ASSERT_TRUE(m_sim.WaitForSystemWrite(kItemExtra));
  ASSERT_TRUE(m_sim.WaitSent());
  // The active type sent nothing: the processor's writes are the switch's.
  EXPECT_EQ(m_sim.SystemWrites(), (std::vector<int>{kItemSourceSet, kItemExtra}));
}

TEST_F(ViewTest, PageButtonsAndTheLevelPageMessage) {
  CLumoraView& view = Start();
  view.OnCommand(viewcmd::kPageOutput);  // already shown: it stays, alone
  EXPECT_TRUE(view.OutputDlg().Widget()->isVisible());
  EXPECT_FALSE(view.LevelDlg().Widget()->isVisible());
  EXPECT_EQ(g_nCurPage, 1);
  Post(WM_SHOW_LEVEL_PAGE);
  EXPECT_EQ(g_nCurPage, 2);
  EXPECT_TRUE(view.LevelDlg().Widget()->isVisible());
  EXPECT_FALSE(view.OutputDlg().Widget()->isVisible());
  view.LevelDlg().Widget()->hide();
  Post(WM_SHOW_LEVEL_PAGE);  // shows again even when it is the current page
  EXPECT_TRUE(view.LevelDlg().Widget()->isVisible());
  // The output page's key leads back, by a click as a user gives it.
  QTest::mouseClick(view.m_btnPageOutput, Qt::LeftButton);
  EXPECT_TRUE(view.OutputDlg().Widget()->isVisible());
  EXPECT_EQ(g_nCurPage, 1);
  EXPECT_FALSE(view.LevelDlg().Widget()->isVisible());
  EXPECT_TRUE(view.m_btnPageOutput->IsToggled());
  EXPECT_FALSE(view.m_btnPageLevel->IsToggled());
  QTest::mouseClick(view.m_btnPageLevel, Qt::LeftButton);
  EXPECT_EQ(g_nCurPage, 2);
  EXPECT_TRUE(view.LevelDlg().Widget()->isVisible());
  // The input page has its own key, and the others lead away from it.
  QTest::mouseClick(view.m_btnPageInput, Qt::LeftButton);
  EXPECT_EQ(g_nCurPage, 0);
  EXPECT_TRUE(view.InputDlg().Widget()->isVisible());
  EXPECT_FALSE(view.LevelDlg().Widget()->isVisible());
  EXPECT_TRUE(view.m_btnPageInput->IsToggled());
  EXPECT_FALSE(view.m_btnPageLevel->IsToggled());
  QTest::mouseClick(view.m_btnPageOutput, Qt::LeftButton);
  EXPECT_EQ(g_nCurPage, 1);
  EXPECT_FALSE(view.InputDlg().Widget()->isVisible());
  EXPECT_FALSE(view.m_btnPageInput->IsToggled());
}

TEST_F(ViewTest, ExitCancelKeepsEverythingRunning) {
  CLumoraView& view = StartOnline();
  ScriptedModal modal;
  modal.Then([](QDialog& dlg) { static_cast<CSaveData_Dlg&>(dlg).CancelButton()->click(); });
  QSignalSpy closes(&view, &CLumoraView::closeRequested);
  view.OnCommand(viewcmd::kExit);
  EXPECT_EQ(closes.count(), 0);
  EXPECT_FALSE(view.m_bShuttingDown);
  // The link goes on: the processor still hears the idle requests and an edit reaches it.
  EXPECT_TRUE(Link().IsLinked());
  EXPECT_FALSE(m_sim.Stopped());
  Device().ClearLog();
  view.OnCommand(viewcmd::kField0 + 2);
  EXPECT_TRUE(m_sim.WaitForSystemWrite(kItemSoundDelay));
}

TEST_F(ViewTest, ExitWithNoStopsTheLinkOnceAndFreesTheProcessor) {
  CLumoraView& view = StartOnline();
  ScriptedModal modal;
  ScriptedFiles files;
  modal.Then([](QDialog& dlg) { static_cast<CSaveData_Dlg&>(dlg).NoButton()->click(); });
  QSignalSpy closes(&view, &CLumoraView::closeRequested);
  ASSERT_FALSE(m_sim.Stopped());
  view.OnCommand(viewcmd::kExit);
  EXPECT_EQ(closes.count(), 1);
  EXPECT_TRUE(view.m_bShuttingDown);
  EXPECT_TRUE(files.m_requests.empty()) << "No saves nothing";
  // The worker has stopped and let go of the processor's path: another instance may take it.
  EXPECT_TRUE(m_sim.Stopped());
  const std::size_t nHeard = Device().LogCount();
  view.StopLink();  // the frame's close calls it again: nothing more happens
  EXPECT_TRUE(m_sim.Stopped());
  EXPECT_EQ(Device().LogCount(), nHeard);
}

TEST_F(ViewTest, ClosingAnotherWayFreesTheProcessor) {
  for (bool frameClosedFirst : {false, true}) {
    StartOnline();
    ASSERT_FALSE(m_sim.Stopped());
    if (frameClosedFirst) m_sim.view->StopLink();  // the frame's close runs it first
    m_sim.view.reset();
    // The path is free and the processor closed: another program may open it.
    EXPECT_TRUE(m_sim.PathFree()) << frameClosedFirst;
    EXPECT_NE(m_sim.backend.Open(m_sim.backend.Path()), nullptr) << frameClosedFirst;
  }
}

TEST_F(ViewTest, FailedSaveAtExitAsksBeforeQuittingAndACancelledOneStays) {
  CLumoraView& view = StartOnline();
  ScriptedModal modal;
  ScriptedFiles files;
  QStringList texts;
  // Message boxes: the exit question is answered No (stay), any other OK.
  const auto answer = [&](QDialog& dlg) {
    auto& box = static_cast<CMessageBox&>(dlg);
    texts << box.m_strText;
    (box.m_strText.endsWith("Exit anyway?") ? box.CancelButton() : box.OkButton())->click();
  };
  const auto saveYes = [](QDialog& dlg) { static_cast<CSaveData_Dlg&>(dlg).YesButton()->click(); };
  QSignalSpy closes(&view, &CLumoraView::closeRequested);
  // A folder that does not exist: the save fails.
  modal.Then(saveYes);
  modal.Then(answer);
  modal.Then(answer);
  files.Then(m_sim.dir.filePath("missing/exit.qwhs"));
  view.OnCommand(viewcmd::kExit);
  EXPECT_EQ(files.m_requests.size(), 1u);
  EXPECT_TRUE(texts.contains("The presets file was not saved. Exit anyway?"))
      << texts.join('|').toStdString();
  EXPECT_EQ(closes.count(), 0);
  EXPECT_FALSE(m_sim.Stopped());
  // Cancel in the file dialog goes back to the program: nothing saved, nothing stopped.
  modal.Then(saveYes);
  files.Then(std::nullopt);
  view.OnCommand(viewcmd::kExit);
  EXPECT_EQ(files.m_requests.size(), 2u);
  EXPECT_EQ(closes.count(), 0);
  EXPECT_FALSE(m_sim.Stopped());
  EXPECT_FALSE(view.m_bShuttingDown);
  // A save that worked goes on to the stop.
  modal.Then(saveYes);
  files.Then(m_sim.dir.filePath("exit.qwhs"));
  view.OnCommand(viewcmd::kExit);
  EXPECT_TRUE(QFile::exists(m_sim.dir.filePath("exit.qwhs")));
  EXPECT_EQ(closes.count(), 1);
  EXPECT_TRUE(m_sim.Stopped());
}

TEST_F(ViewTest, DataErrorYesLoadsDefaultsNoStopsTheProgram) {
  CLumoraView& view = StartOnline();
  ScriptedModal modal;
  QString text;
  modal.Then([&](QDialog& dlg) {
    text = static_cast<CMessageBox&>(dlg).m_strText;
    static_cast<CMessageBox&>(dlg).OkButton()->click();  // Yes
  });
  g_bDataLocked = true;
  Output().SetEncryptedView(true);
  g_bOutMapDirty = true;
  Data()->GetOutput(3)->SetLevel(123);
  Output().RefreshAll();
  ASSERT_EQ(Output().Strip(3)->LevelEdit()->GetValue(), 123);
  Post(WM_DATA_ERROR);
  EXPECT_TRUE(text.startsWith("File Data Error!"));
  EXPECT_FALSE(g_bDataLocked);
  // Defaults carry no locked map: nothing is left to send as a changed map.
  EXPECT_FALSE(g_bOutMapDirty);
  // The page shows the defaults, unlocked.
  EXPECT_NE(Data()->GetOutput(3)->GetLevel(), 123);
  EXPECT_EQ(Output().Strip(3)->LevelEdit()->GetValue(), Data()->GetOutput(3)->GetLevel());
  EXPECT_FALSE(PageLooksLocked());
  QSignalSpy closes(&view, &CLumoraView::closeRequested);
  modal.Then([](QDialog& dlg) { static_cast<CMessageBox&>(dlg).CancelButton()->click(); });
  ASSERT_FALSE(m_sim.Stopped());
  Post(WM_DATA_ERROR);
  EXPECT_EQ(closes.count(), 1);
  EXPECT_TRUE(m_sim.Stopped());
}

// "Yes" to the data-error question of a device read out of range leaves one role map: the role
// table, the strips, the outputs and what the processor now holds in its roles item and its
// output blocks give each output its default role. A device read afterwards gives them back.
TEST_F(ViewTest, TheDefaultsAfterADataErrorLeaveOneRoleMapThatADeviceReadGivesBack) {
  // The processor holds a role map of its own and output 1 at a level no page shows.
  auto system = Device().System();
  const std::uint8_t deviceRoles[8] = {1, 7, 13, 16, 22, 23, 3, 9};
  std::copy(std::begin(deviceRoles), std::end(deviceRoles),
            system.begin() + sim::kSpeakerTypeOffset);
  Device().SetSystem(system);
  auto current = Device().Current();
  current[sim::kOutOffset + OutBlock::kLevel] = 0xFF;  // 32767
  current[sim::kOutOffset + OutBlock::kLevel + 1] = 0x7F;
  Device().SetCurrent(current);
  ScriptedModal modal;
  QStringList texts;
  lumora::test::AnswerMessage(modal, texts);  // Yes
  CLumoraView& view = StartOnline();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !texts.isEmpty(); }, SimView::kWait));
  ASSERT_TRUE(m_sim.WaitSent());
  ASSERT_EQ(texts, QStringList{texts.value(0)});
  ASSERT_TRUE(texts[0].startsWith("File Data Error!"));
  const auto expectDefaultMap = [&] {
    const auto held = Device().System();
    const auto playing = Device().Current();
    for (int n = 0; n < 8; ++n) {
      SCOPED_TRACE(n);
      const int nRole = lumora::model::kDefaultRoles[n];
      EXPECT_EQ(OutputRole(n), nRole);
      EXPECT_EQ(g_DevSys.system_spk_type[static_cast<std::size_t>(n)], nRole);
      EXPECT_EQ(Data()->GetOutput(n)->GetSpeakerType(), nRole);
      EXPECT_EQ(
          qobject_cast<CBitButton*>(Output().Strip(n)->Control(COutRoute_Dlg::kRoleButton))->text(),
          QString::fromUtf8(RoleText(nRole, false)));
      EXPECT_EQ(held[sim::kSpeakerTypeOffset + static_cast<std::size_t>(n)], nRole);
      EXPECT_EQ(playing[sim::kOutOffset + static_cast<std::size_t>(n) * sim::kOutBlockSize +
                        OutBlock::kSpkType],
                nRole);
    }
  };
  expectDefaultMap();
  // Offline the program forgets its roles; the read on the next connection brings the same map.
  view.OnCommand(viewcmd::kConnect);  // disconnects
  ASSERT_FALSE(Link().IsLinked());
  for (int n = 0; n < 8; ++n) {
    SetOutputRole(n, kRoleNone);
    Data()->GetOutput(n)->SetSpeakerTypeKeepCrossover(kRoleNone);
  }
  g_bOnline = false;
  view.OnCommand(viewcmd::kConnect);
  ASSERT_TRUE(m_sim.WaitOnline());
  EXPECT_EQ(texts.size(), 1) << texts.join("\n").toStdString();
  expectDefaultMap();
}

TEST_F(ViewTest, EqModeSwitchAsksThenFlipsTheModeAndLoadsThatModesDefaults) {
  CLumoraView& view = Start();
  ScriptedModal modal;
  QString text;
  g_DevSys.system_data[DeviceSystemBlock::kEqBandMode] = 0;
  g_CurPreset.out[0].bytes.fill(0x33);
  const int nBands31 = BandsShown();
  ASSERT_EQ(nBands31, lumora::panels::BandCount(view.Selection().CurrentOutput(), false));
  // No: nothing changes.
  modal.Then([&](QDialog& dlg) {
    text = static_cast<CMessageBox&>(dlg).m_strText;
    static_cast<CMessageBox&>(dlg).CancelButton()->click();
  });
  view.OnCommand(viewcmd::kEqMode);
  EXPECT_TRUE(text.startsWith("This is 31 EQ Mode\n")) << text.toStdString();
  EXPECT_EQ(g_DevSys.system_data[DeviceSystemBlock::kEqBandMode], 0);
  EXPECT_EQ(g_CurPreset.out[0].bytes[0], 0x33);
  EXPECT_EQ(BandsShown(), nBands31);
  // Yes: 10-band mode with its defaults, the output page laid out again.
  modal.Then([](QDialog& dlg) { static_cast<CMessageBox&>(dlg).OkButton()->click(); });
  view.OnCommand(viewcmd::kEqMode);
  EXPECT_NE(g_DevSys.system_data[DeviceSystemBlock::kEqBandMode], 0);
  EXPECT_EQ(g_CurPreset.out[0].bytes, g_DefOutBlock10[0].bytes);
  EXPECT_EQ(BandsShown(), lumora::panels::BandCount(view.Selection().CurrentOutput(), true));
  EXPECT_NE(BandsShown(), nBands31);
  // And back to 31 bands.
  modal.Then([&](QDialog& dlg) {
    text = static_cast<CMessageBox&>(dlg).m_strText;
    static_cast<CMessageBox&>(dlg).OkButton()->click();
  });
  view.OnCommand(viewcmd::kEqMode);
  EXPECT_TRUE(text.startsWith("This is 10 EQ Mode\n"));
  EXPECT_EQ(g_DevSys.system_data[DeviceSystemBlock::kEqBandMode], 0);
  EXPECT_EQ(g_CurPreset.out[0].bytes, g_DefOutBlock31[0].bytes);
  EXPECT_EQ(BandsShown(), nBands31);
}

TEST_F(ViewTest, LockStateRefreshAfterAFileLoad) {
  const struct {
    bool locked;
    std::uint8_t modeByte;
    std::uint8_t mode;  // after the refresh
  } cases[] = {{true, 1, 1}, {true, 7, 0}, {false, 0, 0}};
  for (const auto& c : cases) {
    CLumoraView& view = Start();
    std::uint8_t* pField = g_CurPreset.data() + lumora::model::kLockMarkerOffset;
    const char password[] = "ab12cd";
    std::copy(password, password + 6, pField + 2);
    pField[1] = c.modeByte;
    g_bDataLocked = c.locked;
    // The file's reader took the password; the refresh keeps it and takes only the mode.
    g_strLockPassword = c.locked ? "ab12cd" : "";
    // What the file brought: a level on output 4 and the master off.
    Data()->GetOutput(3)->SetLevel(123);
    g_DevSys.system_data[DeviceSystemBlock::kMasterOn] = 0;
    const LockViolations violations;
    view.OnLockStateChanged();
    EXPECT_TRUE(violations.s_where.isEmpty()) << violations.s_where.join(',').toStdString();
    EXPECT_EQ(g_strLockPassword, c.locked ? "ab12cd" : "");
    EXPECT_EQ(pField[1], c.mode);
    EXPECT_EQ(g_DevSys.system_data[DeviceSystemBlock::kEqBandMode], c.mode);
    // The page shows the lock, the mode and the image.
    EXPECT_EQ(PageLooksLocked(), c.locked);
    EXPECT_EQ(Output().CurveBar()->EqModeToggled(), c.mode != 0);
    EXPECT_EQ(Output().Strip(3)->LevelEdit()->GetValue(), 123);
    EXPECT_FALSE(static_cast<CBitButton*>(Output().Control(2574))->IsToggled());
    EXPECT_EQ(view.m_btnLock->IsToggled(), c.locked);
    m_sim.view.reset();
  }
}

TEST_F(ViewTest, TheEqModeSwitchStartsOverAndTellsThePagesWithTheLockFree) {
  CLumoraView& view = Start();
  g_DevSys.system_data[DeviceSystemBlock::kEqBandMode] = 0;
  g_bDataLocked = true;
  Output().SetEncryptedView(true);
  const LockViolations violations;
  {
    ScriptedModal modal;
    modal.Then([](QDialog& dlg) { static_cast<CMessageBox&>(dlg).OkButton()->click(); });
    view.OnCommand(viewcmd::kEqMode);
  }
  EXPECT_EQ(g_DevSys.system_data[DeviceSystemBlock::kEqBandMode], 1);
  // The pages show the new mode's defaults, unlocked.
  EXPECT_EQ(BandsShown(), lumora::panels::BandCount(view.Selection().CurrentOutput(), true));
  EXPECT_FALSE(PageLooksLocked());
  EXPECT_EQ(Output().Strip(3)->LevelEdit()->GetValue(), Data()->GetOutput(3)->GetLevel());
  EXPECT_TRUE(violations.s_where.isEmpty()) << violations.s_where.join(',').toStdString();
}

TEST_F(ViewTest, APageCalledUnderTheSendLockTripsTheAssertion) {
  CLumoraView& view = Start();
  static QStringList s_where;
  s_where.clear();
  const auto previous = lumora::model::SetLockViolationHandler(
      [](const char* pszWhere) { s_where << QString::fromUtf8(pszWhere); });
  {
    ScriptedModal modal;  // answers the box at once
    lumora::model::SendLock lock(g_csSend);
    view.OnModelNotice({lumora::ModelEvent::kMasterVolume});
    AfxMessageBox("under the lock");
  }
  lumora::model::SetLockViolationHandler(previous);
  EXPECT_EQ(s_where, (QStringList{"a model event", "a modal dialog"}));
  // Free of the lock, neither trips it.
  s_where.clear();
  view.OnModelNotice({lumora::ModelEvent::kMasterVolume});
  EXPECT_TRUE(s_where.isEmpty());
}

TEST_F(ViewTest, PresetNameLabel) {
  CLumoraView& view = Start(true);
  const struct {
    const char* bytes;
    int number;
    const char* shown;
    bool toggled;
  } cases[] = {{"Road trip", 3, "Road trip", true},
               {"Custom", 0, "自定义", true},
               {"Custom", 2, "Custom", true},
               {"", 0, "", false},
               {"\xB3\xB5\xD4\xD8  ", 1, "车载", true}};  // GB2312, trailing blanks
  for (const auto& c : cases) {
    std::fill_n(g_CurPreset.data(), 16, 0);
    std::copy(c.bytes, c.bytes + std::strlen(c.bytes), g_CurPreset.data());
    g_DevSys.cur_password_data[0] = static_cast<std::uint8_t>(c.number);
    view.ShowPresetName();
    EXPECT_EQ(view.m_btnPresetName->text(), QString::fromUtf8(c.shown)) << c.bytes;
    EXPECT_EQ(view.m_btnPresetName->IsToggled(), c.toggled) << c.bytes;
  }
  // The walk's notice: shown as custom, and the walk may post again.
  g_bPresetNamePending = true;
  Post(WM_PRESET_NAME);
  EXPECT_EQ(view.m_btnPresetName->text(), QString::fromUtf8("自定义"));
  EXPECT_FALSE(g_bPresetNamePending);
  EXPECT_TRUE(g_bPresetNameDirty);
}

// The copies go out between the mute and its end: the processor never plays a half-copied pair.
TEST_F(ViewTest, LinkPairsJoinOnlyWhatTheEqModeAllows) {
  using Wire = std::pair<int, int>;  // (type, channel) of a write
  constexpr Wire kMute{sim::kTypeSystem, kItemSystemData};
  const struct {
    bool tenBands;
    int direction;
    std::vector<Wire> wires;    // between the mute and its end
    std::array<int, 3> groups;  // link groups of outputs 1, 2 and 7 afterwards
    std::array<int, 2> copied;  // source and target of the first copy
  } cases[] = {
      {false, 0, {{4, 1}}, {0, 0, 6}, {0, 1}},
      {true, 0, {{4, 6}, {4, 1}}, {0, 0, 0}, {0, 6}},
      // The source's own group is left as it was.
      {true, 1, {{4, 0}, {4, 0}}, {1, 1, 3}, {6, 0}},
  };
  CLumoraView& view = StartOnline();
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.tenBands << c.direction);
    for (int i = 0; i < 8; ++i) g_nLinkGroup[i] = i;
    g_nLinkGroup[6] = 3;  // a stale group is put right
    g_LinkPairs[0] = {0, 6, true};
    g_LinkPairs[1] = {0, 1, true};
    g_LinkPairs[2] = {2, 3, false};
    g_LinkPairs[3] = {4, 5, false};
    g_DevSys.system_data[DeviceSystemBlock::kEqBandMode] = c.tenBands;
    Data()->GetOutput(c.copied[0])->GetBand(2)->SetGainIndex(30);
    Data()->GetOutput(c.copied[1])->GetBand(2)->SetGainIndex(5);
    ASSERT_TRUE(m_sim.WaitSent());
    Device().ClearLog();
    EXPECT_TRUE(view.ApplyLinkPairs(c.direction));
    EXPECT_EQ((std::array<int, 3>{g_nLinkGroup[0], g_nLinkGroup[1], g_nLinkGroup[6]}), c.groups);
    EXPECT_EQ(Data()->GetOutput(c.copied[1])->GetBand(2)->GetGainCode(),
              Data()->GetOutput(c.copied[0])->GetBand(2)->GetGainCode());
    // From the mute to its end.
    std::vector<Wire> wires;
    std::vector<int> masterOn;
    for (const auto& f : m_sim.WritesOfCommandsSoFar()) {
      const Wire w{f.byType, f.byCode};
      if (w != kMute && wires.empty()) continue;
      if (masterOn.size() == 2) break;
      wires.push_back(w);
      if (w == kMute) masterOn.push_back(f.payload[sim::kMasterOnIndex]);
    }
    std::vector<Wire> expected{kMute};
    expected.insert(expected.end(), c.wires.begin(), c.wires.end());
    expected.push_back(kMute);
    EXPECT_EQ(wires, expected);
    EXPECT_EQ(masterOn, (std::vector<int>{0, 1}));
  }
  // No valid pair: no output copied.
  for (OutPair& pair : g_LinkPairs) pair.bValid = false;
  ASSERT_TRUE(m_sim.WaitSent());
  Device().ClearLog();
  EXPECT_FALSE(view.ApplyLinkPairs(0));
  for (const auto& f : m_sim.WritesOfCommandsSoFar()) EXPECT_NE(f.byType, 4) << int(f.byCode);
}

TEST_F(ViewTest, SoundFieldButtonsSendOnlyAChange) {
  CLumoraView& view = StartOnline();
  const auto field = [&] {
    return Device().System()[sim::kSoundFieldOffset + DeviceSystemBlock::kSoundFieldButton];
  };
  view.OnCommand(viewcmd::kField0 + 1);
  ASSERT_TRUE(QTest::qWaitFor([&] { return field() == 1; }, SimView::kWait));
  Device().ClearLog();
  view.OnCommand(viewcmd::kField0 + 1);  // already selected
  view.OnCommand(viewcmd::kField0 + 3);
  ASSERT_TRUE(QTest::qWaitFor([&] { return field() == 3; }, SimView::kWait));
  ASSERT_TRUE(m_sim.WaitSent());
  EXPECT_EQ(m_sim.SystemWrites(), std::vector<int>{kItemSoundDelay});
  EXPECT_EQ(g_DevSys.sound_delay_field[DeviceSystemBlock::kSoundFieldButton], 3);
  EXPECT_TRUE(view.m_btnField[3]->IsChecked());
  EXPECT_FALSE(view.m_btnField[1]->IsChecked());
}

TEST_F(ViewTest, TypeTwoVolumeSliderSendsOnlyWhenItMayAndChanged) {
  const struct {
    int type;
    bool readAll;
    int stored, pos;
    bool sends;
  } cases[] = {{2, true, 10, 20, true},
               {2, true, 20, 20, false},
               {2, false, 10, 20, false},
               {1, true, 10, 20, false},
               {2, true, 10, 30, true}};  // the last one closes the row on the processor
  CLumoraView& view = StartOnline();
  Device().ClearLog();
  std::vector<int> sent;
  for (const auto& c : cases) {
    g_DevSys.pc_source_set[0] = static_cast<std::uint8_t>(c.type);
    g_DevSys.system_extra[0] = static_cast<std::uint8_t>(c.stored);
    g_bReadAllDone = c.readAll;
    view.m_sliderVolume->SetPos(c.pos);
    emit view.m_sliderVolume->sliderMoved(viewcmd::kVolumeSlider, c.pos);
    EXPECT_EQ(g_DevSys.system_extra[0], c.sends ? c.pos : c.stored) << c.type;
    if (c.sends) sent.push_back(c.pos);
  }
  g_bReadAllDone = true;
  ASSERT_TRUE(QTest::qWaitFor([&] { return Device().System()[sim::kSystemExtraOffset] == 30; },
                              SimView::kWait));
  // Item 8 reached the processor once per sending case, with its value.
  std::vector<int> values;
  for (const auto& f : m_sim.Writes())
    if (f.byType == sim::kTypeSystem && f.byCode == kItemExtra) values.push_back(f.payload[0]);
  EXPECT_EQ(values, sent);
}

// The view's log lines while it runs, its info lines included.
class ViewLog {
 public:
  ViewLog() {
    s_lines.clear();
    QLoggingCategory::setFilterRules("lumora.view.info=true");
    m_old = qInstallMessageHandler([](QtMsgType, const QMessageLogContext& ctx, const QString& s) {
      if (QByteArray(ctx.category) == "lumora.view") s_lines << s;
    });
  }
  ~ViewLog() {
    qInstallMessageHandler(m_old);
    QLoggingCategory::setFilterRules(QString());
  }
  static inline QStringList s_lines;

 private:
  QtMessageHandler m_old = nullptr;
};

TEST_F(ViewTest, AnUnknownCommandIsLoggedAsSuchAndDoesNothing) {
  CLumoraView& view = StartOnline();
  ScriptedModal modal;
  ScriptedFiles files;
  const PresetImage before = g_CurPreset;
  std::array<PresetImage, kStoredPresets> stored;
  std::copy_n(g_StoredPreset, kStoredPresets, stored.begin());
  Device().ClearLog();
  const ViewLog log;
  view.OnCommand(54321);
  EXPECT_EQ(ViewLog::s_lines, QStringList{"unknown command 54321"});
  EXPECT_TRUE(modal.m_seen.isEmpty());
  EXPECT_TRUE(files.m_requests.empty());
  // Nothing changed in the program, and the processor heard nothing new.
  EXPECT_EQ(std::memcmp(&before, &g_CurPreset, sizeof before), 0);
  EXPECT_EQ(std::memcmp(stored.data(), g_StoredPreset, sizeof g_StoredPreset), 0);
  for (const auto& f : m_sim.WritesOfCommandsSoFar())
    ADD_FAILURE() << int(f.byType) << "," << int(f.byCode);
}

// A link without firmware update: the command is known, and does nothing.
TEST_F(ViewTest, FirmwareCommandOnALinkWithoutUpdateIsLoggedAndDoesNothing) {
  CKTV_Data data;
  const auto ini = m_sim.settings.Open();
  lumora::ModelEventHub events;
  CLumoraView view(*ini, &data, events, nullptr, nullptr);
  view.OnInitialUpdate();
  ScriptedModal modal;
  const ViewLog log;
  view.OnCommand(viewcmd::kFirmware);
  EXPECT_EQ(ViewLog::s_lines, QStringList{"no firmware update on this link"});
  EXPECT_TRUE(modal.m_seen.isEmpty());
}

TEST_F(ViewTest, MissingHelpFileShowsTheOneButtonBox) {
  CLumoraView& view = Start();
  ScriptedModal modal;
  QString text, caption, button;
  modal.Then([&](QDialog& dlg) {
    auto& box = static_cast<CMessageBox&>(dlg);
    text = box.m_strText;
    caption = box.windowTitle();
    button = box.CancelButton()->text();
    EXPECT_FALSE(box.OkButton()->isVisible());
  });
  view.OnCommand(viewcmd::kHelp);
  EXPECT_TRUE(view.HelpFile().endsWith("/EN_Help.chm"));
  EXPECT_EQ(text, "Not find help file!");
  EXPECT_EQ(caption, "Help");
  EXPECT_EQ(button, "Quit");
}

TEST_F(ViewTest, FactoryResetReachesTheProcessorAndTellsWhenOffline) {
  CLumoraView& view = StartOnline();
  ScriptedModal modal;
  QString notice;
  int interval = 0;
  modal.Then([](QDialog& dlg) { dlg.reject(); });  // Cancel
  Device().ClearLog();
  view.OnCommand(viewcmd::kFactoryReset);
  modal.Then([](QDialog& dlg) { dlg.accept(); });
  const std::string strPath = m_sim.backend.Path();
  view.OnCommand(viewcmd::kFactoryReset);
  ASSERT_TRUE(QTest::qWaitFor([&] { return Device().FactoryResetCount() > 0; }, SimView::kWait));
  // Only the accepted one went out, the first write since the cancelled one.
  EXPECT_EQ(m_sim.SystemWrites().front(), kItemFactoryReset);
  EXPECT_EQ(Device().FactoryResetCount(), 1);
  // The processor restarts, which over USB is an unplug: the program says the link is lost and
  // connects again once it is back.
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        return m_sim.backend.Path() != strPath &&
               Link().Controller().Usb().UsbPath() == m_sim.backend.Path();
      },
      SimView::kWait));
  ASSERT_TRUE(m_sim.WaitOnline());
  EXPECT_EQ(modal.m_seen, (QStringList{"CINIT", "CINIT", "CMessageBox"}));
  // Offline it reaches nothing, and the user is told.
  view.OnCommand(viewcmd::kConnect);  // disconnects
  ASSERT_FALSE(Link().IsLinked());
  modal.Then([](QDialog& dlg) { dlg.accept(); });
  modal.Then([&](QDialog& dlg) {
    notice = static_cast<CMessageBox&>(dlg).m_strText;
    interval = static_cast<CMessageBox&>(dlg).AutoCloseInterval();
  });
  view.OnCommand(viewcmd::kFactoryReset);
  EXPECT_EQ(notice, "No connection can be opened");
  EXPECT_EQ(interval, 2000);
  EXPECT_EQ(Device().FactoryResetCount(), 1);
}

TEST_F(ViewTest, MixerRefusedDuringASourceSwitch) {
  CLumoraView& view = Start();
  lumora::sim::SimClock clock;
  Link().Controller().UseSourceGuardClock(clock);
  ScriptedModal modal;
  Link().Senders().BeginSourceSwitch();
  view.OnCommand(viewcmd::kMixer);
  EXPECT_EQ(modal.m_seen, QStringList{"CMessageBox"});
  clock.SleepFor(std::chrono::seconds(1));
  Link().Controller().OnSourceGuardTimer();
  view.OnCommand(viewcmd::kMixer);
  EXPECT_EQ(modal.m_seen, (QStringList{"CMessageBox", "CPopuMixInput"}));
  // The menu's mixer command and the advanced settings command open their dialogs too.
  view.OnCommand(viewcmd::kMixerMenu);
  view.OnCommand(viewcmd::kAdvanced);
  EXPECT_EQ(modal.m_seen,
            (QStringList{"CMessageBox", "CPopuMixInput", "CPopuMixInput", "CAdv_Seting"}));
  EXPECT_EQ(g_pAdvDlg.data(), nullptr);
}

TEST_F(ViewTest, KeysNeitherCloseNorNavigate) {
  CLumoraView& view = Start();
  QWidget* pField = view.m_editSpare;
  pField->show();
  pField->setFocus();
  QKeyEvent up(QEvent::KeyPress, Qt::Key_Up, Qt::NoModifier);
  EXPECT_TRUE(view.eventFilter(pField, &up));
  // Tab takes the focus to the output page's first band.
  QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
  EXPECT_TRUE(view.eventFilter(pField, &tab));
  EXPECT_EQ(view.window()->focusWidget(), Output().Control(5200));
  QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
  EXPECT_FALSE(view.eventFilter(pField, &enter));
  EXPECT_TRUE(view.isVisible());
  QKeyEvent letter(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier);
  EXPECT_FALSE(view.eventFilter(pField, &letter));
}

TEST_F(ViewTest, TabAndArrowKeysReachAFocusedNumericFieldOnAPage) {
  CLumoraView& view = Start();
  view.show();
  // A numeric field of the output page, as a real page has, counting the keys it gets.
  struct Field : CNumEdit {
    using CNumEdit::CNumEdit;
    QList<int> keys;
    bool event(QEvent* e) override {
      if (e->type() == QEvent::KeyPress) keys << static_cast<QKeyEvent*>(e)->key();
      return CNumEdit::event(e);
    }
  };
  auto* pField = new Field(view.OutputDlg().Widget(), 5200);
  pField->setGeometry(10, 10, 60, 20);
  pField->show();
  pField->setFocus();
  for (Qt::Key key : {Qt::Key_Up, Qt::Key_Down, Qt::Key_Tab}) QTest::keyClick(pField, key);
  EXPECT_EQ(pField->keys, (QList<int>{Qt::Key_Up, Qt::Key_Down, Qt::Key_Tab}));
  // The view's own control still never sees them.
  struct Own : QWidget {
    using QWidget::QWidget;
    int nKeys = 0;
    bool event(QEvent* e) override {
      if (e->type() == QEvent::KeyPress) ++nKeys;
      return QWidget::event(e);
    }
  };
  auto* pOwn = new Own(&view);
  pOwn->setFocusPolicy(Qt::StrongFocus);
  pOwn->show();
  pOwn->setFocus();
  for (Qt::Key key : {Qt::Key_Up, Qt::Key_Down, Qt::Key_Tab}) QTest::keyClick(pOwn, key);
  EXPECT_EQ(pOwn->nKeys, 0);
}

TEST_F(ViewTest, DraggingTheBackgroundMovesTheWindow) {
  QWidget frame;
  frame.setFixedSize(1284, 724);
  g_bChineseUi = false;
  CKTV_Data data;
  const auto ini = m_sim.settings.Open();
  lumora::ModelEventHub events;
  CLumoraView view(*ini, &data, events, nullptr, nullptr, &frame);
  view.OnInitialUpdate();
  frame.move(100, 100);
  frame.show();
  QCoreApplication::processEvents();
  const QPoint start = frame.pos();
  QTest::mousePress(&view, Qt::LeftButton, {}, QPoint(700, 40));
  QMouseEvent move(QEvent::MouseMove, QPointF(730, 60), view.mapToGlobal(QPointF(730, 60)),
                   Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&view, &move);
  QTest::mouseRelease(&view, Qt::LeftButton, {}, QPoint(730, 60));
  EXPECT_EQ(frame.pos(), start + QPoint(30, 20));
  EXPECT_FALSE(view.m_bDragging);
}

}  // namespace

namespace {

TEST_F(ViewTest, ScreenshotsOfTheMainWindowOfflineInBothLanguages) {
  for (bool chinese : {false, true}) {
    m_sim.view.reset();
    m_sim.settings.Open()->Write("DspMcu", "Language", chinese ? "Chinese" : "English");
    CLumoraView& view = Start(chinese);
    const QImage img = view.grab().toImage();
    EXPECT_EQ(img.size(), QSize(1284, 724));
    lumora::test::SaveShot(img, chinese ? "main_window_offline_cn" : "main_window_offline_en");
  }
}

TEST_F(ViewTest, OnlineLookAndTheCustomNameFollowTheLanguage) {
  CLumoraView& view = Start(false);
  g_bOnline = true;
  g_DevSys.cur_password_data[0] = 0;
  view.m_btnPresetName->setText("Custom");
  view.ApplyLanguage(true);
  EXPECT_EQ(view.m_btnPresetName->text(), QString::fromUtf8("自定义"));
  lumora::test::SaveShot(view.grab().toImage(), "main_window_online_cn");
  view.ApplyLanguage(true);
  EXPECT_EQ(view.m_btnPresetName->text(), "Custom");
  lumora::test::SaveShot(view.grab().toImage(), "main_window_online_en");
  // A stored preset's name is its own in both languages.
  g_DevSys.cur_password_data[0] = 2;
  view.ApplyLanguage(true);
  EXPECT_EQ(view.m_btnPresetName->text(), "Custom");
}

}  // namespace
