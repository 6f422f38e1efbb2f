// Starts the application, runs the window until it closes, and ends with the shutdown's code.
#include <QApplication>

#include "app/LumoraApp.h"
#include "app/MainFrame.h"
#include "app/SignalStop.h"

int main(int argc, char** argv) {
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
