// The device-preset dialog, the name dialog and the preset lock with its password dialog.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <cstring>
#include <set>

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
#include "model/SystemItems.h"
#include "tests/view/PresetTestSupport.h"
#include "tests/view/SimView.h"
#include "view/LumoraView.h"
#include "view/ProgramDlg.h"
#include "view/SaveDlg.h"
#include "view/UnlockDlg.h"
#include "view/ViewPresetCommands.h"

using lumora::model::kLockEqModeOffset;
using lumora::model::kLockMarkerOffset;
using lumora::test::SaveShot;
using lumora::test::ScriptedModal;
using lumora::test::SimView;

namespace {

// Reads a slot name from the program's copy of the stored presets. Slots are numbered from 1, so
// slot 1 is g_StoredPreset[0], and the name is the first 16 bytes.
std::string SlotName(int nSlot) { return BytesToString(g_StoredPreset[nSlot - 1].data(), 16); }
// The same 16-byte name field, read from an image the simulated processor holds rather than from
// the program's globals.
std::string NameOf(const lumora::sim::SimPresetImage& p) { return BytesToString(p.data(), 16); }

// The dialog on the view's real preset commands, online with a processor whose six slots hold
// these names.
class ProgramDlgTest : public ::testing::Test {
 protected:
  // The names go into the simulated processor before Start, so the read that Start makes brings
  // them into g_StoredPreset. Slot 3 gets the empty name.
  void SetUp() override {
    const char* names[6] = {"Factory", "Club night", "", "Bass boost", "Road trip", "Quiet"};
    for (int p = 1; p <= 6; ++p) {
      // Zeroing all 16 name bytes first pads shorter names. strlen leaves out the terminator, so
      // "Factory" fills 7 bytes and the other 9 stay zero.
      auto image = m_sim.device.Stored(p);
      std::fill_n(image.begin(), 16, 0);
      std::copy(names[p - 1], names[p - 1] + std::strlen(names[p - 1]), image.begin());
      m_sim.device.SetStored(p, image);
    }
    // Created, and the language fixed to English, before Start, so the view starts with both.
    // Every text compared below is the English one.
    CreateSharedResources();
    g_bChineseUi = false;
    m_sim.Start();
    // An ASSERT in SetUp ends the test, so no case runs unless the start's read brought the
    // processor's names in.
    ASSERT_EQ(SlotName(2), "Club night");
  }
  CViewPresetCommands& Commands() {
    return static_cast<CViewPresetCommands&>(m_sim.view->Presets());
  }
  // Opens the dialog in a mode, as the view does.
  std::unique_ptr<CProgramDlg> Open(int nMode) {
    // The dialog gets the view's preset commands and its mode before show(). processEvents then
    // lets the shown dialog fill its grid before the caller looks at it.
    auto dlg = std::make_unique<CProgramDlg>();
    dlg->m_pView = &Commands();
    dlg->m_nMode = nMode;
    dlg->show();
    QApplication::processEvents();
    return dlg;
  }
  // The save dialog that follows a save request answers with this name (nothing: Cancel).
  void NameWillBe(const QString& name) {
    // Sets the given text and clicks OK, so an empty or all-space name reaches the dialog's own
    // checks just as a typed one would.
    m_modal.Then([name](QDialog& dlg) {
      auto& save = static_cast<CSaveDlg&>(dlg);
      save.m_editName->setText(name);
      save.m_btnOk->click();
    });
  }
  // The scripted answer records each message text in m_messages, which the tests compare
  // afterwards.
  void MessageWillBeAnswered(bool bYes = true) {
    lumora::test::AnswerMessage(m_modal, m_messages, bYes);
  }
  // Once everything so far has reached the processor, its log starts afresh.
  void ClearDeviceLog() {
    // Waiting first keeps frames still on their way out of the cleared log, so the log then holds
    // only what later commands cause.
    ASSERT_TRUE(m_sim.WaitSent());
    m_sim.device.ClearLog();
  }
  // What the commands so far sent to the processor: writes as (type, preset), and the presets
  // it was asked to read.
  struct Heard {
    std::vector<std::pair<int, int>> writes;
    std::set<int> reads;
  };
  // Writes come from WritesOfCommandsSoFar as (type, preset) pairs. Reads are the request frames
  // of type 4 in the processor's log, the same type OutputBlocksSentSoFar counts.
  Heard HeardSoFar() {
    Heard heard;
    for (const auto& f : m_sim.WritesOfCommandsSoFar())
      heard.writes.emplace_back(f.byType, f.byPreset);
    for (const auto& e : m_sim.device.Log())
      if (e.frame.byKind == lumora::sim::kKindRequest && e.frame.byType == 4)
        heard.reads.insert(e.frame.byPreset);
    return heard;
  }
  // Polls the processor's slot until its name matches, giving up after SimView::kWait.
  bool DeviceSlotNameBecomes(int nSlot, const std::string& name) {
    return QTest::qWaitFor([&] { return NameOf(m_sim.device.Stored(nSlot)) == name; },
                           SimView::kWait);
  }

  SimView m_sim;
  ScriptedModal m_modal;
  QStringList m_messages;
};

// Row 0 is the header, column 0 holds the slot number and column 1 the name. Each mode's dialog
// must start focused on slot 1.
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
    // g_pProgramDlg points at the open dialog. The unique_ptr destroys the dialog at the end of
    // each pass, and the check after the loop shows the pointer is then null.
    EXPECT_EQ(g_pProgramDlg.data(), static_cast<QWidget*>(dlg.get()));
    EXPECT_EQ(dlg->m_Grid->GetItemText(0, 1), "Preset");
    EXPECT_EQ(dlg->m_Grid->GetItemText(2, 1), "Club night");
    EXPECT_EQ(dlg->m_Grid->GetItemText(6, 0), "6");
    EXPECT_EQ(dlg->m_Grid->GetFocusCell(), CGridCellId(1, 1));
    // Every slot stands whole in the grid, none scrolled out of sight.
    EXPECT_TRUE(dlg->m_Grid->IsCellVisible(6, 1));
    // No vertical scroll range and a row-height sum within the contents rect mean all six slots
    // fit. The last row must be at least one g_fontArial16 line tall.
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
  // Band mode 1 is set first so the test can see it copied into slot 3's lock EQ mode byte
  // (g_StoredPreset[2]).
  g_DevSys.system_data[DeviceSystemBlock::kEqBandMode] = 1;
  auto dlg = Open(CProgramDlg::kModeSave);
  dlg->m_Grid->SetFocusCell(3, 1);
  NameWillBe("Evening");
  dlg->m_btnAction->click();
  EXPECT_EQ(SlotName(3), "Evening");
  // A save names the current preset too.
  EXPECT_EQ(BytesToString(g_CurPreset.data(), 16), "Evening");
  EXPECT_EQ(g_StoredPreset[2].data()[kLockEqModeOffset], 1);
  EXPECT_EQ(dlg->m_Grid->GetItemText(3, 1), "Evening");
  // The label shows the name, to be sent; the processor stores the settings there and plays it.
  EXPECT_EQ(m_sim.view->m_btnPresetName->text(), "Evening");
  EXPECT_TRUE(g_bPresetNameDirty);
  EXPECT_TRUE(DeviceSlotNameBecomes(3, "Evening"));
  EXPECT_TRUE(QTest::qWaitFor(
      [&] { return m_sim.device.System()[lumora::sim::kCurPresetOffset] == 3; }, SimView::kWait));
  // Its own current name is not a clash: stored again.
  ASSERT_TRUE(QTest::qWaitFor([&] { return dlg->isEnabled(); }, SimView::kWait));
  ClearDeviceLog();
  NameWillBe("Evening");
  dlg->m_btnAction->click();
  EXPECT_TRUE(m_messages.isEmpty());
  // Saving a slot again under its own name asks nothing and sends an output block, type 4, for
  // preset 3.
  const Heard heard = HeardSoFar();
  EXPECT_NE(std::find(heard.writes.begin(), heard.writes.end(), std::pair{4, 3}),
            heard.writes.end())
      << ::testing::PrintToString(heard.writes);
  EXPECT_TRUE(dlg->isVisible());  // every action leaves the dialog open
}

TEST_F(ProgramDlgTest, RefusedSaveNamesChangeNothingAndSendNothing) {
  // The refusals are: empty, all spaces, the name slot 5 already holds, and a valid name while
  // disconnected. The offline case comes last because the kConnect command disconnects the view.
  const struct {
    QString name;
    bool linked;
    const char* message;
  } cases[] = {{"", true, "The machine preset name can not be empty!"},
               {"     ", true, "The machine preset name can not be all spaces!"},
               {"Road trip", true, "Have been the same machine preset name!"},
               {"Fresh", false, g_strUsbConnFailEn}};
  for (const auto& c : cases) {
    if (!c.linked) m_sim.view->OnCommand(viewcmd::kConnect);  // disconnects
    // The log is cleared, and writes are checked, only while linked.
    if (c.linked) ClearDeviceLog();
    m_messages.clear();
    auto dlg = Open(CProgramDlg::kModeSave);
    dlg->m_Grid->SetFocusCell(1, 1);
    // The byte copy shows that a refused save leaves the current preset untouched, name included.
    const PresetImage cur = g_CurPreset;
    NameWillBe(c.name);
    MessageWillBeAnswered();
    dlg->m_btnAction->click();
    EXPECT_EQ(m_messages.join(""), c.message) << c.name.toStdString();
    EXPECT_EQ(SlotName(1), "Factory");
    EXPECT_EQ(std::memcmp(&cur, &g_CurPreset, sizeof cur), 0);
    if (c.linked) {
      EXPECT_TRUE(HeardSoFar().writes.empty()) << c.name.toStdString();
    }
    EXPECT_EQ(NameOf(m_sim.device.Stored(1)), "Factory");
  }
  // Names differ by case: "factory" is not "Factory".
  g_bOnline = false;
  m_sim.view->OnCommand(viewcmd::kConnect);  // connects again
  ASSERT_TRUE(m_sim.WaitOnline());
  auto dlg = Open(CProgramDlg::kModeSave);
  // Slot 2 may take "factory" because names are compared with letter case, so it does not clash
  // with slot 1's "Factory".
  dlg->m_Grid->SetFocusCell(2, 1);
  ASSERT_TRUE(QTest::qWaitFor([&] { return dlg->isEnabled(); }, SimView::kWait));
  NameWillBe("factory");
  dlg->m_btnAction->click();
  EXPECT_EQ(SlotName(2), "factory");
  // A character the device has no code for is stored as "?", not refused as all spaces.
  ASSERT_TRUE(QTest::qWaitFor([&] { return dlg->isEnabled(); }, SimView::kWait));
  m_messages.clear();
  NameWillBe(QString::fromUtf8("Größe"));
  dlg->m_btnAction->click();
  EXPECT_TRUE(m_messages.isEmpty()) << m_messages.join("").toStdString();
  EXPECT_EQ(SlotName(2), "Gr??e");
  EXPECT_TRUE(DeviceSlotNameBecomes(2, "Gr??e"));
}

TEST_F(ProgramDlgTest, LoadRecallsTheSlotWithItsBandMode) {
  // Slot 5 on the processor holds a space in its lock EQ mode byte while the program's band mode
  // is 1. After the load the mode reads 0, so the slot's byte decides it.
  auto image = m_sim.device.Stored(5);
  image[kLockEqModeOffset] = ' ';
  m_sim.device.SetStored(5, image);
  g_DevSys.system_data[DeviceSystemBlock::kEqBandMode] = 1;
  auto dlg = Open(CProgramDlg::kModeLoad);
  dlg->m_Grid->SetFocusCell(5, 1);
  ClearDeviceLog();
  dlg->m_btnAction->click();
  // The processor plays slot 5 and the program reads it.
  EXPECT_TRUE(QTest::qWaitFor(
      [&] { return m_sim.device.System()[lumora::sim::kCurPresetOffset] == 5; }, SimView::kWait));
  EXPECT_TRUE(QTest::qWaitFor([] { return BytesToString(g_CurPreset.data(), 16) == "Road trip"; },
                              SimView::kWait));
  ASSERT_TRUE(m_sim.WaitSent());
  EXPECT_EQ(g_DevSys.system_data[DeviceSystemBlock::kEqBandMode], 0);
  // Offline, or on the header row, nothing happens.
  ClearDeviceLog();
  // g_bOnline is false only around this click. The next click is on the header row, and neither
  // may read or write anything.
  g_bOnline = false;
  dlg->m_btnAction->click();
  g_bOnline = true;
  dlg->m_Grid->SetFocusCell(0, 1);
  dlg->m_btnAction->click();
  const Heard heard = HeardSoFar();
  EXPECT_TRUE(heard.reads.empty());
  EXPECT_TRUE(heard.writes.empty());
}

TEST_F(ProgramDlgTest, DeleteEmptiesTheSlotAndTellsTheDevice) {
  // Deleting slot 4 while the processor plays it leaves it playing preset 0. Deleting slot 4 while
  // slot 2 plays leaves slot 2 playing.
  const struct {
    int current;
    int playedAfter;  // the preset the processor plays afterwards
  } cases[] = {{4, 0}, {2, 2}};
  for (const auto& c : cases) {
    // Each pass gives slot 4 its name back, on the processor and in the program, because the pass
    // before emptied it.
    auto image = m_sim.device.Stored(4);
    std::copy_n("Bass boost", 10, image.begin());
    m_sim.device.SetStored(4, image);
    StringToField(g_StoredPreset[3].data(), 16, "Bass boost");
    auto system = m_sim.device.System();
    system[lumora::sim::kCurPresetOffset] = static_cast<std::uint8_t>(c.current);
    m_sim.device.SetSystem(system);
    // The program's copy of the playing preset is set to match the processor's.
    g_DevSys.cur_password_data[0] = static_cast<std::uint8_t>(c.current);
    m_messages.clear();
    auto dlg = Open(CProgramDlg::kModeDelete);
    dlg->m_Grid->SetFocusCell(4, 1);
    // The confirmation is answered Yes. Its text names the slot, here "No.4".
    MessageWillBeAnswered(true);
    dlg->m_btnAction->click();
    EXPECT_EQ(m_messages, QStringList{"Are you delete No.4 preset?"});
    EXPECT_EQ(SlotName(4), "");
    EXPECT_EQ(dlg->m_Grid->GetItemText(4, 1), "");
    EXPECT_TRUE(DeviceSlotNameBecomes(4, "")) << c.current;
    ASSERT_TRUE(m_sim.WaitSent());
    EXPECT_EQ(m_sim.device.System()[lumora::sim::kCurPresetOffset], c.playedAfter) << c.current;
  }
}

TEST_F(ProgramDlgTest, DeleteKeyAnsweredNoKeepsTheSlotAndItsCell) {
  auto dlg = Open(CProgramDlg::kModeLoad);
  dlg->m_Grid->SetFocusCell(2, 1);
  MessageWillBeAnswered(false);
  ClearDeviceLog();
  dlg->m_Grid->setFocus();
  // The Delete key asks even in load mode. A No leaves the slot, its cell and the processor
  // unchanged.
  QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
  QApplication::sendEvent(dlg->m_Grid, &del);
  EXPECT_EQ(m_messages, QStringList{"Are you delete No.2 preset?"});
  EXPECT_EQ(SlotName(2), "Club night");
  EXPECT_EQ(dlg->m_Grid->GetItemText(2, 1), "Club night");
  EXPECT_TRUE(HeardSoFar().writes.empty());
  EXPECT_EQ(NameOf(m_sim.device.Stored(2)), "Club night");
}

TEST_F(ProgramDlgTest, EnterAndEscapeNeitherCloseNorAct) {
  auto dlg = Open(CProgramDlg::kModeDelete);
  ClearDeviceLog();
  // Both keys go to the dialog itself, which must stay open and neither ask anything nor send
  // anything.
  for (Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
    QKeyEvent e(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(dlg.get(), &e);
  }
  EXPECT_TRUE(dlg->isVisible());
  EXPECT_TRUE(m_messages.isEmpty());
  EXPECT_TRUE(HeardSoFar().writes.empty());
}

TEST_F(ProgramDlgTest, DoubleClickPostsTheModesRequestAndTheHeaderRowIsIgnored) {
  auto dlg = Open(CProgramDlg::kModeLoad);
  ClearDeviceLog();
  // One notification for the header row (0) and one for slot 6, both in load mode.
  emit dlg->m_Grid->gridNotify(CProgramDlg::kGridId, grid::NM_DBLCLK, 0, 1);
  emit dlg->m_Grid->gridNotify(CProgramDlg::kGridId, grid::NM_DBLCLK, 6, 1);
  // Posted, not run at once.
  EXPECT_EQ(m_sim.device.LogCount(), 0u);
  EXPECT_NE(BytesToString(g_CurPreset.data(), 16), "Quiet");
  EXPECT_TRUE(QTest::qWaitFor([] { return BytesToString(g_CurPreset.data(), 16) == "Quiet"; },
                              SimView::kWait));
  // Only slot 6 was asked for; the header row asked nothing.
  EXPECT_EQ(HeardSoFar().reads, std::set<int>{6});
}

TEST_F(ProgramDlgTest, SaveDialogShowsTheSlotAndLimitsTheName) {
  CSaveDlg dlg;
  // With slot 4 chosen, the name box starts with that slot's name, read from g_StoredPreset[3].
  dlg.m_nPreset = 4;
  dlg.show();
  QApplication::processEvents();
  EXPECT_EQ(dlg.m_editName->text(), "Bass boost");
  EXPECT_EQ(dlg.m_staticNo->text(), "No.4");
  EXPECT_EQ(dlg.windowTitle(), "Please enter the preset name");
  // The name box holds 13 characters at most, so a 14-letter name is refused.
  EXPECT_EQ(dlg.m_editName->GetLimitText(), 13);
  EXPECT_FALSE(dlg.m_editName->Accepts("ABCDEFGHIJKLMN"));
  SaveShot(dlg.grab().toImage(), "device_preset_save_dialog");
}

// ---- The lock, through the view's commands.

class PresetLockTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_bChineseUi = false;
    // Set before Start, so the view starts with the lock command on.
    g_bLockCmd = true;
    m_pView = &m_sim.Start();
  }
  // The next password dialog is answered with this text and its first or second button.
  void Answer(const QString& password, bool bOk = true) {
    lumora::test::AnswerPassword(m_modal, password, bOk);
  }
  // Records the text of the next message box and accepts it.
  void Notice() {
    m_modal.Then([this](QDialog& dlg) {
      m_messages << static_cast<CMessageBox&>(dlg).m_strText;
      dlg.accept();
    });
  }
  // The lock marker of the preset the processor plays, once it is cMarker.
  bool DeviceMarkerBecomes(std::uint8_t cMarker) {
    // Polls the lock marker byte of the preset the processor plays, until it equals cMarker or
    // SimView::kWait passes.
    return QTest::qWaitFor([&] { return m_sim.device.Current()[kLockMarkerOffset] == cMarker; },
                           SimView::kWait);
  }
  // Output blocks the commands so far sent to the processor.
  int OutputBlocksSentSoFar() {
    // Counts output-block (type 4) writes among the frames the commands so far have sent.
    int n = 0;
    for (const auto& f : m_sim.WritesOfCommandsSoFar()) n += f.byType == 4;
    return n;
  }

  SimView m_sim;
  CLumoraView* m_pView = nullptr;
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
  // The processor holds the preset locked.
  EXPECT_TRUE(DeviceMarkerBecomes(lumora::model::kLockMarker));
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
  EXPECT_TRUE(DeviceMarkerBecomes(lumora::model::kUnlockedMarker));
}

TEST_F(PresetLockTest, PasswordsThatCouldNotBeTypedAgainAreRefused) {
  ASSERT_TRUE(m_sim.WaitSent());
  m_sim.device.ClearLog();
  // Each password is refused: five characters, a leading or trailing space, a tab, and a non-ASCII
  // letter even though "abcdé1" is six characters long. Inner spaces and punctuation pass, as "a b
  // c!" shows.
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
  // Nothing of the refused attempts reached the processor as an output block.
  EXPECT_EQ(OutputBlocksSentSoFar(), 0);
  EXPECT_TRUE(IsTypablePassword("a b c!"));
}

TEST_F(PresetLockTest, ResetReplacesTheLockedOutputsByDefaults) {
  g_DevSys.system_data[DeviceSystemBlock::kEqBandMode] = 1;
  Answer("123456");
  m_pView->OnCommand(viewcmd::kLock);
  // Flipping every bit of each output's first byte makes any restore by the reset visible.
  for (auto& out : g_CurPreset.out) out.data()[0] ^= 0xFF;
  const MusicBlock music = g_CurPreset.music[0];
  Answer("", false);  // reset
  m_pView->OnCommand(viewcmd::kLock);
  EXPECT_FALSE(g_bDataLocked);
  EXPECT_FALSE(g_bUnlocked);
  for (int i = 0; i < kOutputs; ++i) {
    // Outputs 0 to 5 are compared with g_DefOutBlock10[i] and the rest with g_DefOutBlock31[i].
    // Music input 0 must keep its bytes, and the lock marker is cleared to a space.
    const OutBlock& def = i < 6 ? g_DefOutBlock10[i] : g_DefOutBlock31[i];
    EXPECT_EQ(std::memcmp(g_CurPreset.out[i].data(), def.data(), sizeof def), 0) << i;
  }
  EXPECT_EQ(std::memcmp(&music, &g_CurPreset.music[0], sizeof music), 0);
  EXPECT_EQ(g_CurPreset.data()[kLockMarkerOffset], ' ');
  EXPECT_FALSE(m_pView->m_btnLock->IsToggled());
  // The second button of the lock dialog is a plain Cancel.
  ASSERT_TRUE(m_sim.WaitSent());
  m_sim.device.ClearLog();
  // With the preset unlocked, the second button only cancels. The preset stays byte-identical and
  // no output block is sent.
  const PresetImage before = g_CurPreset;
  Answer("", false);
  m_pView->OnCommand(viewcmd::kLock);
  EXPECT_FALSE(g_bDataLocked);
  EXPECT_EQ(std::memcmp(&before, &g_CurPreset, sizeof before), 0);
  EXPECT_EQ(OutputBlocksSentSoFar(), 0);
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
  // maxLength 6 cuts the seven typed digits to the first six.
  dlg.m_editPassword->setText("1234567");
  EXPECT_EQ(dlg.m_editPassword->text(), "123456");
  SaveShot(dlg.grab().toImage(), "unlock_dialog");
}

}  // namespace
