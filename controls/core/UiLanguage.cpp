#include "controls/core/UiLanguage.h"

#include <atomic>

// Stands in for the program-wide language flag until the model's globals provide it.
std::atomic<bool> g_bControlsChineseUi{false};

bool IsChineseUi() { return g_bControlsChineseUi.load(); }
