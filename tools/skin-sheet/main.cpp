// Renders every skin picture, in every state and both languages, into one PNG for review.
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QTextStream>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "controls/SkinSheet.h"

// Exit codes: 0 when the sheet is written with no placeholders, 1 when it is written but
// placeholders remain or the PNG cannot be saved, and 2 for a wrong argument count.
int main(int argc, char** argv) {
  if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
    std::fputs(
        "usage: lumora-skin-sheet OUT.png\n"
        "Renders every skin picture, in every state and both languages, into one PNG.\n",
        stdout);
    return 0;
  }
  // This must be set before QApplication is built, because the platform plugin is chosen then. A
  // value already in the environment is left as it is, so the tool can run without a display.
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication app(argc, argv);
  QTextStream err(stderr);
  if (argc != 2) {
    err << "usage: lumora-skin-sheet OUT.png\n";
    return 2;
  }
  const QString out = QString::fromLocal8Bit(argv[1]);
  QDir().mkpath(QFileInfo(out).absolutePath());
  const SkinSheetResult sheet = RenderSkinSheet();
  if (!sheet.image.save(out, "PNG")) {
    err << "cannot write " << argv[1] << "\n";
    return 1;
  }
  err << sheet.nEntries << " pictures, " << sheet.nPlaceholders << " placeholders\n";
  return sheet.nPlaceholders == 0 ? 0 : 1;
}
