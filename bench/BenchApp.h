// The one QApplication of the benchmarks that paint or build widgets, offscreen.
#pragma once

#include <QApplication>
#include <cstdlib>

inline QApplication& BenchApp() {
  static int argc = 1;
  static char name[] = "lumora-bench";
  static char* argv[] = {name, nullptr};
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  // Never destroyed: at exit Qt's own statics may already be gone, and a static application
  // torn down after them crashes (the input device registry, the skin's cache).
  static auto* app = new QApplication(argc, argv);
  return *app;
}
