// A speaker role chosen from an output strip's role menu, as a user picks it.
#pragma once

#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>

#include "controls/SharedResources.h"
#include "panels/output/OutRoute_Dlg.h"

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

}  // namespace lumora::test
