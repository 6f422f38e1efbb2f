// The parameter set: a preset arriving from the device or a file (load plus both curve layouts,
// within 5 ms) and the I/O worker's idle poll of the change walk (within 2 microseconds).
#include <benchmark/benchmark.h>

#include "model/DeviceImage.h"
#include "model/Globals.h"
#include "model/KTVData.h"

namespace {

// A preset whose bands all differ from the defaults and from the other image of the pair, so
// every filter recomputes on each load.
PresetImage BusyPreset(int seed) {
  CKTV_Data data;
  for (int i = 0; i < kOutputs; ++i) {
    CKTV_OutData& o = *data.GetOutput(i);
    for (int b = 0; b < 31; ++b) o.GetBand(b)->SetGainIndex(80 + (seed * 37 + b * 11 + i) % 240);
    o.SetSpeakerType(static_cast<std::uint8_t>((seed + i) % 25));
  }
  for (int i = 0; i < kMusicInputs; ++i)
    for (int b = 0; b < 31; ++b)
      data.GetMusicInput(i)->GetBand(b)->SetGainIndex(90 + (seed * 53 + b * 7 + i) % 220);
  data.FillDeviceImage();
  return g_CurPreset;
}

void BM_PresetLoad(benchmark::State& state) {
  const PresetImage images[2] = {BusyPreset(1), BusyPreset(2)};
  CKTV_Data data;
  const lumora::platform::Rect graph{40, 10, 40 + 1100, 10 + 400};
  int n = 0;
  for (auto _ : state) {
    data.LoadFromDeviceImage(images[n ^= 1].data(), 0);
    data.LayoutOutputCurves(graph);
    data.LayoutMusicCurves(graph);
    benchmark::DoNotOptimize(data.GetOutput(7)->m_ptfCurve);
  }
}
BENCHMARK(BM_PresetLoad)->Unit(benchmark::kMillisecond);

void BM_IdleWalk(benchmark::State& state) {
  CKTV_Data data;
  for (auto _ : state) benchmark::DoNotOptimize(data.SendNextChanged());
}
BENCHMARK(BM_IdleWalk);

}  // namespace
