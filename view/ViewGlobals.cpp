/*
 * Defines the view's window pointers; the two QPointer ones turn null when their widget is
 * destroyed.
 */
#include "view/ViewGlobals.h"

QPointer<QWidget> g_pAdvDlg;
QPointer<QWidget> g_pProgramDlg;
CDisplayDlg* g_pDisplayDlg = nullptr;
