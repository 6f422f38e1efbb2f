// The fonts, brush and speaker-role menu every window shares.
#include <gtest/gtest.h>

#include <QMenu>

#include "controls/SharedResources.h"
#include "model/Globals.h"

namespace {

// The action of a role, found by its command id anywhere in the menu.
QAction* Find(QMenu& menu, int id) {
  // Depth-first: an action that owns a submenu is searched into and never matched on its own data,
  // so a hit is always a leaf entry, at any depth.
  for (QAction* a : menu.actions()) {
    if (a->menu()) {
      if (QAction* sub = Find(*a->menu(), id)) return sub;
    } else if (a->data().toInt() == id) {
      return a;
    }
  }
  // Null means no leaf anywhere carries the id, which the last check of the menu test relies on.
  return nullptr;
}

TEST(SharedResources, FontsAndBrushHaveTheirSizes) {
  CreateSharedResources();
  const struct {
    const QFont* font;
    int pixels;
    bool heavy;
  } cases[] = {{&g_fontArial16, 16, false}, {&g_fontArial108, 108, false},
               {&g_fontArial14, 14, false}, {&g_fontArial12, 12, false},
               {&g_fontSong12, 12, false},  {&g_fontArial14b, 14, false},
               {&g_fontArial16b, 16, true}};
  for (const auto& c : cases) {
    EXPECT_EQ(c.font->pixelSize(), c.pixels);
    // Heavy means a weight strictly above QFont::Bold, so a font at exactly Bold counts as not
    // heavy.
    EXPECT_EQ(c.font->weight() > QFont::Bold, c.heavy);
  }
  EXPECT_EQ(g_brushDlg.color(), QColor(227, 228, 238));
  FreeSharedResources();
}

TEST(SharedResources, RoleMenuPlacesEveryRoleUnderItsFamilyInBothLanguages) {
  const struct {
    int role;
    std::vector<int> path;  // submenu positions from the top
    int position;
    const char* en;
    const char* cn;
  } cases[] = {
      {0, {}, 0, "NULL", "空"},
      {1, {1, 0}, 0, "FL-Tweeter", "前置左高频"},
      {4, {1, 0}, 3, "FL-M && T", "前置左中高频"},
      {12, {1, 1}, 5, "FR-Full", "前置右全频"},
      {13, {2, 0}, 0, "RL-Tweeter", "后置左高频"},
      {18, {2, 1}, 2, "RR-Full", "后置右全频"},
      {20, {3}, 1, "C-Woofer", "中置低频"},
      {24, {4}, 2, "Subwoofer", "超低频"},
  };
  for (bool chinese : {false, true}) {
    LoadRoleMenu(chinese);
    for (const auto& c : cases) {
      QMenu* menu = g_menuRole.get();
      // Each step opens the submenu at that position: {1, 0} is the first submenu inside the
      // second top entry, and an empty path stays on the top menu.
      for (int step : c.path) menu = menu->actions().at(step)->menu();
      ASSERT_NE(menu, nullptr) << c.role;
      QAction* a = menu->actions().at(c.position);
      EXPECT_EQ(a->data().toInt(), kRoleMenuFirstId + c.role);
      EXPECT_EQ(a->text(), QString::fromUtf8(chinese ? c.cn : c.en)) << c.role;
    }
    // Beyond the sampled cases, every id from 4100 to 4124 must exist in the loaded language, and
    // 4125 must not.
    for (int role = 0; role <= 24; ++role) EXPECT_NE(Find(*g_menuRole, 4100 + role), nullptr);
    EXPECT_EQ(Find(*g_menuRole, 4125), nullptr);
  }
  FreeSharedResources();
}

}  // namespace
