#pragma once
// Fonts, brush and speaker-role menu that every window of the program shares. Start-up creates
// them once (CreateSharedResources) before any window; they live for the whole run. The role
// menu follows the interface language and is rebuilt by the language switch.
#include <QBrush>
#include <QFont>
#include <memory>

class QMenu;

extern QFont g_fontArial16;
extern QFont g_fontArial108;
extern QFont g_fontArial14;
extern QFont g_fontArial12;
extern QFont g_fontSong12;
extern QFont g_fontArial14b;
extern QFont g_fontArial16b;
// Background of the dialogs: RGB(227, 228, 238).
extern QBrush g_brushDlg;
// The speaker-role pop-up of the output strips: role r is the action with data 4100 + r.
extern std::unique_ptr<QMenu> g_menuRole;

inline constexpr int kRoleMenuFirstId = 4100;

// Creates the fonts, the brush and the role menu in the current interface language.
void CreateSharedResources();
// Rebuilds the role menu's texts in the given language (menu 106 Chinese, 107 English).
void LoadRoleMenu(bool bChinese);
// Frees the role menu (before the application object goes).
void FreeSharedResources();
