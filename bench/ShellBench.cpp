// Start of the shell up to its first paint: the model's defaults, shared resources, settings,
// frame, view with its controls and pages, and one full render of the window, offscreen.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPixmap>
#include <QTemporaryDir>
#include <cstdlib>

#include "app/LumoraApp.h"
#include "app/MainFrame.h"
#include "platform/qt/IniSettings.h"

namespace {

QApplication& App() {
  static int argc = 1;
  static char name[] = "lumora-bench";
  static char* argv[] = {name, nullptr};
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  static QApplication app(argc, argv);
  return app;
}

void BM_StartToFirstPaint(benchmark::State& state) {
  App();
  QTemporaryDir dir;
  lumora::platform::IniSettings::SetDefaultPath(dir.filePath("VantrelV2.ini"));
  for (auto _ : state) {
    CLumoraApp app;
    app.InitInstance();
    const QPixmap shot = app.MainFrame()->grab();
    benchmark::DoNotOptimize(shot.cacheKey());
    state.PauseTiming();
    app.MainFrame()->close();
    app.ExitInstance();
    state.ResumeTiming();
  }
  lumora::platform::IniSettings::SetDefaultPath({});
}
BENCHMARK(BM_StartToFirstPaint)->Unit(benchmark::kMillisecond);

}  // namespace
