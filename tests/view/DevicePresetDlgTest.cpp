// The device-preset dialog, the name dialog and the preset lock with its password dialog.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <cstring>

#include "controls/BitButton.h"
#include "controls/ChEnEdit.h"
#include "controls/SharedResources.h"
#include "controls/core/grid/GridNotify.h"
#include "controls/dialogs/MessageBox.h"
#include "controls/grid/ComboGridCtrl.h"
#include "model/Conversions.h"
#include "model/DeviceImage.h"
#include "model/Globals.h"
#include "model/InitData.h"
#include "model/KTVData.h"
#include "model/PresetLock.h"
#include "tests/support/StandInPages.h"
#include "tests/view/PresetTestSupport.h"
#include "view/LumoraView.h"
#include "view/ProgramDlg.h"
#include "view/SaveDlg.h"
#include "view/UnlockDlg.h"
#include "view/ViewPresetCommands.h"

using lumora::model::kLockEqModeOffset;
using lumora::model::kLockMarkerOffset;
using lumora::test::PresetLink;
using lumora::test::SaveShot;
using lumora::test::ScriptedModal;
using lumora::test::TempSettings;

namespace {

class FakeSlotHost : public PresetSlotHost {
 public:
  bool IsLinked() const override { return m_bLinked; }
  void ReadPresetFromDevice(int n) override { m_calls << QString("ReadPreset(%1)").arg(n); }
  void ShowPresetNameDirty(bool b) override { m_calls << QString("NameDirty(%1)").arg(int(b)); }
  void SendAllToDevice(int n, bool b) override {
    m_calls << QString("SendAll(%1,%2)").arg(n).arg(int(b));
  }
  void DeleteCurrentPreset(int n) override { m_calls << QString("DeleteCurrent(%1)").arg(n); }
  void SendCommand(int nItem, int nArg) override {
    m_calls << QString("Send(%1,%2)").arg(nItem).arg(nArg);
  }
  void ShowConnectFailed() override { m_calls << "ConnectFailed"; }
  QStringList m_calls;
  bool m_bLinked = true;
};

std::string SlotName(int nSlot) { return BytesToString(g_StoredPreset[nSlot - 1].data(), 16); }

class ProgramDlgTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InitData();
    CreateSharedResources();
    g_bChineseUi = false;
    g_bOnline = true;
    const char* names[6] = {"Factory", "Club night", "", "Bass boost", "Road trip", "Quiet"};
    for (int i = 0; i < 6; ++i) StringToField(g_StoredPreset[i].data(), 16, names[i]);
  }
  void TearDown() override { g_bOnline = false; }
  // Opens the dialog in a mode, as the view does.
  std::unique_ptr<CProgramDlg> Open(int nMode) {
    auto dlg = std::make_unique<CProgramDlg>();
    dlg->m_pView = &m_host;
    dlg->m_nMode = nMode;
    dlg->show();
    QApplication::processEvents();
    return dlg;
  }
  // The save dialog that follows a save request answers with this name (nothing: Cancel).
  void NameWillBe(const QString& name) {
    m_modal.Then([name](QDialog& dlg) {
      auto& save = static_cast<CSaveDlg&>(dlg);
      save.m_editName->setText(name);
      save.m_btnOk->click();
    });
  }
  void MessageWillBeAnswered(bool bYes = true) {
    lumora::test::AnswerMessage(m_modal, m_messages, bYes);
  }

  FakeSlotHost m_host;
  ScriptedModal m_modal;
  QStringList m_messages;
};

TEST_F(ProgramDlgTest, OpensWithTheSlotNamesAndTheModeTexts) {
  const struct {
    int mode;
    const char* title;
    const char* action;
  } cases[] = {{0, "Load Machine Preset", "Load"},
               {1, "Save As Machine Preset", "Save"},
               {2, "Delete Machine Preset", "Delete"}};
  for (const auto& c : cases) {
    auto dlg = Open(c.mode);
    EXPECT_EQ(dlg->windowTitle(), c.title);
    EXPECT_EQ(dlg->m_btnAction->text(), c.action);
    EXPECT_EQ(dlg->m_btnQuit->text(), "Quit");
    EXPECT_EQ(g_pProgramDlg.data(), static_cast<QWidget*>(dlg.get()));
    EXPECT_EQ(dlg->m_Grid->GetItemText(0, 1), "Preset");
    EXPECT_EQ(dlg->m_Grid->GetItemText(2, 1), "Club night");
    EXPECT_EQ(dlg->m_Grid->GetItemText(6, 0), "6");
    EXPECT_EQ(dlg->m_Grid->GetFocusCell(), CGridCellId(1, 1));
    // Every slot stands whole in the grid, none scrolled out of sight.
    EXPECT_TRUE(dlg->m_Grid->IsCellVisible(6, 1));
    EXPECT_EQ(dlg->m_Grid->GetScrollMax(grid::SB_VERT), 0);
    int nHeight = 0;
    for (int r = 0; r < dlg->m_Grid->GetRowCount(); ++r) nHeight += dlg->m_Grid->GetRowHeight(r);
    EXPECT_LE(nHeight, dlg->m_Grid->contentsRect().height());
    EXPECT_GE(dlg->m_Grid->GetRowHeight(6), QFontMetrics(g_fontArial16).height());
    if (c.mode == 0) SaveShot(dlg->grab().toImage(), "device_preset_dialog");
  }
  EXPECT_TRUE(g_pProgramDlg.isNull());
}

TEST_F(ProgramDlgTest, SaveAsStoresTheNameInTheSlotAndSendsTheSettingsThere) {
  g_DevSys.system_data[DeviceSystemBlock::kEqBandMode] = 1;
  auto dlg = Open(CProgramDlg::kModeSave);
  dlg->m_Grid->SetFocusCell(3, 1);
  NameWillBe("Evening");
  dlg->m_btnAction->click();
  EXPECT_EQ(SlotName(3), "Evening");
  EXPECT_EQ(BytesToString(g_CurPreset.data(), 16), "Evening");
  EXPECT_EQ(g_StoredPreset[2].data()[kLockEqModeOffset], 1);
  EXPECT_EQ(dlg->m_Grid->GetItemText(3, 1), "Evening");
  EXPECT_EQ(m_host.m_calls, (QStringList{"NameDirty(1)", "SendAll(3,1)"}));
  // Its own current name is not a clash.
  m_host.m_calls.clear();
  NameWillBe("Evening");
  dlg->m_btnAction->click();
  EXPECT_EQ(m_host.m_calls, (QStringList{"NameDirty(1)", "SendAll(3,1)"}));
  EXPECT_TRUE(dlg->isVisible());  // every action leaves the dialog open
}

TEST_F(ProgramDlgTest, RefusedSaveNamesChangeNothingAndSendNothing) {
  const struct {
    QString name;
    bool linked;
    const char* message;  // empty: the connection-failure notice instead
  } cases[] = {{"", true, "The machine preset name can not be empty!"},
               {"     ", true, "The machine preset name can not be all spaces!"},
               {"Road trip", true, "Have been the same machine preset name!"},
               {"Fresh", false, ""}};
  for (const auto& c : cases) {
    m_host.m_bLinked = c.linked;
    m_host.m_calls.clear();
    m_messages.clear();
    auto dlg = Open(CProgramDlg::kModeSave);
    dlg->m_Grid->SetFocusCell(1, 1);
    const PresetImage cur = g_CurPreset;
    NameWillBe(c.name);
    if (*c.message) MessageWillBeAnswered();
    dlg->m_btnAction->click();
    EXPECT_EQ(m_messages.join(""), c.message) << c.name.toStdString();
    EXPECT_EQ(SlotName(1), "Factory");
    EXPECT_EQ(std::memcmp(&cur, &g_CurPreset, sizeof cur), 0);
    EXPECT_EQ(m_host.m_calls, *c.message ? QStringList{} : QStringList{"ConnectFailed"});
  }
  // Names differ by case: "factory" is not "Factory".
  m_host.m_bLinked = true;
  auto dlg = Open(CProgramDlg::kModeSave);
  dlg->m_Grid->SetFocusCell(2, 1);
  NameWillBe("factory");
  dlg->m_btnAction->click();
  EXPECT_EQ(SlotName(2), "factory");
  // A character the device has no code for is stored as "?", not refused as all spaces.
  m_messages.clear();
  NameWillBe(QString::fromUtf8("Größe"));
  dlg->m_btnAction->click();
  EXPECT_TRUE(m_messages.isEmpty()) << m_messages.join("").toStdString();
  EXPECT_EQ(SlotName(2), "Gr??e");
}

TEST_F(ProgramDlgTest, LoadRecallsTheSlotWithItsBandMode) {
  g_StoredPreset[4].data()[kLockEqModeOffset] = ' ';
  g_DevSys.system_data[DeviceSystemBlock::kEqBandMode] = 1;
  auto dlg = Open(CProgramDlg::kModeLoad);
  dlg->m_Grid->SetFocusCell(5, 1);
  dlg->m_btnAction->click();
  EXPECT_EQ(m_host.m_calls, QStringList{"ReadPreset(5)"});
  EXPECT_EQ(BytesToString(g_CurPreset.data(), 16), "Road trip");
  EXPECT_EQ(g_StoredPreset[4].data()[kLockEqModeOffset], 0);
  EXPECT_EQ(g_DevSys.system_data[DeviceSystemBlock::kEqBandMode], 0);
  // Offline, or on the header row, nothing happens.
  m_host.m_calls.clear();
  g_bOnline = false;
  dlg->m_btnAction->click();
  g_bOnline = true;
  dlg->m_Grid->SetFocusCell(0, 1);
  dlg->m_btnAction->click();
  EXPECT_TRUE(m_host.m_calls.isEmpty());
}

TEST_F(ProgramDlgTest, DeleteEmptiesTheSlotAndTellsTheDevice) {
  const struct {
    int current;
    const char* call;
  } cases[] = {{4, "DeleteCurrent(4)"}, {2, "Send(0,4)"}};
  for (const auto& c : cases) {
    StringToField(g_StoredPreset[3].data(), 16, "Bass boost");
    g_DevSys.cur_password_data[0] = static_cast<std::uint8_t>(c.current);
    m_host.m_calls.clear();
    m_messages.clear();
    auto dlg = Open(CProgramDlg::kModeDelete);
    dlg->m_Grid->SetFocusCell(4, 1);
    MessageWillBeAnswered(true);
    dlg->m_btnAction->click();
    EXPECT_EQ(m_messages, QStringList{"Are you delete No.4 preset?"});
    EXPECT_EQ(SlotName(4), "");
    EXPECT_EQ(dlg->m_Grid->GetItemText(4, 1), "");
    EXPECT_EQ(m_host.m_calls, QStringList{c.call});
  }
}

TEST_F(ProgramDlgTest, DeleteKeyAnsweredNoKeepsTheSlotAndItsCell) {
  auto dlg = Open(CProgramDlg::kModeLoad);
  dlg->m_Grid->SetFocusCell(2, 1);
  MessageWillBeAnswered(false);
  dlg->m_Grid->setFocus();
  QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
  QApplication::sendEvent(dlg->m_Grid, &del);
  EXPECT_EQ(m_messages, QStringList{"Are you delete No.2 preset?"});
  EXPECT_EQ(SlotName(2), "Club night");
  EXPECT_EQ(dlg->m_Grid->GetItemText(2, 1), "Club night");
  EXPECT_TRUE(m_host.m_calls.isEmpty());
}

TEST_F(ProgramDlgTest, EnterAndEscapeNeitherCloseNorAct) {
  auto dlg = Open(CProgramDlg::kModeDelete);
  for (Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
    QKeyEvent e(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(dlg.get(), &e);
  }
  EXPECT_TRUE(dlg->isVisible());
  EXPECT_TRUE(m_messages.isEmpty());
  EXPECT_TRUE(m_host.m_calls.isEmpty());
}

TEST_F(ProgramDlgTest, DoubleClickPostsTheModesRequestAndTheHeaderRowIsIgnored) {
  auto dlg = Open(CProgramDlg::kModeLoad);
  emit dlg->m_Grid->gridNotify(CProgramDlg::kGridId, grid::NM_DBLCLK, 6, 1);
  EXPECT_TRUE(m_host.m_calls.isEmpty());  // posted, not run at once
  QApplication::processEvents();
  EXPECT_EQ(m_host.m_calls, QStringList{"ReadPreset(6)"});
  emit dlg->m_Grid->gridNotify(CProgramDlg::kGridId, grid::NM_DBLCLK, 0, 1);
  QApplication::processEvents();
  EXPECT_EQ(m_host.m_calls, QStringList{"ReadPreset(6)"});
}

TEST_F(ProgramDlgTest, SaveDialogShowsTheSlotAndLimitsTheName) {
  CSaveDlg dlg;
  dlg.m_nPreset = 4;
  dlg.show();
  QApplication::processEvents();
  EXPECT_EQ(dlg.m_editName->text(), "Bass boost");
  EXPECT_EQ(dlg.m_staticNo->text(), "No.4");
  EXPECT_EQ(dlg.windowTitle(), "Please enter the preset name");
  EXPECT_EQ(dlg.m_editName->GetLimitText(), 13);
  EXPECT_FALSE(dlg.m_editName->Accepts("ABCDEFGHIJKLMN"));
  SaveShot(dlg.grab().toImage(), "device_preset_save_dialog");
}

// ---- The lock, through the view's commands.

class PresetLockTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InitData();
    g_bChineseUi = false;
    g_bLockCmd = true;
    m_pData = std::make_unique<CKTV_Data>();
    m_pIni = m_tmp.Open();
    auto link = std::make_unique<PresetLink>();
    m_pLink = link.get();
    m_pLink->m_bLinked = true;
    m_pView =
        std::make_unique<CLumoraView>(*m_pIni, m_pData.get(), m_events, std::move(link), nullptr);
    m_pView->OnInitialUpdate();
    QCoreApplication::processEvents();
    m_pLink->m_calls.clear();
  }
  // The next password dialog is answered with this text and its first or second button.
  void Answer(const QString& password, bool bOk = true) {
    lumora::test::AnswerPassword(m_modal, password, bOk);
  }
  void Notice() {
    m_modal.Then([this](QDialog& dlg) {
      m_messages << static_cast<CMessageBox&>(dlg).m_strText;
      dlg.accept();
    });
  }

  TempSettings m_tmp;
  std::unique_ptr<lumora::platform::IniSettings> m_pIni;
  std::unique_ptr<CKTV_Data> m_pData;
  lumora::ModelEventHub m_events;
  std::unique_ptr<CLumoraView> m_pView;
  PresetLink* m_pLink = nullptr;
  ScriptedModal m_modal;
  QStringList m_messages;
};

TEST_F(PresetLockTest, LockThenAWrongAndTheRightPassword) {
  Answer("Ab3$x9");
  m_pView->OnCommand(viewcmd::kLock);
  EXPECT_TRUE(g_bDataLocked);
  EXPECT_FALSE(g_bUnlocked);
  EXPECT_EQ(g_strLockPassword, "Ab3$x9");
  EXPECT_TRUE(m_pView->m_btnLock->IsToggled());
  EXPECT_EQ(m_pLink->m_calls, QStringList{"SendAll(0)"});
  // Letter case counts.
  Answer("ab3$x9");
  Notice();
  m_pView->OnCommand(viewcmd::kLock);
  EXPECT_EQ(m_messages,
            QStringList{"Password and enter the password to encrypt the file does not match!"});
  EXPECT_TRUE(g_bDataLocked);
  Answer("Ab3$x9");
  m_pView->OnCommand(viewcmd::kLock);
  EXPECT_FALSE(g_bDataLocked);
  EXPECT_TRUE(g_bUnlocked);
  EXPECT_FALSE(m_pView->m_btnLock->IsToggled());
  EXPECT_EQ(m_pLink->m_calls, (QStringList{"SendAll(0)", "SendAll(0)"}));
}

TEST_F(PresetLockTest, PasswordsThatCouldNotBeTypedAgainAreRefused) {
  for (const QString& bad : {QString("abcde"), QString(" abcde"), QString("abcde "),
                             QString("ab\tcde"), QString::fromUtf8("abcdé1")}) {
    m_messages.clear();
    Answer(bad);
    Notice();  // the timed format message; the dialog then stays open and is cancelled
    m_pView->OnCommand(viewcmd::kLock);
    EXPECT_EQ(m_messages, QStringList{"the password length is incorrect! Please enter a 6-digit "
                                      "password!"})
        << bad.toStdString();
    EXPECT_FALSE(g_bDataLocked) << bad.toStdString();
  }
  EXPECT_TRUE(m_pLink->m_calls.isEmpty());
  EXPECT_TRUE(IsTypablePassword("a b c!"));
}

TEST_F(PresetLockTest, ResetReplacesTheLockedOutputsByDefaults) {
  g_DevSys.system_data[DeviceSystemBlock::kEqBandMode] = 1;
  Answer("123456");
  m_pView->OnCommand(viewcmd::kLock);
  for (auto& out : g_CurPreset.out) out.data()[0] ^= 0xFF;
  const MusicBlock music = g_CurPreset.music[0];
  Answer("", false);  // reset
  m_pView->OnCommand(viewcmd::kLock);
  EXPECT_FALSE(g_bDataLocked);
  EXPECT_FALSE(g_bUnlocked);
  for (int i = 0; i < kOutputs; ++i) {
    const OutBlock& def = i < 6 ? g_DefOutBlock10[i] : g_DefOutBlock31[i];
    EXPECT_EQ(std::memcmp(g_CurPreset.out[i].data(), def.data(), sizeof def), 0) << i;
  }
  EXPECT_EQ(std::memcmp(&music, &g_CurPreset.music[0], sizeof music), 0);
  EXPECT_EQ(g_CurPreset.data()[kLockMarkerOffset], ' ');
  EXPECT_FALSE(m_pView->m_btnLock->IsToggled());
  // The second button of the lock dialog is a plain Cancel.
  m_pLink->m_calls.clear();
  const PresetImage before = g_CurPreset;
  Answer("", false);
  m_pView->OnCommand(viewcmd::kLock);
  EXPECT_FALSE(g_bDataLocked);
  EXPECT_EQ(std::memcmp(&before, &g_CurPreset, sizeof before), 0);
  EXPECT_TRUE(m_pLink->m_calls.isEmpty());
}

TEST_F(PresetLockTest, UnlockDialogTextsByMode) {
  CUnlockDlg dlg;
  dlg.m_nMode = CUnlockDlg::kModeUnlock;
  dlg.show();
  QApplication::processEvents();
  EXPECT_EQ(dlg.windowTitle(), "Prompted");
  EXPECT_EQ(dlg.m_btnOk->text(), "Unlock");
  EXPECT_EQ(dlg.m_btnSecond->text(), "reset");
  EXPECT_EQ(dlg.m_editPassword->maxLength(), 6);
  dlg.m_editPassword->setText("1234567");
  EXPECT_EQ(dlg.m_editPassword->text(), "123456");
  SaveShot(dlg.grab().toImage(), "unlock_dialog");
}

}  // namespace
