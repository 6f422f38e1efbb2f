#include <QApplication>

#include "tools/shots/ShotRun.h"

int main(int argc, char** argv) {
  // Rendered without a screen, whatever the environment says.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  return lumora::shots::RunShots(app.arguments().mid(1));
}
