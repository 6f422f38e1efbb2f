// The factory defaults under a locked speaker map, on the simulated processor: the defaults leave
// outputs 7 and 8 without a role and the map locked, so the lock's rule holds for the roles they
// bring. No strip of an output without a role takes an edit, and the shown output has a role.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QTest>
#include <functional>

#include "controls/dialogs/MessageBox.h"
#include "controls/dialogs/ViewMessages.h"
#include "model/Globals.h"
#include "model/InitData.h"
#include "model/OutputLinks.h"
#include "model/SpeakerRoles.h"
#include "panels/output/OutRoute_Dlg.h"
#include "panels/output/OutputDlg.h"
#include "panels/output/SpeakerMap.h"
#include "platform/qt/PostedMessage.h"
#include "tests/view/PresetTestSupport.h"
#include "tests/view/SimView.h"
#include "view/LumoraView.h"
#include "view/PresetCommands.h"
#include "view/ViewGlobals.h"

namespace {

namespace sim = lumora::sim;
using lumora::test::ScriptedModal;
using lumora::test::SimView;

// A processor whose map gives every output a role, so the defaults take outputs 7 and 8's away.
constexpr std::uint8_t kDeviceRoles[8] = {1, 7, 13, 16, 22, 23, 3, 9};

// One road from a running view to the factory defaults; its name also names the test instance,
// through the generator that closes the suite.
struct DefaultsCase {
  const char* name;
  // Brings the defaults; the answers it needs are scripted on the modal seam.
  std::function<void(SimView&, ScriptedModal&, QStringList&)> bring;
};

// Lets the test framework print a case by its name, since the std::function member has no printer
// of its own.
void PrintTo(const DefaultsCase& c, std::ostream* os) { *os << c.name; }

class MapLockDefaults : public ::testing::TestWithParam<DefaultsCase> {
 protected:
  void SetUp() override {
    InitData();
    auto system = m_sim.device.System();
    std::copy(std::begin(kDeviceRoles), std::end(kDeviceRoles),
              system.begin() + sim::kSpeakerTypeOffset);
    m_sim.device.SetSystem(system);
  }
  // dynamic_cast on a reference throws if the output page is some other type, so a wrong page
  // fails the test instead of being used.
  COutputDlg& Output() { return dynamic_cast<COutputDlg&>(m_sim.view->OutputDlg()); }
  // Finds strip n's role button by its control id.
  QAbstractButton* RoleButton(int n) {
    return qobject_cast<QAbstractButton*>(Output().Strip(n)->Control(COutRoute_Dlg::kRoleButton));
  }

  SimView m_sim;
  // Answers the modal questions that each step scripts ahead of the call that raises them.
  ScriptedModal m_modal;
  // Collects the text of each message the scripted modal shows, so the cases can check what was
  // asked and how often.
  QStringList m_texts;
};

TEST_P(MapLockDefaults, NoStripOfAnOutputWithoutARoleTakesEditsAndTheShownOutputHasARole) {
  m_sim.Start();
  ASSERT_TRUE(m_texts.isEmpty());
  // Output 8 shown, the map locked (the question answered Yes): every strip has a role and
  // keeps its controls.
  m_sim.view->Selection().SelectOutput(7);
  Output().SelectOutputChannel();
  // The lock asks a question, so its answer is scripted before the call that shows it.
  lumora::test::AnswerMessage(m_modal, m_texts);
  Output().SpeakerMap().OnLockOutputMap();
  ASSERT_TRUE(OutputMapLocked());
  for (int n = 0; n < 8; ++n) {
    ASSERT_EQ(g_byRoleState[kRoleOfOutput + n], kDeviceRoles[n]) << n;
    ASSERT_TRUE(Output().Strip(n)->isEnabled()) << n;
  }
  // Cleared so that a case's checks, such as texts[0] in DataErrorYes, see only the messages its
  // own road brings.
  m_texts.clear();

  GetParam().bring(m_sim, m_modal, m_texts);
  // Defaults are sent only over a live link; the unplugged case closes it, so there is nothing to
  // wait for.
  if (m_sim.link->IsLinked()) {
    ASSERT_TRUE(m_sim.WaitSent());
  }

  EXPECT_TRUE(OutputMapLocked()) << "the defaults leave the lock as it stands";
  for (int n = 0; n < 8; ++n) {
    SCOPED_TRACE(n);
    const int nRole = lumora::model::kDefaultRoles[n];
    ASSERT_EQ(g_byRoleState[kRoleOfOutput + n], nRole);
    // A strip takes edits only where its output keeps a role, so the strips of outputs 7 and 8
    // turn off.
    EXPECT_EQ(Output().Strip(n)->isEnabled(), nRole != 0);
    EXPECT_FALSE(RoleButton(n)->isEnabled()) << "the lock fixes every role";
  }
  const int nShown = m_sim.view->Selection().CurrentOutput();
  EXPECT_NE(g_byRoleState[kRoleOfOutput + nShown], 0) << "output " << nShown + 1 << " shown";
  EXPECT_TRUE(Output().Strip(nShown)->IsSelected());
  EXPECT_FALSE(Output().Strip(7)->IsSelected());
}

INSTANTIATE_TEST_SUITE_P(
    EveryRoadToTheDefaults, MapLockDefaults,
    ::testing::Values(DefaultsCase{"DataErrorYes",
                                   [](SimView& s, ScriptedModal& modal, QStringList& texts) {
                                     lumora::test::AnswerMessage(modal, texts);
                                     // The error is posted rather than sent, so the message box
                                     // appears only once the event loop runs; the wait gives it
                                     // that turn.
                                     lumora::platform::PostMessageTo(s.view.get(), WM_DATA_ERROR, 0,
                                                                     0);
                                     ASSERT_TRUE(QTest::qWaitFor([&] { return !texts.isEmpty(); },
                                                                 SimView::kWait));
                                     EXPECT_TRUE(texts[0].startsWith("File Data Error!"));
                                   }},
                      DefaultsCase{"DeviceUnplugged",
                                   [](SimView& s, ScriptedModal& modal, QStringList& texts) {
                                     lumora::test::AnswerMessage(modal, texts);
                                     // Removing the device at the backend's path closes the link
                                     // and shows one message.
                                     s.link->OnUsbRemoved(s.backend.Path());
                                     EXPECT_FALSE(s.link->IsLinked());
                                     EXPECT_EQ(texts.size(), 1);
                                   }},
                      DefaultsCase{"EqModeSwitched",
                                   [](SimView& s, ScriptedModal& modal, QStringList& texts) {
                                     lumora::test::AnswerMessage(modal, texts);
                                     // Switching the EQ mode asks one question; its scripted
                                     // answer brings the defaults.
                                     s.view->OnCommand(viewcmd::kEqMode);
                                     EXPECT_EQ(texts.size(), 1);
                                   }},
                      DefaultsCase{"LockedPresetReset",
                                   [](SimView& s, ScriptedModal& modal, QStringList&) {
                                     // Locks the data with a password, then the second lock
                                     // command, answered with an empty password, leaves it
                                     // unlocked by way of the preset reset the case is named for.
                                     lumora::test::AnswerPassword(modal, "ab12cd");
                                     s.view->OnCommand(viewcmd::kLock);
                                     ASSERT_TRUE(g_bDataLocked);
                                     lumora::test::AnswerPassword(modal, "", false);
                                     s.view->OnCommand(viewcmd::kLock);
                                     EXPECT_FALSE(g_bDataLocked);
                                   }}),
    [](const ::testing::TestParamInfo<DefaultsCase>& info) { return info.param.name; });

}  // namespace
