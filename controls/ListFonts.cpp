/*
 * Chooses SimSun 12 under Chinese, otherwise Arial 14.
 */
#include "controls/ListFonts.h"

#include "controls/SkinFont.h"
#include "controls/core/UiLanguage.h"

QFont ListCellFont() { return IsChineseUi() ? SkinFont("SimSun", 12) : SkinFont("Arial", 14); }
