// The output strips and the curve toggles on the real page and parameter set, driven by clicks
// and keys: level and delay with their link groups, the subwoofer level, on/off and phase, the
// role menu and what a chosen role sends, Copy/Paste with its refusal and question, the
// navigation between the strips' fields, the map lock, and the curve toggles.
#include <gtest/gtest.h>

#include <QMenu>
#include <QTest>

#include "controls/BitButton.h"
#include "controls/BitmapSlider.h"
#include "controls/ComBoxBtn.h"
#include "controls/DropListBox.h"
#include "controls/DropWnd.h"
#include "controls/NumEdit.h"
#include "controls/SharedResources.h"
#include "controls/dialogs/MessageBox.h"
#include "controls/dialogs/ViewMessages.h"
#include "link/SystemItems.h"
#include "model/ChannelClipboard.h"
#include "model/DeviceImage.h"
#include "model/Filter.h"
#include "model/Globals.h"
#include "model/KTVData.h"
#include "model/OutData.h"
#include "model/OutputLinks.h"
#include "model/SpeakerRoles.h"
#include "panels/output/Changnal_Line.h"
#include "panels/output/OutRoute_Dlg.h"
#include "panels/output/OutputDlg.h"
#include "panels/output/OutputLayout.h"
#include "tests/panels/PanelServices.h"
#include "tests/support/RoleMenu.h"

using namespace lumora::test;

namespace {

// Each test builds a fresh COutputDlg over its own PanelServices, but the globals it touches (link
// groups, role table, channel clipboard, curve flags, band-mode byte, PC source setting) outlive
// the test, so TearDown puts each of them back.
class OutputStripTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Cleared before the page is built, so a copy source left by an earlier test cannot enable
    // Paste here.
    g_ChannelCopy.Reset();
    // The program's fonts, so the fields measure as they show.
    if (!g_menuRole) CreateSharedResources();
    m_page = std::make_unique<COutputDlg>(m_svc.Services());
    m_page->show();
    // QTest key clicks reach the focused widget only in the active window. If activation never
    // comes, the ASSERT ends SetUp and the test body does not run.
    m_page->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_page.get()));
  }
  void TearDown() override {
    m_page.reset();
    m_svc.data.ResetOutputLinks();
    ResetRoleStates();
    // ResetRoleStates is followed by zeroing the eight per-output role bytes. RecalcRoleStates
    // then derives the rest from the raw table, the same pattern SetRole uses.
    for (int i = 0; i < 8; ++i) g_byRoleState[kRoleOfOutput + i] = 0;
    RecalcRoleStates();
    g_ChannelCopy.Reset();
    // Set by the curve-toggle test; the page reads these flags when deciding which curves to draw.
    std::fill(std::begin(g_bShowCurve), std::end(g_bShowCurve), false);
    g_DevSys.system_data[lumora::link::kEqModeByte] = 0;
    g_DevSys.pc_source_set[0] = 0;
  }
  // Outputs are zero-based here; strip n is shown as CH(n+1) in the page's texts.
  COutRoute_Dlg& Strip(int n) { return *m_page->Strip(n); }
  CKTV_OutData& Out(int n) { return *m_svc.data.GetOutput(n); }
  // Linking copies a's group number into b, so b joins whatever group a is in; Link(0, 1) links
  // outputs 1 and 2.
  void Link(int a, int b) { g_nLinkGroup[b] = g_nLinkGroup[a]; }
  // The raw role byte alone is not enough; RecalcRoleStates must follow so the menus see which
  // roles are taken.
  void SetRole(int nOutput, int nRole) {
    g_byRoleState[kRoleOfOutput + nOutput] = static_cast<std::uint8_t>(nRole);
    RecalcRoleStates();
  }
  // Types a value into a strip field and leaves it with Enter, as a user does.
  void Type(CNumEdit* edit, const QString& strText) {
    // The click and selectAll make the typed text replace the old value instead of inserting into
    // it. Return commits the value, and Drain runs what the commit posts.
    edit->setFocus();
    QTest::mouseClick(edit, Qt::LeftButton);
    edit->selectAll();
    QTest::keyClicks(edit, strText);
    QTest::keyClick(edit, Qt::Key_Return);
    Drain();
  }
  void Click(int nOutput, int nId) {
    QTest::mouseClick(Strip(nOutput).Control(nId), Qt::LeftButton);
    QCoreApplication::processEvents();
  }
  // Several rounds let events posted by handlers from an earlier round also run before the test
  // checks the results.
  static void Drain() {
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
  }

  PanelServices m_svc;
  std::unique_ptr<COutputDlg> m_page;
};

TEST_F(OutputStripTest, StripsStandWhereTheLayoutSays) {
  for (int i = 0; i < 8; ++i) {
    // Every strip item must lie within a 106 x 212 box at the strip's origin, and no two items may
    // overlap.
    EXPECT_EQ(Strip(i).geometry(), lumora::panels::StripRect(i)) << i;
    for (const auto& item : lumora::panels::StripItems())
      EXPECT_TRUE(QRect(0, 0, 106, 212).contains(item.rc)) << item.nId;
  }
  const auto items = lumora::panels::StripItems();
  for (std::size_t a = 0; a < items.size(); ++a)
    for (std::size_t b = a + 1; b < items.size(); ++b)
      EXPECT_FALSE(items[a].rc.intersects(items[b].rc)) << items[a].nId << " " << items[b].nId;
  EXPECT_EQ(m_page->CurveBar()->geometry().topLeft(), QPoint(1233, 10));
}

// Worked numbers: 600 typed as -5.0 becomes 550, a change of -50. The linked partner moves by the
// same amount, from 580 to 530. Level 600 is 0.0 dB, so one unit is 0.1 dB.
TEST_F(OutputStripTest, LevelEditSwitchesTheOutputOnAndMovesItsLinkGroupByTheSameChange) {
  // Outputs 1 and 2 linked at 600 and 580; output 1 off.
  Link(0, 1);
  Out(0).SetLevel(600);
  Out(0).SetOn(0);
  Out(1).SetLevel(580);
  m_page->SelectOutputChannel();
  Type(Strip(0).LevelEdit(), "-5.0");
  EXPECT_EQ(Out(0).GetLevel(), 550);
  EXPECT_EQ(Out(0).GetOn(), 1) << "any level change switches the output on";
  EXPECT_TRUE(qobject_cast<CBitButton*>(Strip(0).Control(COutRoute_Dlg::kMuteButton))->IsToggled());
  EXPECT_EQ(Out(1).GetLevel(), 530);
  EXPECT_EQ(Strip(1).LevelEdit()->GetValue(), 530) << "the partner's strip shows its level";
  EXPECT_EQ(Out(2).GetLevel(), m_svc.data.GetOutput(2)->GetLevel());
}

// Output 1 goes from 570 to 600 (+30). Its partner would reach 590 + 30 = 620 but stops at 600, so
// the group loses its 20-unit offset at the top.
TEST_F(OutputStripTest, LevelChangeOfTheGroupStopsAtTheTop) {
  Link(0, 1);
  Out(0).SetLevel(570);
  Out(1).SetLevel(590);
  m_page->SelectOutputChannel();
  Type(Strip(0).LevelEdit(), "-0.0");
  EXPECT_EQ(Out(0).GetLevel(), 600);
  EXPECT_EQ(Out(1).GetLevel(), 600) << "clipped at 0.0 dB";
}

// The offset is 240. Setting 120 would give the partner 360, which clips at 354. Going back to 100
// (-20) moves the partner from 354 to 334, so the original offset is not restored after a clip.
TEST_F(OutputStripTest, DelayOfTheGroupKeepsItsOffsetUntilItClips) {
  Link(0, 1);
  Out(0).SetDelay(100);
  Out(1).SetDelay(340);
  m_page->SelectOutputChannel();
  // SetValue alone only changes the field. Emitting command with the delay-edit id runs the
  // strip's handler, as leaving the field would.
  Strip(0).DelayEdit()->SetValue(120);
  emit Strip(0).DelayEdit()->command(COutRoute_Dlg::kDelayEdit);
  EXPECT_EQ(Out(1).GetDelay(), 354);
  Strip(0).DelayEdit()->SetValue(100);
  emit Strip(0).DelayEdit()->command(COutRoute_Dlg::kDelayEdit);
  EXPECT_EQ(Out(0).GetDelay(), 100);
  EXPECT_EQ(Out(1).GetDelay(), 334);
  EXPECT_EQ(Strip(1).DelayEdit()->GetValue(), 334);
}

TEST_F(OutputStripTest, StripValueOutOfRangeGivesOneNoticeAfterTheReload) {
  Out(3).SetDelay(400);
  Out(5).SetDelay(500);
  // Calls made while the page was built are cleared. The two out-of-range delays (400 and 500,
  // above the 354 maximum) must then produce exactly one notice.
  m_svc.host.calls.clear();
  m_page->SelectOutputChannel();
  EXPECT_EQ(m_svc.host.calls,
            std::vector<std::string>{"PostViewMessage(" + std::to_string(WM_DATA_ERROR) + ")"});
  EXPECT_EQ(Strip(3).DelayEdit()->GetValue(), 354);
  Out(3).SetDelay(0);
  Out(5).SetDelay(0);
}

// The page's subwoofer field (2837) and fader (2835) show the lowest level among outputs with a
// subwoofer role: 450 of 500 and 450. After output 5 is typed down to 300, that becomes the
// lowest.
TEST_F(OutputStripTest, SubwooferLevelFollowsTheLowestSubwooferOutput) {
  SetRole(4, kRoleSub);
  SetRole(5, kRoleSubLeft);
  Out(4).SetLevel(500);
  Out(5).SetLevel(450);
  m_page->SelectOutputChannel();
  auto* subField = qobject_cast<CNumEdit*>(m_page->Control(2837));
  auto* subFader = qobject_cast<CBitmapSlider*>(m_page->Control(2835));
  ASSERT_TRUE(subField && subFader);
  EXPECT_EQ(subField->GetValue(), 450);
  EXPECT_EQ(subFader->GetValue(), 450);
  Type(Strip(4).LevelEdit(), "-30.0");
  Drain();
  EXPECT_EQ(subField->GetValue(), 300);
  EXPECT_EQ(subFader->GetValue(), 300);
}

// Clicking mute on a switched-on output switches it off, and clicking phase flips polarity 0 to 1.
// Output 4's polarity stays 0, so neither key reaches a neighbour.
TEST_F(OutputStripTest, MuteAndPhaseToggleTheirOutputOnly) {
  Out(2).SetOn(1);
  Out(2).SetPolarity(0);
  m_page->SelectOutputChannel();
  Click(2, COutRoute_Dlg::kMuteButton);
  Click(2, COutRoute_Dlg::kPhaseButton);
  EXPECT_EQ(Out(2).GetOn(), 0);
  EXPECT_EQ(Out(2).GetPolarity(), 1);
  EXPECT_EQ(Out(3).GetPolarity(), 0);
  EXPECT_TRUE(
      qobject_cast<CBitButton*>(Strip(2).Control(COutRoute_Dlg::kPhaseButton))->IsToggled());
}

// The page's phase key 4001 acts on the current output, output 1. The partner's polarity is left
// to the model; the test only checks that its strip agrees with the model.
TEST_F(OutputStripTest, PagePhaseKeyAndTheStripsShowOnePhase) {
  Link(0, 1);
  Out(0).SetPolarity(0);
  Out(1).SetPolarity(0);
  m_page->SelectOutputChannel();
  auto* pagePhase = qobject_cast<CBitButton*>(m_page->Control(4001));
  const auto stripPhase = [&](int n) {
    return qobject_cast<CBitButton*>(Strip(n).Control(COutRoute_Dlg::kPhaseButton))->IsToggled();
  };
  QTest::mouseClick(pagePhase, Qt::LeftButton);
  Drain();
  // Whatever the model gives the partner, its strip shows it.
  EXPECT_EQ(Out(0).GetPolarity(), 1);
  EXPECT_TRUE(stripPhase(0));
  EXPECT_EQ(stripPhase(1), Out(1).GetPolarity() != 0);
  // And back from the current output's strip.
  Click(0, COutRoute_Dlg::kPhaseButton);
  EXPECT_EQ(Out(0).GetPolarity(), 0);
  EXPECT_FALSE(pagePhase->IsToggled());
  EXPECT_EQ(stripPhase(1), Out(1).GetPolarity() != 0);
}

// Clicking the name button of a non-current output selects it and lights only its strip. Clicking
// it again is compared by ReloadCount.
TEST_F(OutputStripTest, NameButtonSelectsItsOutput) {
  Click(3, COutRoute_Dlg::kNameButton);
  Drain();
  EXPECT_EQ(m_svc.view.CurrentOutput(), 3);
  EXPECT_TRUE(Strip(3).IsSelected());
  EXPECT_FALSE(Strip(0).IsSelected());
  const int nReloads = m_page->ReloadCount();
  Click(3, COutRoute_Dlg::kNameButton);
  Drain();
  EXPECT_EQ(m_page->ReloadCount(), nReloads) << "the current output's own button reloads nothing";
}

// A link partner is lit with the current output. Selecting an unlinked output lights only that
// one.
TEST_F(OutputStripTest, LinkPartnersStripsAreLitWithTheCurrentOutput) {
  Link(0, 1);
  m_page->SelectOutputChannel();
  EXPECT_TRUE(Strip(1).IsSelected());
  m_page->SelectOutput(4);
  EXPECT_FALSE(Strip(0).IsSelected());
  EXPECT_FALSE(Strip(1).IsSelected());
  EXPECT_TRUE(Strip(4).IsSelected());
}

// PrepareRoleMenu checks its items against the role table. The strip's own role is ticked and
// enabled, another output's role is ticked and greyed, and a free role is unticked and enabled.
// Item 0 stays enabled. Building the menu must not write the table.
TEST_F(OutputStripTest, RoleMenuShowsOwnTakenAndExcludedRoles) {
  SetRole(0, kRoleFrontLeftTweeter);
  SetRole(1, kRoleFrontLeftFull);
  m_page->SelectOutputChannel();
  QMenu* menu = Strip(0).PrepareRoleMenu();
  QAction* own = RoleAction(*menu, kRoleFrontLeftTweeter);
  EXPECT_TRUE(own->isChecked());
  EXPECT_TRUE(own->isEnabled());
  // Output 2 holds front-left full: ticked and greyed for output 1.
  QAction* taken = RoleAction(*menu, kRoleFrontLeftFull);
  EXPECT_TRUE(taken->isChecked());
  EXPECT_FALSE(taken->isEnabled());
  QAction* free = RoleAction(*menu, kRoleSub);
  EXPECT_FALSE(free->isChecked());
  EXPECT_TRUE(free->isEnabled());
  EXPECT_TRUE(RoleAction(*menu, 0)->isEnabled());
  // The table itself is as it was.
  EXPECT_EQ(g_byRoleState[kRoleOfOutput + 0], kRoleFrontLeftTweeter);
}

TEST_F(OutputStripTest, ChosenRoleIsSentWithItsMixDefaultsAndTakenForTheOthers) {
  m_page->SelectOutputChannel();
  QMenu* menu = Strip(2).PrepareRoleMenu();
  QAction* sub = RoleAction(*menu, kRoleSub);
  ASSERT_TRUE(sub->isEnabled());
  // The action data is the command id; the later call shows it as kRoleMenuFirstId plus the role.
  Strip(2).OnRoleCommand(sub->data().toInt());
  Drain();
  EXPECT_EQ(g_byRoleState[kRoleOfOutput + 2], kRoleSub);
  EXPECT_EQ(g_DevSys.system_spk_type[2], kRoleSub);
  // The expected order is one SendRoles, then MixDefaults for the same output. Both the role table
  // and g_DevSys.system_spk_type record the role.
  EXPECT_EQ(m_svc.senders.m_senderCalls,
            (std::vector<std::string>{"SendRoles(2,0)", "MixDefaults(2,24)"}));
  EXPECT_EQ(m_svc.senders.m_nUnderLock, 0);
  EXPECT_EQ(qobject_cast<CBitButton*>(Strip(2).Control(COutRoute_Dlg::kRoleButton))->text(),
            "Subwoofer");
  QAction* other = RoleAction(*Strip(3).PrepareRoleMenu(), kRoleSub);
  EXPECT_TRUE(other->isChecked());
  EXPECT_FALSE(other->isEnabled());
  // The role the output already has posts nothing.
  m_svc.senders.m_senderCalls.clear();
  Strip(2).OnRoleCommand(kRoleMenuFirstId + kRoleSub);
  Drain();
  EXPECT_TRUE(m_svc.senders.m_senderCalls.empty());
  // system_spk_type is global and TearDown does not clear it.
  g_DevSys.system_spk_type[2] = 0;
}

// One paste scenario. bLinked links the target 5 to 6, bSource copies strip 3 first, nAnswer is
// the prompt's reply, sent is the expected sender calls, and nPrompts is how many prompt texts
// appear.
struct PasteCase {
  const char* pszName;
  bool bLinked;
  bool bSource;
  int nAnswer;
  std::vector<std::string> sent;
  int nPrompts;
};

TEST_F(OutputStripTest, PasteAsksAndIsRefusedOnLinkedOutputs) {
  const PasteCase cases[] = {
      {"no source", false, false, CMessageBox::kIdYes, {}, 0},
      {"answered no", false, true, CMessageBox::kIdNo, {}, 1},
      {"answered yes", false, true, CMessageBox::kIdYes, {"PasteEq(2,4)"}, 1},
      {"linked target", true, true, CMessageBox::kIdYes, {}, 1},
  };
  for (const PasteCase& c : cases) {
    SCOPED_TRACE(c.pszName);
    // All cases share one page, so links, clipboard, recorded calls and prompts are reset on each
    // pass.
    m_svc.data.ResetOutputLinks();
    g_ChannelCopy.Reset();
    m_svc.senders.m_senderCalls.clear();
    m_svc.prompts.texts.clear();
    m_svc.prompts.nAnswer = c.nAnswer;
    if (c.bLinked) Link(4, 5);
    if (c.bSource) {
      Strip(2).setFocus();
      QTest::keyClick(&Strip(2), Qt::Key_C, Qt::ControlModifier);
      Drain();
      EXPECT_EQ(g_ChannelCopy.nSource, 2);
    }
    // Entry 1 of the context menu is the Paste entry. It is enabled only when a copy source
    // exists.
    EXPECT_EQ(Strip(4).PrepareContextMenu()->actions()[1]->isEnabled(), c.bSource);
    Strip(4).setFocus();
    QTest::keyClick(&Strip(4), Qt::Key_V, Qt::ControlModifier);
    Drain();
    EXPECT_EQ(m_svc.senders.m_senderCalls, c.sent);
    ASSERT_EQ(static_cast<int>(m_svc.prompts.texts.size()), c.nPrompts);
    if (c.nPrompts == 0) continue;
    // A linked target still shows a prompt, but it is the refusal and nothing is sent. Outputs
    // appear as CH(index+1): strip 2 to strip 4 reads CH3 to CH5.
    if (c.bLinked)
      EXPECT_EQ(m_svc.prompts.texts[0],
                "NULL (CH5) is linked with another output, and a linked output cannot take a "
                "copy. Unlink it first.");
    else
      EXPECT_EQ(m_svc.prompts.texts[0], "Whether copy CH3 data to CH5");
  }
}

// Gain code 200 is flat. After pasting from output 3, bands 11 to 31 of the ten-band output must
// be flat whatever they held, and the output is sent as a whole after PasteEq.
TEST_F(OutputStripTest, PasteOntoATenBandOutputFlattensItsHiddenBands) {
  // Output 7 always shows 10 bands; its band 15 carries a boost nobody could see.
  Out(6).GetBand(14)->SetGainIndex(260);
  ASSERT_NE(Out(6).GetBand(14)->GetGainCode(), Out(6).GetBand(3)->GetGainCode());
  m_svc.prompts.nAnswer = CMessageBox::kIdYes;
  Strip(2).Copy();
  Strip(6).Paste(false);
  Drain();
  EXPECT_EQ(m_svc.senders.m_senderCalls,
            (std::vector<std::string>{"PasteEq(2,6)", "SendOutput(6)"}));
  for (int i = 10; i < 31; ++i)
    EXPECT_EQ(Out(6).GetBand(i)->GetGainCode(), 200) << "band " << i + 1;
}

struct NavCase {
  int nOutput, nFrom;
  Qt::Key key;
  int nToOutput, nTo;  // nToOutput -1: a page control
};

// Right and Left move between neighbouring strips' level fields. Right from the last level field
// wraps to strip 1's delay, and Left from strip 1's delay wraps to the last level. Return walks
// delays. The ends leave the strips: 1004 on the right, 2572 (the master field) on the left.
TEST_F(OutputStripTest, ArrowsAndEnterWalkTheStripFields) {
  constexpr int L = COutRoute_Dlg::kLevelEdit, D = COutRoute_Dlg::kDelayEdit;
  const NavCase cases[] = {
      {0, L, Qt::Key_Right, 1, L},    {3, L, Qt::Key_Left, 2, L},   {7, L, Qt::Key_Right, 0, D},
      {0, D, Qt::Key_Left, 7, L},     {5, D, Qt::Key_Return, 6, D}, {7, D, Qt::Key_Right, -1, 1004},
      {0, L, Qt::Key_Left, -1, 2572},
  };
  // The master field takes the focus only while the source has a volume of its own.
  g_DevSys.pc_source_set[0] = 1;
  m_page->ShowMasterVolume();
  for (const NavCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.nOutput << " " << c.nFrom << " " << c.key);
    auto* from = qobject_cast<CNumEdit*>(Strip(c.nOutput).Control(c.nFrom));
    from->setFocus();
    QTest::keyClick(from, c.key);
    Drain();
    QWidget* to = c.nToOutput < 0 ? m_page->Control(c.nTo) : Strip(c.nToOutput).Control(c.nTo);
    EXPECT_EQ(QApplication::focusWidget(), to);
  }
}

// Output 1 has no role, so locking disables its whole strip. Output 2 has a role, so only its role
// button is disabled and mute stays usable. Re-enabling brings the role button back.
TEST_F(OutputStripTest, LockedMapDisablesStripsWithoutARoleWhole) {
  SetRole(1, kRoleFrontLeftFull);
  m_page->SelectOutputChannel();
  Strip(0).EnableStrip(false);
  Strip(1).EnableStrip(false);
  EXPECT_FALSE(Strip(0).isEnabled());
  EXPECT_TRUE(Strip(1).isEnabled());
  EXPECT_FALSE(Strip(1).Control(COutRoute_Dlg::kRoleButton)->isEnabled());
  EXPECT_TRUE(Strip(1).Control(COutRoute_Dlg::kMuteButton)->isEnabled());
  Strip(0).EnableStrip(true);
  EXPECT_TRUE(Strip(0).isEnabled());
  EXPECT_TRUE(Strip(0).Control(COutRoute_Dlg::kRoleButton)->isEnabled());
}

// Toggling another output's curve sets its flag and reloads once. Output 1 is current, so its
// toggle sets the flag without a reload. A second click on output 3 clears its flag.
TEST_F(OutputStripTest, CurveTogglesSetTheFlagAndReloadForAnotherOutput) {
  CChangnal_Line& bar = *m_page->CurveBar();
  int nReloads = m_page->ReloadCount();
  QTest::mouseClick(bar.Toggle(2), Qt::LeftButton);
  EXPECT_TRUE(g_bShowCurve[2]);
  EXPECT_TRUE(bar.Toggle(2)->IsToggled());
  EXPECT_EQ(m_page->ReloadCount(), nReloads + 1);
  nReloads = m_page->ReloadCount();
  QTest::mouseClick(bar.Toggle(0), Qt::LeftButton);
  EXPECT_TRUE(g_bShowCurve[0]);
  EXPECT_EQ(m_page->ReloadCount(), nReloads) << "the current output's curve is always drawn";
  QTest::mouseClick(bar.Toggle(2), Qt::LeftButton);
  EXPECT_FALSE(g_bShowCurve[2]);
}

// The indicator is never shown. It is toggled by SetEqModeButton, untoggled by
// SetCurveBarEqMode(false), and toggled again by a kEqMode event with value 1.
TEST_F(OutputStripTest, TenBandIndicatorFollowsTheViewsCallAndStaysHidden) {
  CChangnal_Line& bar = *m_page->CurveBar();
  EXPECT_FALSE(bar.EqModeToggle()->isVisible());
  m_page->SetEqModeButton(true);
  EXPECT_TRUE(bar.EqModeToggled());
  m_page->SetCurveBarEqMode(false);
  EXPECT_FALSE(bar.EqModeToggled());
  m_svc.events.Dispatch({lumora::ModelEvent::kEqMode, -1, 1});
  Drain();
  EXPECT_TRUE(bar.EqModeToggled());
  EXPECT_FALSE(bar.EqModeToggle()->isVisible());
}

TEST_F(OutputStripTest, BandFieldsShowTheirWholeValueInBothLanguages) {
  for (bool bChinese : {false, true}) {
    g_bChineseUi = bChinese;
    m_page->SetPanelLanguage();
    for (int i = 0; i < 31; ++i) {
      auto* freq = qobject_cast<CNumEdit*>(m_page->Control(5200 + i));
      auto* q = qobject_cast<CNumEdit*>(m_page->Control(4500 + i));
      auto* gain = qobject_cast<CNumEdit*>(m_page->Control(5000 + i));
      // Each value is written, then its text width is measured against the field width less 4
      // pixels of margin. Frequency, Q and gain are each tried at wide values.
      for (auto [edit, nValue] : {std::pair{freq, 20000}, std::pair{freq, 1000}, std::pair{q, 0},
                                  std::pair{q, 295}, std::pair{gain, 80}}) {
        edit->SetValue(nValue);
        const int nText = edit->fontMetrics().horizontalAdvance(edit->text());
        EXPECT_LE(nText, edit->width() - 4) << edit->text().toStdString() << " in band " << i + 1;
      }
    }
    // The strips' level and delay fields, at their longest texts (delay in cm).
    for (int n = 0; n < 8; ++n) {
      // Delay kind 1 shows centimetres and is put back to 0 afterwards.
      Strip(n).SetDelayKind(1);
      for (auto [edit, nValue] :
           {std::pair{Strip(n).LevelEdit(), 1}, std::pair{Strip(n).DelayEdit(), 354}}) {
        edit->SetValue(nValue);
        const int nText = edit->fontMetrics().horizontalAdvance(edit->text());
        EXPECT_LE(nText, edit->width() - 4) << edit->text().toStdString() << " on strip " << n;
      }
      Strip(n).SetDelayKind(0);
    }
  }
  // The language flag is global and TearDown does not reset it.
  g_bChineseUi = false;
}

// The drop lists' entries stand whole on their buttons and in their pop-ups: the shelf slopes on a
// list one band pitch wide, the crossover characteristics with their underscores.
TEST_F(OutputStripTest, ListEntriesFitTheirButtonsAndPopUps) {
  for (bool bChinese : {false, true}) {
    g_bChineseUi = bChinese;
    m_page->SetPanelLanguage();
    for (int nId : {2823, 9578, 2824, 1010, 1011, 1012, 1013}) {
      auto* l = qobject_cast<CComBoxBtn*>(m_page->Control(nId));
      ASSERT_NE(l, nullptr) << nId;
      const CDropListBox& pop = l->DropWnd()->List();
      const QFontMetrics button(l->CaptionFont()), list(pop.font());
      // An item row must be at least as tall as the pop-up font, or entries would be clipped
      // vertically.
      EXPECT_LE(list.height(), pop.ItemHeight()) << nId;
      for (int k = 0; k < l->GetCount(); ++k) {
        const QString text = l->GetEntryText(k);
        EXPECT_LE(button.horizontalAdvance(text), l->CaptionRect().width())
            << text.toStdString() << " on " << nId;
        // The pop-up is the button's width; an entry keeps 4 and 5 pixels from its sides.
        EXPECT_LE(list.horizontalAdvance(text), l->width() - 9)
            << text.toStdString() << " in the list of " << nId;
      }
    }
  }
  // The language flag is global and TearDown does not reset it.
  g_bChineseUi = false;
}

}  // namespace
