// A speaker role chosen from an output strip's role menu, as a user picks it.
#pragma once

#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QTest>

#include "controls/SharedResources.h"
#include "model/SpeakerRoles.h"
#include "panels/output/OutRoute_Dlg.h"
#include "panels/output/OutputDlg.h"
#include "tests/support/SentWait.h"
#include "tools/sim/SimDevice.h"

namespace lumora::test {

// The entry of role nRole in a role menu, its submenus searched; nullptr when there is none.
inline QAction* RoleAction(QMenu& menu, int nRole) {
  for (QAction* a : menu.actions()) {
    if (a->menu()) {
      if (QAction* p = RoleAction(*a->menu(), nRole)) return p;
    } else if (a->data().toInt() == kRoleMenuFirstId + nRole) {
      return a;
    }
  }
  return nullptr;
}

// The strip's role key pressed and role nRole chosen from its menu; refused as a user would be
// when the key or the entry is greyed. The edit is posted: it runs with the GUI thread's events.
inline ::testing::AssertionResult ChooseRole(COutRoute_Dlg& strip, int nRole) {
  const QWidget* key = strip.Control(COutRoute_Dlg::kRoleButton);
  if (!key || !key->isEnabled()) return ::testing::AssertionFailure() << "the role key is greyed";
  QAction* entry = RoleAction(*strip.PrepareRoleMenu(), nRole);
  if (!entry) return ::testing::AssertionFailure() << "no entry for role " << nRole;
  if (!entry->isEnabled()) return ::testing::AssertionFailure() << "role " << nRole << " is greyed";
  strip.OnRoleCommand(entry->data().toInt());
  return ::testing::AssertionSuccess();
}

// Output n of the page gets role nRole from its strip's role menu, as a user gives it, and all
// that sends has reached the simulated processor. A role greyed in the menu fails the test: free
// it first by giving the output that holds it another role.
inline void GiveRole(COutputDlg& page, const lumora::sim::SimDevice& device, int n, int nRole) {
  ASSERT_TRUE(ChooseRole(*page.Strip(n), nRole)) << "output " << n;
  ASSERT_TRUE(
      QTest::qWaitFor([&] { return g_byRoleState[kRoleOfOutput + n] == nRole; }, kSentWait));
  ASSERT_TRUE(WaitUntilSent(device));
}

}  // namespace lumora::test
