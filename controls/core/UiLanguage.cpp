#include "controls/core/UiLanguage.h"

#include "model/Globals.h"

// Reads the program-wide flag afresh on each call, keeping no copy.
bool IsChineseUi() { return g_bChineseUi.load(); }
