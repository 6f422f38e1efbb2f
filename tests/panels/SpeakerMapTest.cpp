// The speaker map on the output page: roles shown on the car, the map's lock, left/right link,
// reset and map files through the page host, the subwoofer level, and the keyboard moves.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include "controls/BitButton.h"
#include "controls/BtnPng.h"
#include "controls/ButtonRadio.h"
#include "controls/NumEdit.h"
#include "controls/NumSpin.h"
#include "controls/VirtualKey.h"
#include "model/DeviceImage.h"
#include "model/DeviceRead.h"
#include "model/Filter.h"
#include "model/Globals.h"
#include "model/KTVData.h"
#include "model/OutData.h"
#include "model/OutputLinks.h"
#include "model/SpeakerGroups.h"
#include "model/SpeakerRoles.h"
#include "panels/CarMap.h"
#include "panels/output/All_Link_Dlg.h"
#include "panels/output/CFStatic.h"
#include "panels/output/MapDelayFields.h"
#include "panels/output/OutRoute_Dlg.h"
#include "panels/output/OutputDlg.h"
#include "panels/output/OutputNavigation.h"
#include "panels/output/SpeakerMap.h"
#include "tests/panels/PanelServices.h"
#include "tests/support/TestSupport.h"

using namespace lumora::test;
using namespace lumora::panels;

namespace {

// A host whose map file and link pairing can be scripted.
class MapHost : public RecordingHost {
 public:
  // Records the call, then on a refused file returns false with every global untouched. Otherwise
  // it copies fileRoles into the device's speaker types for all 8 outputs and gives each output
  // the same crossover record, whose 1000 and 8000 the load test later reads back as the high-pass
  // and low-pass frequencies.
  bool LoadOutputMapFile() override {
    calls.push_back("LoadOutputMapFile");
    if (!bFileOk) return false;
    for (int n = 0; n < 8; ++n) {
      g_DevSys.system_spk_type[static_cast<std::size_t>(n)] =
          fileRoles[static_cast<std::size_t>(n)];
      g_OutMapXover[n] = {1000, 1, 2, 8000, 0, 1};
    }
    return true;
  }
  // The comma operator records the call and then yields true, so a save always reports success.
  bool SaveOutputMapFile() override { return calls.push_back("SaveOutputMapFile"), true; }
  // For each valid pair, the second output joins the first output's link group. The direction
  // shows up only in the recorded call text, e.g. "ApplyLinkPairs(0)".
  bool ApplyLinkPairs(int nDirection) override {
    calls.push_back("ApplyLinkPairs(" + std::to_string(nDirection) + ")");
    for (const OutPair& p : g_LinkPairs)
      if (p.bValid) g_nLinkGroup[p.nSecond] = g_nLinkGroup[p.nFirst];
    return true;
  }
  // After the base class records the call, every output goes back into a group of its own (group n
  // for output n), the same state SetUp starts from. That is how the unlink test can see output
  // 1's group differ from output 0's again.
  void ClearOutputLinks() override {
    RecordingHost::ClearOutputLinks();
    for (int n = 0; n < 8; ++n) g_nLinkGroup[n] = n;
  }
  // Set to false by a test to make the next load refuse the file.
  bool bFileOk = true;
  // The roles a load writes, by output; the load test expects 3 on output 0, 9 on output 1 and 23
  // on output 7.
  std::array<std::uint8_t, 8> fileRoles{3, 9, 0, 0, 0, 0, 22, 23};
};

// A role entry of the role menu, in whichever submenu it stands.
const QAction* FindAction(const QMenu& menu, int nCommand) {
  // A depth-first walk: a submenu is searched before the entries after it, and the first entry
  // whose data equals the command wins. It returns nullptr when no entry matches.
  for (const QAction* a : menu.actions()) {
    if (a->menu()) {
      if (const QAction* p = FindAction(*a->menu(), nCommand)) return p;
    } else if (a->data().toInt() == nCommand) {
      return a;
    }
  }
  return nullptr;
}

// Reads and moves a QPoint the test owns, so the test can see where the map pushes the pointer.
// The point is not owned and must outlive the seam.
class FakePointer : public PointerSeam {
 public:
  explicit FakePointer(QPoint* p) : m_p(p) {}
  QPoint Pos() const override { return *m_p; }
  void MoveTo(QPoint pt) override { *m_p = pt; }
  QPoint* m_p;
};

// Each test gets fresh model data, recorders, a scripted host and prompts, and a page built on
// them.
class SpeakerMapTest : public ::testing::Test {
 protected:
  // Starts online with no roles and each output in its own link group, before the page is built so
  // that it reads this state. The page is shown and made active so that clicks, key presses and
  // focus reach its widgets.
  void SetUp() override {
    g_bOnline = true;
    SetRoles({0, 0, 0, 0, 0, 0, 0, 0});
    for (int n = 0; n < 8; ++n) g_nLinkGroup[n] = n;
    m_page = std::make_unique<COutputDlg>(Services());
    m_page->show();
    QApplication::setActiveWindow(m_page.get());
  }
  // The page goes first, while the globals it was built on still hold their values; then the
  // globals are reset for the next test.
  void TearDown() override {
    m_page.reset();
    lumora::model::ResetGlobals();
  }
  // The bundle holds the fixture's members, so a page built from it must not outlive the fixture.
  lumora::PageServices Services() {
    return lumora::PageServices{m_data, m_senders, m_host, m_prompts, m_events, m_view};
  }
  // Writes each output's role into the role table from kRoleOfOutput on, then rebuilds the taken
  // marks from them.
  void SetRoles(const std::array<int, 8>& roles) {
    ResetRoleStates();
    for (int n = 0; n < 8; ++n)
      g_byRoleState[kRoleOfOutput + n] = static_cast<std::uint8_t>(roles[n]);
    RecalcRoleStates();
  }
  CSpeakerMap& Map() { return m_page->SpeakerMap(); }
  CBtnPng* Pos(int nId) { return Map().PositionButton(nId); }
  CBitButton* Button(int nId) { return qobject_cast<CBitButton*>(m_page->Control(nId)); }
  void Click(int nId) { QTest::mouseClick(Button(nId), Qt::LeftButton); }
  // Matches a recorded sender call by its exact text, e.g. "SendRoles(0,0)".
  bool Sent(const std::string& s) const {
    return std::find(m_senders.m_senderCalls.begin(), m_senders.m_senderCalls.end(), s) !=
           m_senders.m_senderCalls.end();
  }
  bool Hosted(const std::string& s) const {
    return std::find(m_host.calls.begin(), m_host.calls.end(), s) != m_host.calls.end();
  }
  // The link dialog answers OK with a direction.
  void AnswerLink(int nDirection) {
    // Installed as the reaction to the next modal dialog: direction 0 presses left-to-right and
    // any other value right-to-left, then OK. Without it the prompts script answers nothing.
    m_prompts.onModal = [nDirection](QDialog& d) {
      auto& dlg = dynamic_cast<CAll_Link_Dlg&>(d);
      QTest::mouseClick(nDirection ? dlg.m_pRightToLeft : dlg.m_pLeftToRight, Qt::LeftButton);
      QTest::mouseClick(dlg.m_pOk, Qt::LeftButton);
    };
  }

  CKTV_Data m_data;
  RecordingSenders m_senders;
  MapHost m_host;
  ScriptedPrompts m_prompts;
  lumora::ModelEventHub m_events;
  lumora::ViewState m_view;
  std::unique_ptr<COutputDlg> m_page;
};

// Role 1 on output 0 shows and lights button 4605, with index 0 as its output, writes the speaker
// type and sends the roles and mix defaults. Role 3 on that output then swaps 4605 for 4603 and
// frees role 1.
TEST_F(SpeakerMapTest, RoleChosenLightsItsButtonSendsAndTakesTheRole) {
  Map().OnSpeakerRoleSet(0, 1);
  EXPECT_TRUE(Pos(4605)->isVisible());
  EXPECT_TRUE(Pos(4605)->IsToggled());
  EXPECT_EQ(Pos(4605)->GetIndex(), 0);
  EXPECT_EQ(g_DevSys.system_spk_type[0], 1);
  EXPECT_TRUE(Sent("SendRoles(0,0)"));
  EXPECT_TRUE(Sent("MixDefaults(0,1)"));
  // Output 2's menu reads the table: role 1 is taken.
  EXPECT_EQ(g_byRoleState[1], kRoleTaken);
  // A new role on the same output hides the old button and frees its role.
  Map().OnSpeakerRoleSet(0, 3);
  EXPECT_FALSE(Pos(4605)->isVisible());
  EXPECT_TRUE(Pos(4603)->isVisible());
  EXPECT_NE(g_byRoleState[1], kRoleTaken);
}

TEST_F(SpeakerMapTest, RoleChosenFromTheStripMenuCaptionsItAndOutput2SeesItTaken) {
  // The menu command for role r is 4100 + r. The strip only posts the choice, so the event loop
  // must run before the page has taken it.
  m_page->Strip(0)->OnRoleCommand(4100 + 1);
  QCoreApplication::processEvents();  // the strip posts the choice to the page
  EXPECT_TRUE(Pos(4605)->isVisible());
  EXPECT_TRUE(Pos(4605)->IsToggled());
  auto* caption =
      qobject_cast<QAbstractButton*>(m_page->Strip(0)->Control(COutRoute_Dlg::kRoleButton));
  ASSERT_NE(caption, nullptr);
  EXPECT_EQ(caption->text(), QString::fromUtf8(RoleText(1, false)));
  EXPECT_TRUE(Sent("SendRoles(0,0)"));
  EXPECT_TRUE(Sent("MixDefaults(0,1)"));
  // Output 2's menu: role 1 ticked and greyed, its own "none" free.
  QMenu* menu = m_page->Strip(1)->PrepareRoleMenu();
  const QAction* taken = FindAction(*menu, 4100 + 1);
  ASSERT_NE(taken, nullptr);
  EXPECT_FALSE(taken->isEnabled());
}

// With roles on outputs 0 and 1, a left-to-right answer applies the pairs, locks the map, turns
// the link on and lights both the lock key 4700 and the link key 4701. It also puts both outputs
// in one group and lights both positions. A second click undoes all of it through
// ClearOutputLinks.
TEST_F(SpeakerMapTest, LinkLocksTheMapAndUnlinkClearsBoth) {
  Map().OnSpeakerRoleSet(0, 1);
  Map().OnSpeakerRoleSet(1, 7);
  AnswerLink(0);
  Click(4701);
  EXPECT_TRUE(Hosted("ApplyLinkPairs(0)"));
  EXPECT_TRUE(g_bOutMapLocked);
  EXPECT_TRUE(g_bLinkOn);
  EXPECT_TRUE(Button(4700)->IsToggled());
  EXPECT_TRUE(Button(4701)->IsToggled());
  EXPECT_EQ(g_nLinkGroup[1], g_nLinkGroup[0]);
  EXPECT_TRUE(Pos(4605)->IsToggled());
  EXPECT_TRUE(Pos(4611)->IsToggled());  // the partner lights too

  Click(4701);
  EXPECT_FALSE(g_bOutMapLocked);
  EXPECT_FALSE(g_bLinkOn);
  EXPECT_FALSE(Button(4700)->IsToggled());
  EXPECT_FALSE(Button(4701)->IsToggled());
  EXPECT_TRUE(Hosted("ClearOutputLinks"));
  EXPECT_NE(g_nLinkGroup[1], g_nLinkGroup[0]);
}

// After a link is set up, the model's device-read operation and its notices alone must drop the
// link, its badges and the selection of strip 1, without the host being asked to clear the links.
TEST_F(SpeakerMapTest, ADeviceReadUndoesTheLinkAndThePageFollowsItsNotices) {
  Map().OnSpeakerRoleSet(0, 1);
  Map().OnSpeakerRoleSet(1, 7);
  AnswerLink(0);
  Click(4701);
  ASSERT_EQ(g_nLinkGroup[1], g_nLinkGroup[0]);
  ASSERT_TRUE(m_page->Control(5080)->isVisible());
  ASSERT_TRUE(m_page->Strip(1)->IsSelected());
  m_host.calls.clear();

  // The read as the link hands it over: the model's operation, then its notices as one change.
  const std::vector<lumora::ModelNotice> notices = lumora::model::TakeDeviceRead(m_data, 2);
  {
    // The batch groups the notices into one change; its scope closes before any check, so the page
    // has already reacted.
    lumora::ModelEvents::Batch change(m_events);
    for (const lumora::ModelNotice& n : notices) m_events.Dispatch(n);
  }

  EXPECT_NE(g_nLinkGroup[1], g_nLinkGroup[0]);
  EXPECT_FALSE(LeftRightLinkOn());
  EXPECT_FALSE(Button(4701)->IsToggled());
  for (int nId : {5080, 5081, 5082}) EXPECT_FALSE(m_page->Control(nId)->isVisible()) << nId;
  EXPECT_TRUE(m_page->Strip(0)->IsSelected());
  EXPECT_FALSE(m_page->Strip(1)->IsSelected());
  EXPECT_FALSE(Hosted("ClearOutputLinks")) << "the page needs nobody to undo its link";
}

// With a role on output 0 only, the click shows one prompt text and leaves the link and the lock
// off. After output 1 gets role 7, the click still applies no pairs, because no modal script
// answers OK.
TEST_F(SpeakerMapTest, CancelledLinkAndMissingPairsChangeNothing) {
  Map().OnSpeakerRoleSet(0, 1);
  Click(4701);  // no script: the dialog is cancelled
  EXPECT_FALSE(g_bLinkOn);
  EXPECT_FALSE(g_bOutMapLocked);
  ASSERT_EQ(m_prompts.texts.size(), 1u);
  EXPECT_EQ(m_prompts.texts[0], "No link L&R output !");
  Map().OnSpeakerRoleSet(1, 7);
  Click(4701);
  EXPECT_FALSE(g_bLinkOn);
  EXPECT_FALSE(Hosted("ApplyLinkPairs(0)"));
}

// With no role on any output, the lock key shows a refusal and stays dark.
TEST_F(SpeakerMapTest, EmptyMapRefusesTheLock) {
  Click(4700);
  ASSERT_EQ(m_prompts.texts.size(), 1u);
  EXPECT_EQ(m_prompts.texts[0], "All output map is empty, the output map could not be locked.");
  EXPECT_FALSE(g_bOutMapLocked);
  EXPECT_FALSE(Button(4700)->IsToggled());
  // With a role the lock is asked and taken (the script answers other than No).
  Map().OnSpeakerRoleSet(2, 2);
  Click(4700);
  EXPECT_EQ(m_prompts.texts.back(), "Whether locking output map?");
  EXPECT_TRUE(g_bOutMapLocked);
  EXPECT_EQ(m_view.CurrentOutput(), 2);  // the current output had no role
}

TEST_F(SpeakerMapTest, TheLockIsAnnouncedToEveryPageAndTheMapFollowsIt) {
  // Another page (the level page) hears the map's lock from the model, as this page does.
  struct LockSink : lumora::ModelEventSink {
    std::vector<int> locks;
    void OnModelEvent(const lumora::ModelNotice& n) override {
      if (n.what == lumora::ModelEvent::kMapLock) locks.push_back(n.nValue);
    }
  } sink;
  m_events.Subscribe(&sink);
  Map().OnSpeakerRoleSet(2, 2);
  Click(4700);
  Click(4700);
  m_events.Unsubscribe(&sink);
  // A lock and then an unlock give exactly 1 then 0; the unlock also leaves strip 0 enabled.
  EXPECT_EQ(sink.locks, (std::vector<int>{1, 0}));
  EXPECT_FALSE(g_bOutMapLocked);
  EXPECT_FALSE(Button(4700)->IsToggled());
  EXPECT_TRUE(m_page->Strip(0)->isEnabled());
}

// A refused file leaves the role, the sent calls and the lock as they were. An accepted one writes
// the file's roles and crossovers, swaps the shown buttons (4603 for role 3 in place of 4605) and
// sends the roles. It also unlocks the map.
TEST_F(SpeakerMapTest, MapFileLoadAppliesRolesAndCrossoversAndARefusedFileChangesNothing) {
  Map().OnSpeakerRoleSet(0, 1);
  g_bOutMapLocked = true;
  m_host.bFileOk = false;
  const auto before = m_senders.m_senderCalls;
  Click(4703);
  EXPECT_EQ(g_byRoleState[kRoleOfOutput], 1);
  EXPECT_EQ(m_senders.m_senderCalls, before);
  EXPECT_TRUE(g_bOutMapLocked);

  m_host.bFileOk = true;
  Click(4703);
  EXPECT_EQ(g_byRoleState[kRoleOfOutput + 0], 3);
  EXPECT_EQ(g_byRoleState[kRoleOfOutput + 1], 9);
  EXPECT_EQ(g_byRoleState[kRoleOfOutput + 7], 23);
  EXPECT_EQ(m_data.GetOutput(0)->GetHighPass()->GetFreq(), 1000);
  EXPECT_EQ(m_data.GetOutput(0)->GetLowPass()->GetFreq(), 8000);
  EXPECT_TRUE(Pos(4603)->isVisible());
  EXPECT_FALSE(Pos(4605)->isVisible());
  EXPECT_TRUE(Sent("SendRoles(0,1)"));
  EXPECT_FALSE(g_bOutMapLocked);  // a load leaves the map unlocked

  Click(4704);
  EXPECT_TRUE(Hosted("SaveOutputMapFile"));
}

// A map file's roles are taken as a device read takes them: a byte that is no role becomes none
// and a role an earlier output holds is not taken twice, on the page and in what is sent.
TEST_F(SpeakerMapTest, MapFileRolesThatAreNoRolesOrTakenTwiceLoadAsNone) {
  // Traced: 255, 27 and 200 are no roles and become 0. Output 1 keeps 6, and output 2's 6 is
  // dropped because output 1 holds it, giving {0, 6, 0, 0, 0, 0, 22, 0}. Role 6 is then marked
  // taken.
  m_host.fileRoles = {255, 6, 6, 27, 0, 0, 22, 200};
  Click(4703);
  const std::array<int, 8> expected = {0, 6, 0, 0, 0, 0, 22, 0};
  for (int n = 0; n < 8; ++n) {
    SCOPED_TRACE(n);
    EXPECT_EQ(g_byRoleState[kRoleOfOutput + n], expected[static_cast<std::size_t>(n)]);
    EXPECT_EQ(g_DevSys.system_spk_type[static_cast<std::size_t>(n)],
              expected[static_cast<std::size_t>(n)]);
    EXPECT_EQ(m_data.GetOutput(n)->GetSpeakerType(), expected[static_cast<std::size_t>(n)]);
  }
  EXPECT_EQ(g_byRoleState[6], kRoleTaken);
}

// The defaults are role n + 1 for output n. The page is rebuilt because the prompts it asks are
// bound when it is built; this set answers the remap question with the default map.
TEST_F(SpeakerMapTest, ResetToDefaultRestoresTheDefaultRoles) {
  for (int n = 0; n < 8; ++n)
    g_byRoleStateDefault[kRoleOfOutput + n] = static_cast<std::uint8_t>(n + 1);
  struct ResetPrompts : ScriptedPrompts {
    lumora::RemapChoice AskRemap(QWidget*) override { return lumora::RemapChoice::kDefaultMap; }
  } prompts;
  m_page.reset();
  m_page = std::make_unique<COutputDlg>(
      lumora::PageServices{m_data, m_senders, m_host, prompts, m_events, m_view});
  g_bOutMapLocked = true;
  Click(4702);
  for (int n = 0; n < 8; ++n) EXPECT_EQ(g_byRoleState[kRoleOfOutput + n], n + 1);
  EXPECT_TRUE(Sent("SendRoles(0,1)"));
  EXPECT_FALSE(g_bOutMapLocked);
}

// Traced: output 3 repeats output 1's role 1 and output 4 holds 99, so both load as 0, giving {1,
// 7, 0, 0, 22, 0, 0, 0}. The crossovers set beforehand stay, and nothing is sent.
TEST_F(SpeakerMapTest, RolesComeFromThePresetImageAndItsCrossoversStay) {
  // Output 3 claims output 1's role, output 4 a number no role has.
  const std::array<int, 8> image{1, 7, 1, 99, 22, 0, 0, 0};
  for (int n = 0; n < 8; ++n)
    g_CurPreset.out[n].bytes[OutBlock::kSpkType] = static_cast<std::uint8_t>(image[n]);
  m_data.GetOutput(0)->GetHighPass()->SetFreq(125, true);
  m_data.GetOutput(4)->GetLowPass()->SetFreq(63, true);
  // Cleared here so that the last check sees only what LoadSpeakerRoles sends.
  m_senders.m_senderCalls.clear();

  m_page->LoadSpeakerRoles();

  const std::array<int, 8> held{1, 7, 0, 0, 22, 0, 0, 0};
  for (int n = 0; n < 8; ++n) {
    EXPECT_EQ(g_byRoleState[kRoleOfOutput + n], held[n]) << "output " << n + 1;
    EXPECT_EQ(g_DevSys.system_spk_type[n], held[n]) << "output " << n + 1;
    EXPECT_EQ(m_data.GetOutput(n)->GetSpeakerType(), held[n]) << "output " << n + 1;
  }
  EXPECT_EQ(g_byRoleState[1], kRoleTaken);
  EXPECT_TRUE(Pos(4605)->isVisible());
  EXPECT_EQ(m_data.GetOutput(0)->GetHighPass()->GetFreq(), 125);
  EXPECT_EQ(m_data.GetOutput(4)->GetLowPass()->GetFreq(), 63);
  EXPECT_TRUE(m_senders.m_senderCalls.empty());
}

// Strip 1's select key makes output 1 current, and the lit place moves from role 1's button to
// role 7's.
TEST_F(SpeakerMapTest, SelectingAStripMovesTheLitPosition) {
  Map().OnSpeakerRoleSet(0, 1);
  Map().OnSpeakerRoleSet(1, 7);
  ASSERT_TRUE(Pos(4605)->IsToggled());
  QTest::mouseClick(m_page->Strip(1)->Control(2815), Qt::LeftButton);
  QApplication::processEvents();
  ASSERT_EQ(m_view.CurrentOutput(), 1);
  EXPECT_FALSE(Pos(4605)->IsToggled());
  EXPECT_TRUE(Pos(4611)->IsToggled());
}

TEST_F(SpeakerMapTest, LinkedPartnersStayLitWhicheverOutputIsSelected) {
  Map().OnSpeakerRoleSet(0, 1);
  Map().OnSpeakerRoleSet(1, 7);
  Map().OnSpeakerRoleSet(2, 3);
  AnswerLink(0);
  Click(4701);
  ASSERT_EQ(g_nLinkGroup[1], g_nLinkGroup[0]);
  // True only when all three link badges are visible.
  const auto badgesShown = [this] {
    for (int nId : {5080, 5081, 5082})
      if (!m_page->Control(nId)->isVisible()) return false;
    return true;
  };
  // Selects through strip n's select key and lets posted events run before the selection is
  // checked.
  const auto selectStrip = [this](int n) {
    QTest::mouseClick(m_page->Strip(n)->Control(2815), Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_EQ(m_view.CurrentOutput(), n);
  };
  struct Step {
    int nSelect;
    bool bLinkShown;  // badges, both partners' places lit and strips selected
  };
  // To the partner, to an unlinked output, and back into the group from outside it.
  for (const Step& s :
       {Step{1, true}, Step{2, false}, Step{0, true}, Step{2, false}, Step{1, true}}) {
    SCOPED_TRACE(s.nSelect);
    selectStrip(s.nSelect);
    EXPECT_EQ(badgesShown(), s.bLinkShown);
    EXPECT_EQ(Pos(4605)->IsToggled(), s.bLinkShown);
    EXPECT_EQ(Pos(4611)->IsToggled(), s.bLinkShown);
    // Role 3's button belongs to output 2, which is outside the link, so it is lit only while
    // output 2 is selected.
    EXPECT_EQ(Pos(4603)->IsToggled(), s.nSelect == 2);
    EXPECT_EQ(m_page->Strip(0)->IsSelected(), s.bLinkShown);
    EXPECT_EQ(m_page->Strip(1)->IsSelected(), s.bLinkShown);
  }
  // The car's own buttons select the same way.
  QTest::mouseClick(Pos(4603), Qt::LeftButton);
  QTest::mouseClick(Pos(4605), Qt::LeftButton);
  ASSERT_EQ(m_view.CurrentOutput(), 0);
  EXPECT_TRUE(badgesShown());
  EXPECT_TRUE(Pos(4611)->IsToggled());
}

// After bands at 1 kHz and 20 kHz are placed, switching the band mode either way must keep their
// handle rectangles unchanged. It must also give output 5's bands the plot's width.
TEST_F(SpeakerMapTest, EqModeSwitchKeepsTheHandlesOnTheGraphsPlot) {
  auto* graph = qobject_cast<CCFStatic*>(m_page->Control(4000));
  ASSERT_NE(graph, nullptr);
  CFilter& b1k = *m_data.GetOutput(0)->GetBand(0);
  CFilter& b20k = *m_data.GetOutput(0)->GetBand(9);
  b1k.SetFreq(1000, true);
  b20k.SetFreq(20000, true);
  const lumora::platform::Rect h1k = b1k.m_rcHandle, h20k = b20k.m_rcHandle;
  const lumora::platform::Rect plot = graph->Layout().rcPlot;
  // The 20 kHz handle must start inside the plot, or an unchanged handle would prove nothing.
  ASSERT_LE(h20k.right, plot.right);
  for (int nMode : {1, 0}) {
    SCOPED_TRACE(nMode);
    // The mode is written into the device's system block, and SetEqMode then lays the graph out
    // from it.
    g_DevSys.system_data[DeviceSystemBlock::kEqBandMode] = static_cast<std::uint8_t>(nMode);
    Map().SetEqMode(true);
    EXPECT_EQ(b1k.m_rcHandle, h1k);
    EXPECT_EQ(b20k.m_rcHandle, h20k);
    EXPECT_EQ(m_data.GetOutput(5)->GetBand(0)->m_nGraphWidth, plot.Width());
  }
}

// Button 4600 (role 20) is placed differently when 4601 (role 19) shows too, 4601 does not share
// its place, and 4600 returns to where it stood alone once role 19 is taken away.
TEST_F(SpeakerMapTest, CentreButtonsStandTogetherOnlyWhenBothShow) {
  Map().OnSpeakerRoleSet(2, 20);
  const QPoint ptWooferAlone = Map().CentrePlace(4600);
  Map().OnSpeakerRoleSet(3, 19);
  const QPoint ptWooferTogether = Map().CentrePlace(4600);
  EXPECT_NE(ptWooferAlone, ptWooferTogether);
  EXPECT_NE(Map().CentrePlace(4601), ptWooferTogether);
  Map().OnSpeakerRoleSet(3, 0);
  EXPECT_EQ(Map().CentrePlace(4600), ptWooferAlone);
}

// Outputs 5 and 6 hold subwoofer roles. The key swaps the master level 2572 for the subwoofer edit
// 2837, which shows 420, output 6's level. Entering -3 stores 570 on both subwoofer outputs, while
// output 0 keeps 300.
TEST_F(SpeakerMapTest, SubwooferLevelGoesToEverySubwooferOutput) {
  Map().OnSpeakerRoleSet(5, 22);
  Map().OnSpeakerRoleSet(6, 24);
  m_data.GetOutput(5)->SetLevel(500);
  m_data.GetOutput(6)->SetLevel(420);
  m_data.GetOutput(0)->SetLevel(300);
  Click(2836);
  EXPECT_FALSE(m_page->Control(2572)->isVisible());
  EXPECT_TRUE(m_page->Control(2837)->isVisible());
  EXPECT_EQ(qobject_cast<CNumEdit*>(m_page->Control(2837))->GetValue(), 420);
  auto* e = qobject_cast<CNumEdit*>(m_page->Control(2837));
  QTest::mouseClick(e, Qt::LeftButton);
  e->selectAll();
  QTest::keyClicks(e, "-3");
  e->clearFocus();
  EXPECT_EQ(m_data.GetOutput(5)->GetLevel(), 570);
  EXPECT_EQ(m_data.GetOutput(6)->GetLevel(), 570);
  EXPECT_EQ(m_data.GetOutput(0)->GetLevel(), 300);
  Click(2836);
  EXPECT_TRUE(m_page->Control(2572)->isVisible());
}

// Clicking role 9's place makes output 4 current, lights only that place and reloads the page.
// Clicking the lit button again reloads nothing.
TEST_F(SpeakerMapTest, PositionButtonSelectsItsOutput) {
  Map().OnSpeakerRoleSet(0, 1);
  Map().OnSpeakerRoleSet(4, 9);
  const int nReloads = m_page->ReloadCount();
  QTest::mouseClick(Pos(4609), Qt::LeftButton);
  EXPECT_EQ(m_view.CurrentOutput(), 4);
  EXPECT_TRUE(Pos(4609)->IsToggled());
  EXPECT_FALSE(Pos(4605)->IsToggled());
  EXPECT_GT(m_page->ReloadCount(), nReloads);
  const int nAfter = m_page->ReloadCount();
  QTest::mouseClick(Pos(4609), Qt::LeftButton);  // the lit current button does nothing
  EXPECT_EQ(m_page->ReloadCount(), nAfter);
}

// The locked view hides role 6's place and unlocking shows it again. The places of roles 12 and 18
// (4614, 4620), which no output holds, stay hidden.
TEST_F(SpeakerMapTest, LockedPresetHidesTheMapAndUnlockingShowsTheRolesAgain) {
  Map().OnSpeakerRoleSet(0, 6);
  m_page->SetEncryptedView(true);
  EXPECT_FALSE(Pos(4608)->isVisible());
  m_page->SetEncryptedView(false);
  EXPECT_TRUE(Pos(4608)->isVisible());
  // Buttons of roles no output has stay hidden.
  EXPECT_FALSE(Pos(4614)->isVisible());
  EXPECT_FALSE(Pos(4620)->isVisible());
}

// Traced: the delays are 10, 20, 30 and so on. Field 0 is output 1's and shows 20; field 1 is
// shared by outputs 0 and 2, and the later one, output 2, holds it with 30. Outputs 3 to 7 have no
// field.
TEST_F(SpeakerMapTest, HiddenCarDelayFieldsFollowTheRolesAndHoldTheDelays) {
  // Outputs 1 and 3 share field 6001 (front-left midrange, front-left full); output 5 is a front
  // subwoofer, which has a button but no field.
  SetRoles({2, 1, 6, 0, 25, 0, 0, 0});
  for (int n = 0; n < 8; ++n) m_data.GetOutput(n)->SetDelay(static_cast<short>(10 * (n + 1)));
  m_page->RefreshAll();
  CMapDelayFields& f = Map().DelayFields();
  const int fields[8] = {1, 0, 1, -1, -1, -1, -1, -1};
  for (int n = 0; n < 8; ++n) EXPECT_EQ(f.FieldOfOutput(n), fields[n]) << n;
  EXPECT_EQ(f.Field(0).spin->GetPos(), 20);
  EXPECT_EQ(f.Field(1).spin->GetIndex(), 2);  // the later output took the shared field over
  EXPECT_EQ(f.Field(1).spin->GetPos(), 30);
  // Every field's edit stays hidden and disabled, whatever role it shows.
  for (int k = 0; k < kDelayFields; ++k) {
    EXPECT_TRUE(f.Field(k).edit->isHidden());
    EXPECT_FALSE(f.Field(k).edit->isEnabled());
  }
  // A role taken away empties the output's entry.
  Map().OnSpeakerRoleSet(1, 0);
  EXPECT_EQ(f.FieldOfOutput(1), -1);
  // The keyboard's first field is still the first band: hidden fields never take the focus.
  QApplication::setActiveWindow(m_page.get());
  m_page->setFocus();
  // Focus must land on 5200, the first band field, and not on any of the hidden fields.
  m_page->EnsureEditFocus();
  EXPECT_EQ(QApplication::focusWidget(), m_page->Control(5200));
}

// The unit is set before the page is rebuilt so that the new page reads it. Resolve builds the
// speaker groups from the roles just set.
TEST_F(SpeakerMapTest, HiddenCarFieldsStepLinkedGroupsAndCommitThroughTheStrip) {
  m_view.SetDelayUnit(1);
  m_page.reset();
  m_page = std::make_unique<COutputDlg>(Services());
  SetRoles({1, 2, 3, 7, 0, 0, 0, 0});
  g_SpeakerGroups.Resolve(nullptr);
  m_data.GetOutput(0)->SetDelay(100);
  m_data.GetOutput(1)->SetDelay(200);
  m_data.GetOutput(2)->SetDelay(354);
  m_data.GetOutput(3)->SetDelay(50);
  m_page->RefreshAll();
  CMapDelayFields& f = Map().DelayFields();
  // Unlinked: a step moves nobody else.
  f.OnSpinDelta(6020, +1);
  EXPECT_EQ(m_data.GetOutput(1)->GetDelay(), 200);
  // The front-left link: every other front-left output steps from its own delay, clamped;
  // the front-right output is not in the group.
  ASSERT_EQ(GroupFlag(g_SpeakerGroups, CarGroup::kFrontLeft), 0);
  f.OnDelayLink(GroupLinkButton(g_SpeakerGroups, CarGroup::kFrontLeft));
  EXPECT_EQ(GroupFlag(g_SpeakerGroups, CarGroup::kFrontLeft), 1);
  EXPECT_TRUE(f.Field(1).edit->isReadOnly());
  f.OnSpinDelta(6020, +1);
  EXPECT_EQ(m_data.GetOutput(1)->GetDelay(), 201);
  EXPECT_EQ(m_data.GetOutput(2)->GetDelay(), 354);
  EXPECT_EQ(m_data.GetOutput(3)->GetDelay(), 50);
  EXPECT_EQ(f.Field(1).spin->GetPos(), 201);
  f.OnDelayLink(GroupLinkButton(g_SpeakerGroups, CarGroup::kFrontLeft));
  EXPECT_EQ(GroupFlag(g_SpeakerGroups, CarGroup::kFrontLeft), 0);
  EXPECT_FALSE(f.Field(1).edit->isReadOnly());
  // A committed field hands its output to the page's delay path, which reads the strip.
  g_nLinkGroup[1] = g_nLinkGroup[0];
  auto* strip = qobject_cast<CNumSpin*>(m_page->Strip(0)->Control(COutRoute_Dlg::kDelaySpin));
  ASSERT_NE(strip, nullptr);
  strip->SetPos(110);
  f.OnDelayField(0);
  EXPECT_EQ(m_data.GetOutput(0)->GetDelay(), 110);
  EXPECT_EQ(m_data.GetOutput(1)->GetDelay(), 211);  // relative within the link group
  // Output 2's hidden field still shows 201; a linked step moves it from the 211 it holds.
  f.OnDelayLink(GroupLinkButton(g_SpeakerGroups, CarGroup::kFrontLeft));
  f.OnSpinDelta(6020, +1);
  EXPECT_EQ(m_data.GetOutput(1)->GetDelay(), 212);
  EXPECT_EQ(f.Field(1).spin->GetPos(), 212);
}

// The pointer starts at the graph's centre. Right from 5203 moves focus to 5204 and puts the
// pointer one pixel below the graph's bottom-left corner; Return from 5204 then focuses 4504.
TEST_F(SpeakerMapTest, NavigationKeysMoveAndPushThePointerOffTheGraph) {
  QPoint pt = m_page->GraphScreenRect().center();
  Map().SetPointerSeam(std::make_unique<FakePointer>(&pt));
  auto* e = qobject_cast<CNumEdit*>(m_page->Control(5203));
  QApplication::setActiveWindow(m_page.get());
  e->setFocus();
  QTest::keyClick(e, Qt::Key_Right);
  QCoreApplication::processEvents();
  EXPECT_EQ(QApplication::focusWidget(), m_page->Control(5204));
  const QRect rc = m_page->GraphScreenRect();
  EXPECT_EQ(pt, QPoint(rc.left(), rc.bottom() + 1));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  QCoreApplication::processEvents();
  EXPECT_EQ(QApplication::focusWidget(), m_page->Control(4504));
}

// Tab goes the page's way to the right, as the arrow does, from every field of the page; the
// widgets' own tab chain never takes it.
TEST_F(SpeakerMapTest, TabWalksThePageRingToTheRight) {
  // Source 1 puts the master volume in use, and ShowMasterVolume shows it, so 2572 is in the ring.
  // Each case starts from its own field and checks where Tab lands.
  SetRoles({6, 12, 15, 18, 22, 23, 0, 0});
  g_DevSys.pc_source_set[0] = 1;  // high level: the master volume is in use
  m_page->ShowMasterVolume();
  QApplication::setActiveWindow(m_page.get());
  const QWidget* strip0Level = m_page->Strip(0)->Control(COutRoute_Dlg::kLevelEdit);
  struct Case {
    int nFrom;
    const QWidget* to;
  } cases[] = {{5203, m_page->Control(5204)}, {4507, m_page->Control(4508)},
               {5030, m_page->Control(2572)}, {2572, strip0Level},
               {1004, m_page->Control(1005)}, {1005, m_page->Control(5200)}};
  for (const Case& c : cases) {
    QWidget* from = m_page->Control(c.nFrom);
    from->setFocus();
    QTest::keyClick(from, Qt::Key_Tab);
    QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), c.to) << c.nFrom;
  }
}

// Leaving the page and coming back keeps the subwoofer fader in the master's place, and its key
// lit.
TEST_F(SpeakerMapTest, SubwooferFaderStaysAcrossPageSwitches) {
  // The subwoofer key is set, then the page is left for panel 0 and shown again as panel 5. The
  // key must stay lit, with the subwoofer edit showing in place of the master level.
  SetRoles({6, 12, 15, 18, 22, 23, 0, 0});
  Click(2836);
  ASSERT_TRUE(Button(2836)->IsToggled());
  m_page->ShowPanel(0);
  m_page->ShowPanel(5);
  m_page->SelectOutputChannel();  // as the view does after showing the page
  EXPECT_TRUE(Button(2836)->IsToggled());
  EXPECT_FALSE(m_page->Control(2837)->isHidden());
  EXPECT_TRUE(m_page->Control(2572)->isHidden());
}

// Only the navigation functions are tested here, with no page. Ids 4509, 4500 and 6003 count as
// hidden, so left from 6004 lands on 6002 and right from 6002 lands on 6004. A band of -1 means
// the target is no band field.
TEST(OutputNavigation, TablesOfMoves) {
  NavContext ctx;
  ctx.visible = [](int nId) { return nId != 4509 && nId != 4500 && nId != 6003; };
  struct Case {
    int nOutput, nFrom, nKey, nTo, nBand;
  } cases[] = {
      {0, 2572, VK_LEFT, 5030, 30},
      {6, 2837, VK_LEFT, 5009, 9},
      {0, 1004, VK_LEFT, kNavStripDelay + 7, -1},
      {0, 1005, VK_LEFT, 1004, -1},
      {0, 5200, VK_LEFT, 1005, -1},
      {0, 5210, VK_LEFT, 5209, 9},
      {0, 4500, VK_LEFT, 5230, 30},
      {0, 5000, VK_LEFT, 4530, 30},
      {7, 5000, VK_LEFT, 4508, 8},
      {0, 6000, VK_LEFT, 2572, -1},
      {0, 6004, VK_LEFT, 6002, -1},
      {0, 2572, VK_RIGHT, kNavStripLevel, -1},
      {0, 1005, VK_RIGHT, 5200, -1},
      {0, 5230, VK_RIGHT, 4501, 1},
      {6, 4508, VK_RIGHT, 5000, 0},
      {0, 4530, VK_RIGHT, 5000, 0},
      {0, 5030, VK_RIGHT, 2572, -1},
      {0, 6002, VK_RIGHT, 6004, -1},
      {0, 6014, VK_RIGHT, 5200, -1},
      {0, 5205, VK_RETURN, 4505, 5},
      {0, 4505, VK_RETURN, 5005, 5},
      {0, 5005, VK_RETURN, 5206, 6},
      {7, 5009, VK_RETURN, 2572, -1},
  };
  for (const Case& c : cases) {
    ctx.nOutput = c.nOutput;
    const NavMove m = c.nKey == VK_LEFT    ? NavLeft(c.nFrom, ctx)
                      : c.nKey == VK_RIGHT ? NavRight(c.nFrom, ctx)
                                           : NavEnter(c.nFrom, ctx);
    EXPECT_EQ(m.nId, c.nTo) << c.nFrom << " key " << c.nKey << " output " << c.nOutput;
    EXPECT_EQ(m.nBand, c.nBand) << c.nFrom << " key " << c.nKey;
  }
  // With the subwoofer key on, right from 5009 on output 7 goes to the subwoofer edit 2837. From
  // strip 2's level, right goes to the next enabled strip's level, strip 5 here, or to 2572 when
  // no strip is enabled.
  ctx.nOutput = 7;
  ctx.bSubToggleOn = true;
  EXPECT_EQ(NavRight(5009, ctx).nId, 2837);
  ctx.nFocusStrip = 2;
  ctx.stripEnabled = [](int n) { return n == 5; };
  EXPECT_EQ(NavRight(kNavStripLevel + 2, ctx).nId, kNavStripLevel + 5);
  ctx.stripEnabled = [](int) { return false; };
  EXPECT_EQ(NavRight(kNavStripLevel + 2, ctx).nId, 2572);
}

// Six roles and a left-to-right link are set. For each language the whole page must grab at 1270 x
// 656, and its top-left 200 x 340 is saved to the artefact folder.
TEST_F(SpeakerMapTest, ScreenshotsOfTheMapStates) {
  Map().OnSpeakerRoleSet(0, 1);
  Map().OnSpeakerRoleSet(1, 7);
  Map().OnSpeakerRoleSet(2, 20);
  Map().OnSpeakerRoleSet(3, 19);
  Map().OnSpeakerRoleSet(6, 22);
  Map().OnSpeakerRoleSet(7, 23);
  AnswerLink(0);
  Click(4701);
  for (bool bCn : {false, true}) {
    g_bChineseUi = bCn;
    m_page->SetPanelLanguage();
    const QImage img = m_page->grab().toImage();
    EXPECT_EQ(img.size(), QSize(1270, 656));
    img.copy(0, 0, 200, 340)
        .save(QString::fromStdString(ArtefactDir()) +
              (bCn ? "/speaker-map-linked-cn.png" : "/speaker-map-linked-en.png"));
  }
}

}  // namespace
