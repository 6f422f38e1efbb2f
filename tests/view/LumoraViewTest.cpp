// The main view: first update, pages, language, commands, private messages, keys and the stop.
#include <gtest/gtest.h>

#include <QApplication>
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
#include "platform/qt/PostedMessage.h"
#include "tests/support/StandInPages.h"
#include "tests/view/ViewTestSupport.h"
#include "view/LumoraView.h"
#include "view/PresetCommands.h"
#include "view/SaveData_Dlg.h"
#include "view/ViewGlobals.h"

using lumora::test::RecordingLink;
using lumora::test::ScriptedModal;
using lumora::test::TempSettings;

namespace {

class FakePresets : public PresetCommands {
 public:
  void OnCommand(int nId) override { m_calls << QString("Preset(%1)").arg(nId); }
  SaveOutcome SavePresetFile() override {
    m_calls << "SavePresetFile";
    return m_outcome;
  }
  QStringList m_calls;
  SaveOutcome m_outcome = SaveOutcome::Saved;
};

class ViewTest : public ::testing::Test {
 protected:
  void SetUp() override { InitData(); }

  // Builds the view as start-up does; the settings file may be prepared first.
  CLumoraView& Start(bool bChineseLocale = false) {
    g_bChineseUi = bChineseLocale;
    m_pData = std::make_unique<CKTV_Data>();
    m_pIni = m_tmp.Open();
    auto link = std::make_unique<RecordingLink>();
    m_pLink = link.get();
    auto presets = std::make_unique<FakePresets>();
    m_pPresets = presets.get();
    m_pView = std::make_unique<CLumoraView>(*m_pIni, m_pData.get(), m_events, std::move(link),
                                            std::move(presets));
    m_pView->SetPageFactory(std::make_unique<CStandInPageFactory>());
    m_pView->OnInitialUpdate();
    m_pView->show();
    QCoreApplication::processEvents();
    return *m_pView;
  }
  CStandInOutputPage& Output() { return static_cast<CStandInOutputPage&>(m_pView->OutputDlg()); }
  void Post(unsigned nMessage) {
    lumora::platform::PostMessageTo(m_pView.get(), nMessage, 0, 0);
    QCoreApplication::processEvents();
  }

  TempSettings m_tmp;
  std::unique_ptr<lumora::platform::IniSettings> m_pIni;
  std::unique_ptr<CKTV_Data> m_pData;
  lumora::ModelEventHub m_events;
  std::unique_ptr<CLumoraView> m_pView;
  RecordingLink* m_pLink = nullptr;
  FakePresets* m_pPresets = nullptr;
};

TEST_F(ViewTest, FirstUpdateBuildsThePagesShowsOutputAndAsksForTheConnection) {
  CLumoraView& view = Start();
  const QStringList& calls = Output().m_calls;
  ASSERT_GE(calls.size(), 3);
  // The page got its services in its constructor: the view's parameter set, the link's senders,
  // the host and the hub the view was given.
  EXPECT_EQ(&Output().m_services.data, view.Data());
  EXPECT_EQ(&Output().m_services.senders, &view.Link().Senders());
  EXPECT_EQ(&Output().m_services.events, &m_events);
  EXPECT_EQ(&Output().m_services.host, static_cast<lumora::PageHost*>(&view));
  EXPECT_GE(Output().CountOf("RefreshAll"), 1);
  EXPECT_TRUE(calls.contains("ShowPanel(5)"));
  EXPECT_GT(calls.lastIndexOf("SelectOutputChannel"), calls.lastIndexOf("ShowPanel(5)"));
  EXPECT_TRUE(view.OutputDlg().Widget()->isVisible());
  EXPECT_FALSE(view.InputDlg().Widget()->isVisible());
  EXPECT_FALSE(view.LevelDlg().Widget()->isVisible());
  // The start-up connection is posted, so it runs after the window exists.
  EXPECT_EQ(m_pLink->m_calls.count("StartupConnect"), 1);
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

TEST_F(ViewTest, FirstUpdateGivesEveryOutputTheMixOfItsRole) {
  const std::uint8_t roles[8] = {1, 7, 2, 8, 19, 0, 22, 23};
  std::memcpy(&g_byRoleState[kRoleOfOutput], roles, sizeof roles);
  for (auto& out : g_CurPreset.out) std::fill_n(out.data() + OutBlock::kHiMix, 14, 77);
  Start();
  // High-level 1 and 2, Bluetooth L and R, AUX 1 and 2 of each output as its role calls for.
  const std::array<std::uint8_t, 6> left{100, 0, 100, 0, 100, 0}, right{0, 100, 0, 100, 0, 100},
      centre{50, 50, 50, 50, 50, 50}, none{};
  const std::array<std::uint8_t, 6> want[8] = {left, right, left, right, centre, none, left, right};
  for (int i = 0; i < 8; ++i) {
    SCOPED_TRACE(i);
    const CKTV_OutData& out = *m_pData->GetOutput(i);
    const std::uint8_t* pMix =
        g_CurPreset.out[static_cast<std::size_t>(i)].data() + OutBlock::kHiMix;
    EXPECT_EQ((std::array<std::uint8_t, 6>{pMix[0], pMix[1], pMix[6], pMix[7], pMix[8], pMix[9]}),
              want[i]);
    EXPECT_EQ((std::array<std::uint8_t, 6>{out.GetHiLevelMix(0), out.GetHiLevelMix(1),
                                           out.GetBluetoothMixL(), out.GetBluetoothMixR(),
                                           out.GetAuxMix(0), out.GetAuxMix(1)}),
              want[i]);
  }
}

TEST_F(ViewTest, FirstRunStoresTheLocaleLanguageAndALaterRunFollowsTheStoredOne) {
  Start(true);
  EXPECT_TRUE(g_bChineseUi);
  EXPECT_EQ(m_pIni->Read("DspMcu", "Language").value_or(""), "Chinese");
  m_pView.reset();
  m_tmp.Open()->Write("DspMcu", "Language", "English");
  Start(true);
  EXPECT_FALSE(g_bChineseUi);
  EXPECT_EQ(m_pView->BackgroundId(), 284);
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
  EXPECT_EQ(m_pIni->Read("DspMcu", "Language").value_or(""), "Chinese");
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
  m_pView.reset();
  m_tmp.Open()->Write("DspMcu", "Language", "Chinese");
  Start(false);
  EXPECT_EQ(cancel(), QString::fromUtf8("取消"));
  m_pView.reset();
  EXPECT_EQ(cancel(), "Cancel");
}

TEST_F(ViewTest, PresetMenuNeedsALinkForDeviceAndAllPresetsEntries) {
  CLumoraView& view = Start();
  for (bool linked : {false, true}) {
    m_pLink->m_bLinked = linked;
    view.OnCommand(viewcmd::kPresets);
    for (QAction* a : view.PresetsMenu()->actions()) {
      if (a->isSeparator()) continue;
      const int id = a->data().toInt();
      const bool fileEntry = id == viewcmd::kLoadPresetFile || id == viewcmd::kSavePresetFile;
      EXPECT_EQ(a->isEnabled(), fileEntry || linked) << id;
    }
    view.PresetsMenu()->hide();
  }
  view.OnCommand(viewcmd::kLoadDevicePreset);
  EXPECT_EQ(m_pPresets->m_calls, QStringList{"Preset(720)"});
}

TEST_F(ViewTest, InputTypeChoice) {
  CLumoraView& view = Start();
  g_DevSys.pc_source_set[0] = 1;
  m_pLink->m_calls.clear();
  view.m_btnInputType->OnDropListSelect(0);  // entry 0 is type 1: already active
  QCoreApplication::processEvents();
  EXPECT_TRUE(m_pLink->m_calls.isEmpty());
  view.m_btnInputType->OnDropListSelect(3);  // Player, type 5
  QCoreApplication::processEvents();
  EXPECT_EQ(m_pLink->m_calls, (QStringList{"BeginSourceSwitch", "Send(2)", "Send(8)"}));
  EXPECT_EQ(g_DevSys.pc_source_set[0], 5);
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
  CLumoraView& view = Start();
  ScriptedModal modal;
  modal.Then([](QDialog& dlg) { static_cast<CSaveData_Dlg&>(dlg).CancelButton()->click(); });
  QSignalSpy closes(&view, &CLumoraView::closeRequested);
  m_pLink->m_calls.clear();
  view.OnCommand(viewcmd::kExit);
  EXPECT_TRUE(m_pLink->m_calls.isEmpty());
  EXPECT_EQ(closes.count(), 0);
  EXPECT_FALSE(view.m_bShuttingDown);
}

TEST_F(ViewTest, ExitWithNoStopsTheLinkInOrderOnce) {
  CLumoraView& view = Start();
  ScriptedModal modal;
  modal.Then([](QDialog& dlg) { static_cast<CSaveData_Dlg&>(dlg).NoButton()->click(); });
  QSignalSpy closes(&view, &CLumoraView::closeRequested);
  m_pLink->m_calls.clear();
  view.OnCommand(viewcmd::kExit);
  const QStringList stop{"StopTransferThread", "ReleaseUsbDevicePath", "StopPing"};
  EXPECT_EQ(m_pLink->m_calls, stop);
  EXPECT_EQ(closes.count(), 1);
  EXPECT_TRUE(view.m_bShuttingDown);
  EXPECT_TRUE(m_pPresets->m_calls.isEmpty());
  view.StopLink();  // the frame's close calls it again: nothing more happens
  EXPECT_EQ(m_pLink->m_calls, stop);
}

TEST_F(ViewTest, ClosingAnotherWayStopsOnce) {
  const QStringList stop{"StopTransferThread", "ReleaseUsbDevicePath", "StopPing"};
  for (bool frameClosedFirst : {false, true}) {
    Start();
    auto log = m_pLink->m_pLog;
    log->clear();
    if (frameClosedFirst) m_pView->StopLink();  // the frame's close runs it first
    m_pView.reset();
    EXPECT_EQ(*log, stop) << frameClosedFirst;
  }
}

TEST_F(ViewTest, FailedSaveAtExitAsksBeforeQuittingAndACancelledOneStays) {
  CLumoraView& view = Start();
  m_pPresets->m_outcome = SaveOutcome::Failed;
  ScriptedModal modal;
  QString question;
  modal.Then([](QDialog& dlg) { static_cast<CSaveData_Dlg&>(dlg).YesButton()->click(); });
  modal.Then([&](QDialog& dlg) {
    auto& box = static_cast<CMessageBox&>(dlg);
    question = box.m_strText;
    box.CancelButton()->click();  // No: stay
  });
  QSignalSpy closes(&view, &CLumoraView::closeRequested);
  m_pLink->m_calls.clear();
  view.OnCommand(viewcmd::kExit);
  EXPECT_EQ(m_pPresets->m_calls, QStringList{"SavePresetFile"});
  EXPECT_EQ(question, "The presets file was not saved. Exit anyway?");
  EXPECT_EQ(closes.count(), 0);
  EXPECT_TRUE(m_pLink->m_calls.isEmpty());
  // Cancel in the file dialog goes back to the program: nothing saved, nothing stopped.
  m_pPresets->m_outcome = SaveOutcome::Cancelled;
  modal.Then([](QDialog& dlg) { static_cast<CSaveData_Dlg&>(dlg).YesButton()->click(); });
  view.OnCommand(viewcmd::kExit);
  EXPECT_EQ(m_pPresets->m_calls.count("SavePresetFile"), 2);
  EXPECT_EQ(closes.count(), 0);
  EXPECT_TRUE(m_pLink->m_calls.isEmpty());
  EXPECT_FALSE(view.m_bShuttingDown);
  // A save that worked goes on to the stop.
  m_pPresets->m_outcome = SaveOutcome::Saved;
  modal.Then([](QDialog& dlg) { static_cast<CSaveData_Dlg&>(dlg).YesButton()->click(); });
  view.OnCommand(viewcmd::kExit);
  EXPECT_EQ(closes.count(), 1);
}

TEST_F(ViewTest, DataErrorYesLoadsDefaultsNoStopsTheProgram) {
  CLumoraView& view = Start();
  ScriptedModal modal;
  QString text;
  modal.Then([&](QDialog& dlg) {
    text = static_cast<CMessageBox&>(dlg).m_strText;
    static_cast<CMessageBox&>(dlg).OkButton()->click();  // Yes
  });
  g_bDataLocked = true;
  g_bOutMapDirty = true;
  const int refreshes = Output().CountOf("RefreshAll");
  Post(WM_DATA_ERROR);
  EXPECT_TRUE(text.startsWith("File Data Error!"));
  EXPECT_FALSE(g_bDataLocked);
  // Defaults carry no locked map: nothing is left to send as a changed map.
  EXPECT_FALSE(g_bOutMapDirty);
  EXPECT_EQ(Output().CountOf("RefreshAll"), refreshes + 1);
  EXPECT_EQ(Output().m_calls.last(), "SetEncryptedView(0)");
  QSignalSpy closes(&view, &CLumoraView::closeRequested);
  modal.Then([](QDialog& dlg) { static_cast<CMessageBox&>(dlg).CancelButton()->click(); });
  m_pLink->m_calls.clear();
  Post(WM_DATA_ERROR);
  EXPECT_EQ(m_pLink->m_calls,
            (QStringList{"StopTransferThread", "ReleaseUsbDevicePath", "StopPing"}));
  EXPECT_EQ(closes.count(), 1);
}

TEST_F(ViewTest, EqModeSwitchAsksThenFlipsTheModeAndLoadsThatModesDefaults) {
  CLumoraView& view = Start();
  ScriptedModal modal;
  QString text;
  g_DevSys.system_data[DeviceSystemBlock::kEqBandMode] = 0;
  g_CurPreset.out[0].bytes.fill(0x33);
  // No: nothing changes.
  modal.Then([&](QDialog& dlg) {
    text = static_cast<CMessageBox&>(dlg).m_strText;
    static_cast<CMessageBox&>(dlg).CancelButton()->click();
  });
  view.OnCommand(viewcmd::kEqMode);
  EXPECT_TRUE(text.startsWith("This is 31 EQ Mode\n")) << text.toStdString();
  EXPECT_EQ(g_DevSys.system_data[DeviceSystemBlock::kEqBandMode], 0);
  EXPECT_EQ(g_CurPreset.out[0].bytes[0], 0x33);
  EXPECT_EQ(Output().CountOf("SetEqMode(1)"), 0);
  // Yes: 10-band mode with its defaults, the output page laid out again.
  modal.Then([](QDialog& dlg) { static_cast<CMessageBox&>(dlg).OkButton()->click(); });
  view.OnCommand(viewcmd::kEqMode);
  EXPECT_NE(g_DevSys.system_data[DeviceSystemBlock::kEqBandMode], 0);
  EXPECT_EQ(g_CurPreset.out[0].bytes, g_DefOutBlock10[0].bytes);
  EXPECT_EQ(Output().m_calls.last(), "SetEqMode(1)");
  // And back to 31 bands.
  modal.Then([&](QDialog& dlg) {
    text = static_cast<CMessageBox&>(dlg).m_strText;
    static_cast<CMessageBox&>(dlg).OkButton()->click();
  });
  view.OnCommand(viewcmd::kEqMode);
  EXPECT_TRUE(text.startsWith("This is 10 EQ Mode\n"));
  EXPECT_EQ(g_DevSys.system_data[DeviceSystemBlock::kEqBandMode], 0);
  EXPECT_EQ(g_CurPreset.out[0].bytes, g_DefOutBlock31[0].bytes);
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
    g_strLockPassword.clear();
    Output().m_calls.clear();
    Output().m_events.clear();
    Post(WM_LOCK_STATE_CHANGED);
    EXPECT_EQ(Output().m_events,
              (QStringList{QString("LockChanged(-1,%1)").arg(int(c.locked)),
                           QString("EqMode(-1,%1)").arg(int(c.mode)), "ImageLoaded(-1,0)"}));
    EXPECT_EQ(Output().m_nUnderLock, 0);
    EXPECT_EQ(g_strLockPassword, c.locked ? "ab12cd" : "");
    EXPECT_EQ(pField[1], c.mode);
    EXPECT_EQ(g_DevSys.system_data[DeviceSystemBlock::kEqBandMode], c.mode);
    const QStringList expected{QString("SetEncryptedView(%1)").arg(int(c.locked)),
                               QString("SetEqModeButton(%1)").arg(int(c.mode)), "RefreshAll",
                               "ShowMasterVolume"};
    EXPECT_EQ(Output().m_calls, expected);
    EXPECT_EQ(view.m_btnLock->IsToggled(), c.locked);
    m_pView.reset();
  }
}

TEST_F(ViewTest, TheEqModeSwitchStartsOverAndTellsThePagesWithTheLockFree) {
  CLumoraView& view = Start();
  g_DevSys.system_data[DeviceSystemBlock::kEqBandMode] = 0;
  Output().m_calls.clear();
  Output().m_events.clear();
  {
    ScriptedModal modal;
    modal.Then([](QDialog& dlg) { static_cast<CMessageBox&>(dlg).OkButton()->click(); });
    view.OnCommand(viewcmd::kEqMode);
  }
  EXPECT_EQ(g_DevSys.system_data[DeviceSystemBlock::kEqBandMode], 1);
  EXPECT_EQ(Output().m_events, (QStringList{"ImageLoaded(-1,0)", "LockChanged(-1,0)"}));
  EXPECT_EQ(Output().m_calls.last(), "SetEqMode(1)");
  EXPECT_EQ(Output().m_nUnderLock, 0);
  EXPECT_EQ(static_cast<CStandInInputPage&>(view.InputDlg()).m_nUnderLock, 0);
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

TEST_F(ViewTest, LinkPairsJoinOnlyWhatTheEqModeAllows) {
  const struct {
    bool tenBands;
    int direction;
    QStringList calls;
    std::array<int, 3> groups;  // link groups of outputs 1, 2 and 7 afterwards
  } cases[] = {
      {false, 0, {"Mute(0)", "Copy(0,1)", "Mute(1)"}, {0, 0, 6}},
      {true, 0, {"Mute(0)", "Copy(0,6)", "Copy(0,1)", "Mute(1)"}, {0, 0, 0}},
      // The source's own group is left as it was.
      {true, 1, {"Mute(0)", "Copy(6,0)", "Copy(1,0)", "Mute(1)"}, {1, 1, 3}},
  };
  CLumoraView& view = Start();
  for (const auto& c : cases) {
    for (int i = 0; i < 8; ++i) g_nLinkGroup[i] = i;
    g_nLinkGroup[6] = 3;  // a stale group is put right
    g_LinkPairs[0] = {0, 6, true};
    g_LinkPairs[1] = {0, 1, true};
    g_LinkPairs[2] = {2, 3, false};
    g_LinkPairs[3] = {4, 5, false};
    g_DevSys.system_data[DeviceSystemBlock::kEqBandMode] = c.tenBands;
    m_pLink->m_calls.clear();
    EXPECT_TRUE(view.ApplyLinkPairs(c.direction));
    EXPECT_EQ(m_pLink->m_calls, c.calls) << c.tenBands << c.direction;
    EXPECT_EQ((std::array<int, 3>{g_nLinkGroup[0], g_nLinkGroup[1], g_nLinkGroup[6]}), c.groups);
  }
  for (OutPair& pair : g_LinkPairs) pair.bValid = false;
  EXPECT_FALSE(view.ApplyLinkPairs(0));
}

TEST_F(ViewTest, SoundFieldButtonsSendOnlyAChange) {
  CLumoraView& view = Start();
  g_DevSys.sound_delay_field[DeviceSystemBlock::kSoundFieldButton] = 1;
  m_pLink->m_calls.clear();
  view.OnCommand(viewcmd::kField0 + 1);
  EXPECT_TRUE(m_pLink->m_calls.isEmpty());
  view.OnCommand(viewcmd::kField0 + 3);
  EXPECT_EQ(m_pLink->m_calls, QStringList{"Send(64)"});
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
               {1, true, 10, 20, false}};
  CLumoraView& view = Start();
  for (const auto& c : cases) {
    g_DevSys.pc_source_set[0] = static_cast<std::uint8_t>(c.type);
    g_DevSys.system_extra[0] = static_cast<std::uint8_t>(c.stored);
    m_pLink->m_bLinked = c.readAll;
    m_pLink->m_calls.clear();
    view.m_sliderVolume->SetPos(c.pos);
    emit view.m_sliderVolume->sliderMoved(viewcmd::kVolumeSlider, c.pos);
    EXPECT_EQ(m_pLink->m_calls, c.sends ? QStringList{"Send(8)"} : QStringList{}) << c.type;
    EXPECT_EQ(g_DevSys.system_extra[0], c.sends ? c.pos : c.stored);
  }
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
  CLumoraView& view = Start();
  ScriptedModal modal;
  m_pLink->m_calls.clear();
  const ViewLog log;
  view.OnCommand(54321);
  EXPECT_EQ(ViewLog::s_lines, QStringList{"unknown command 54321"});
  // A link without firmware update: the command is known, and does nothing either.
  view.OnCommand(viewcmd::kFirmware);
  EXPECT_EQ(ViewLog::s_lines.value(1), "no firmware update on this link");
  EXPECT_TRUE(m_pLink->m_calls.isEmpty());
  EXPECT_TRUE(m_pPresets->m_calls.isEmpty());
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

TEST_F(ViewTest, FactoryResetQueuesItem96AndTellsWhenOffline) {
  CLumoraView& view = Start();
  ScriptedModal modal;
  QString notice;
  int interval = 0;
  modal.Then([](QDialog& dlg) { dlg.reject(); });  // Cancel
  m_pLink->m_calls.clear();
  view.OnCommand(viewcmd::kFactoryReset);
  EXPECT_TRUE(m_pLink->m_calls.isEmpty());
  modal.Then([](QDialog& dlg) { dlg.accept(); });
  modal.Then([&](QDialog& dlg) {
    notice = static_cast<CMessageBox&>(dlg).m_strText;
    interval = static_cast<CMessageBox&>(dlg).AutoCloseInterval();
  });
  view.OnCommand(viewcmd::kFactoryReset);
  EXPECT_EQ(m_pLink->m_calls, QStringList{"Send(96)"});
  EXPECT_EQ(notice, "No connection can be opened");
  EXPECT_EQ(interval, 2000);
}

TEST_F(ViewTest, MixerRefusedDuringASourceSwitch) {
  CLumoraView& view = Start();
  ScriptedModal modal;
  m_pLink->m_bSwitching = true;
  view.OnCommand(viewcmd::kMixer);
  EXPECT_EQ(modal.m_seen, QStringList{"CMessageBox"});
  m_pLink->m_bSwitching = false;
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
  QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
  const int focusCalls = Output().CountOf("EnsureEditFocus");
  EXPECT_TRUE(view.eventFilter(pField, &tab));
  EXPECT_EQ(Output().CountOf("EnsureEditFocus"), focusCalls + 1);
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
  m_pData = std::make_unique<CKTV_Data>();
  m_pIni = m_tmp.Open();
  CLumoraView view(*m_pIni, m_pData.get(), m_events, nullptr, nullptr, &frame);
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
    m_pView.reset();
    m_tmp.Open()->Write("DspMcu", "Language", chinese ? "Chinese" : "English");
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
