#include "controls/ListFonts.h"

QFont ListCellFont() {
  QFont f("Arial");
  f.setPixelSize(14);
  f.setWeight(QFont::Normal);
  return f;
}
