// Program-wide window pointers of the view layer. Each is set and read on the GUI thread only.
#pragma once

#include <QPointer>
#include <QWidget>

class CDisplayDlg;

// The open advanced-settings dialog, or null (its dialog sets and clears it).
extern QPointer<QWidget> g_pAdvDlg;
// The open device-preset dialog, or null (its dialog sets and clears it).
extern QPointer<QWidget> g_pProgramDlg;
// The transmission progress window the view keeps for the whole run (the view sets it).
extern CDisplayDlg* g_pDisplayDlg;
