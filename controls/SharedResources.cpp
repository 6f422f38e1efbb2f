/*
 * Builds the program-wide fonts and dialog brush, and the speaker-role menu in both interface
 * languages.
 */
#include "controls/SharedResources.h"

#include <QMenu>

#include "controls/SkinFont.h"
#include "model/Globals.h"
#include "model/SpeakerRoles.h"

QFont g_fontArial16;
QFont g_fontArial108;
QFont g_fontArial14;
QFont g_fontArial12;
QFont g_fontSong12;
QFont g_fontArial14b;
QFont g_fontArial16b;
QBrush g_brushDlg;
std::unique_ptr<QMenu> g_menuRole;

namespace {

// The names of one menu group in both languages, and the run of role numbers it holds.
struct RoleGroup {
  const char* pszEn;
  const char* pszCn;
  int nFirst;
  int nCount;
};

// Role texts keep their doubled ampersand, which a menu shows as one.
void AddRoles(QMenu& menu, int nFirst, int nCount, bool bChinese) {
  for (int r = nFirst; r < nFirst + nCount; ++r) {
    QAction* pAction = menu.addAction(QString::fromUtf8(RoleText(r, bChinese)));
    // The action's data is the role offset by kRoleMenuFirstId, so role 7 carries 4107.
    pAction->setData(kRoleMenuFirstId + r);
    pAction->setCheckable(true);
  }
}

// Adds one submenu holding a Left submenu and a Right submenu, each filled with its own run of
// roles.
void AddSided(QMenu& menu, const char* pszEn, const char* pszCn, RoleGroup left, RoleGroup right,
              bool bChinese) {
  QMenu* pSub = menu.addMenu(QString::fromUtf8(bChinese ? pszCn : pszEn));
  for (const RoleGroup& side : {left, right}) {
    QMenu* pSide = pSub->addMenu(QString::fromUtf8(bChinese ? side.pszCn : side.pszEn));
    AddRoles(*pSide, side.nFirst, side.nCount, bChinese);
  }
}

}  // namespace

void LoadRoleMenu(bool bChinese) {
  // The menu is created on the first call only; later calls reuse it.
  if (!g_menuRole) g_menuRole = std::make_unique<QMenu>();
  QMenu& menu = *g_menuRole;
  // Clearing first makes a language switch rebuild the menu instead of appending a second set.
  menu.clear();
  // Roles 0 to 24 each get one action: 0 at the top, 1 to 12 front, 13 to 18 rear, 19 to 21 centre
  // and 22 to 24 subwoofer.
  AddRoles(menu, 0, 1, bChinese);
  AddSided(menu, "Front", "前置", {"Left", "左", 1, 6}, {"Right", "右", 7, 6}, bChinese);
  AddSided(menu, "Rear", "后置", {"Left", "左", 13, 3}, {"Right", "右", 16, 3}, bChinese);
  QMenu* pCentre = menu.addMenu(QString::fromUtf8(bChinese ? "中置" : "Centre"));
  AddRoles(*pCentre, 19, 3, bChinese);
  QMenu* pSub = menu.addMenu(QString::fromUtf8(bChinese ? "超低频" : "Subwoofer"));
  AddRoles(*pSub, 22, 3, bChinese);
}

void CreateSharedResources() {
  g_fontArial16 = SkinFont("Arial", 16, 400);
  g_fontArial108 = SkinFont("Arial", 108, 400);
  g_fontArial14 = SkinFont("Arial", 14, 400);
  g_fontArial12 = SkinFont("Arial", 12, 400);
  g_fontSong12 = SkinFont(QString::fromUtf8("宋体"), 12, 400);
  g_fontArial14b = SkinFont("Arial", 14, 400);
  // The heaviest weight there is: asked for above it, the face's boldest.
  g_fontArial16b = SkinFont("Arial", 16, 900);
  g_brushDlg = QBrush(QColor(0xE3, 0xE4, 0xEE));
  LoadRoleMenu(g_bChineseUi);
}

// Only the menu is freed here; the fonts and the brush are plain values that stay until exit.
void FreeSharedResources() { g_menuRole.reset(); }
