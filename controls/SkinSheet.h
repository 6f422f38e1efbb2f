#pragma once
// The contact sheet of the skin: every catalog entry, in both languages where its caption
// follows the language, grouped as the tables group them, for review in one picture.
#include <QImage>

struct SkinSheetResult {
  QImage image;
  int nEntries = 0;       // catalog entries on the sheet
  int nPlaceholders = 0;  // pictures that fell back to the placeholder
};

SkinSheetResult RenderSkinSheet();
