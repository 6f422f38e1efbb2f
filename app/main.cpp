// Starts the application, runs the window until it closes, and ends with the shutdown's code.
#include <QApplication>
#include <cstdio>
#include <cstring>

#include "app/LumoraApp.h"
#include "app/MainFrame.h"
#include "app/SignalStop.h"

namespace {
constexpr const char* kHelp =
    "usage: lumora [--help]\n"
    "The tuning program of the eight-output car-audio processor. It opens a window, so it needs\n"
    "a display (X11 or Wayland); Qt's own options such as -platform are accepted.\n"
    "Settings: $XDG_CONFIG_HOME/Vantrel/VantrelV2.ini (by default ~/.config/Vantrel/).\n"
    "At start-up it looks for the processor on USB and over the network at the settings'\n"
    "[Network] Address and Port; a first run writes the processor's built-in address there.\n"
    "Other arguments are ignored.\n";
}  // namespace

int main(int argc, char** argv) {
  // Answered before Qt starts, so it works without a display.
  for (int i = 1; i < argc; ++i)
    if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
      std::fputs(kHelp, stdout);
      return 0;
    }
  QApplication app(argc, argv);
  app.setApplicationName("VantrelV2");
  CLumoraApp theApp;
  InstallSignalStop(&app, [&theApp] {
    if (theApp.MainFrame())
      theApp.MainFrame()->close();
    else
      QCoreApplication::quit();
  });
  if (!theApp.InitInstance()) return 1;
  app.exec();
  return theApp.ExitInstance();
}
