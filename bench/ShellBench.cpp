// Start of the shell up to its first paint: the model's defaults, shared resources, settings,
// frame, view with its controls and pages, and one full render of the window, offscreen.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPixmap>
#include <QTemporaryDir>

#include "app/LumoraApp.h"
#include "app/MainFrame.h"
#include "bench/BenchApp.h"
#include "platform/qt/IniSettings.h"
#include "view/ShellLink.h"

namespace {

void BM_StartToFirstPaint(benchmark::State& state) {
  BenchApp();
  QTemporaryDir dir;
  lumora::platform::IniSettings::SetDefaultPath(dir.filePath("VantrelV2.ini"));
  for (auto _ : state) {
    CLumoraApp app;
    app.SetLinkFactory(
        [](CKTV_Data&, lumora::ModelEvents&) { return std::make_unique<CNoLink>(); });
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
