// The I/O worker builds, cuts and checks frames every few milliseconds while a link is up.
#include <benchmark/benchmark.h>

#include "link/UsbReport.h"
#include "model/Globals.h"
#include "model/frames/DeviceFrame.h"

namespace {

void BM_BuildOutputItemFrame(benchmark::State& state) {
  // DoNotOptimize keeps the built frame from being discarded as unused.
  for (auto _ : state) benchmark::DoNotOptimize(BuildItemFrame(4, 3, 5));
}
BENCHMARK(BM_BuildOutputItemFrame);

void BM_BuildLockedOutputBlockFrame(benchmark::State& state) {
  // The lock globals are set only for this benchmark; the flag is cleared afterwards so benchmarks
  // that run later in the process see it off.
  g_bDataLocked = true;
  g_strLockPassword = "123456";
  for (auto _ : state) benchmark::DoNotOptimize(BuildBlockFrame(0, 4, 0, true, true));
  g_bDataLocked = false;
}
BENCHMARK(BM_BuildLockedOutputBlockFrame);

void BM_CutOutputBlockIntoUsbReports(benchmark::State& state) {
  auto frame = BuildBlockFrame(0, 4, 0, true, true);
  UsbReport report{};
  for (auto _ : state) {
    // FillUsbReport moves the frame's cursor and stops returning true once the frame is used up,
    // so without this rewind every later iteration would cut nothing.
    frame->RewindCursor();
    while (FillUsbReport(*frame, report)) benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_CutOutputBlockIntoUsbReports);

}  // namespace
