// What the benchmarks share: the one Qt application (offscreen), and the quick mode of a whole run.
#pragma once

#include <unistd.h>

#include <QCoreApplication>
#include <cstdlib>
#include <filesystem>
#include <string>
#ifdef LUMORA_BENCH_WIDGETS
#include <QApplication>
#endif

// Qt keeps one application per process, and a benchmark that paints or builds widgets needs it to
// be a QApplication: so every benchmark takes this one, whichever of them runs first makes it, and
// it is a QApplication wherever the widget layers are built.
inline QCoreApplication& BenchCoreApp() {
  static int argc = 1;
  static char name[] = "lumora-bench";
  static char* argv[] = {name, nullptr};
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // Never destroyed: at exit Qt's own statics may already be gone, and a static application
    // torn down after them crashes (the input device registry, the skin's cache).
#ifdef LUMORA_BENCH_WIDGETS
  static auto* app = new QApplication(argc, argv);
#else
  static auto* app = new QCoreApplication(argc, argv);
#endif
  return *app;
}

#ifdef LUMORA_BENCH_WIDGETS
inline QApplication& BenchApp() { return static_cast<QApplication&>(BenchCoreApp()); }
#endif

// LUMORA_BENCH_QUICK set: the benchmarks that last a fixed span of real time, or wait as long as
// the device does, shorten it. For a run that only shows every benchmark runs, not for their
// numbers.
inline bool BenchQuick() { return std::getenv("LUMORA_BENCH_QUICK") != nullptr; }

// The USB path locks of this process's benchmarks. Their own folder: two runs at once (the whole
// and the shuffled run of the tests) each open the simulated processor, whose path is the same in
// both, and a shared folder would tell one that the other holds it.
inline std::filesystem::path BenchLockFolder() {
  const auto folder =
      std::filesystem::temp_directory_path() / ("lumora-bench-" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  return folder;
}
