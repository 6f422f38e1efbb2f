// Response curves: one band, one crossover, and a whole output chain as a drag or a load
// recomputes them.
#include <benchmark/benchmark.h>

#include "model/Filter.h"
#include "model/KTVEQ.h"

namespace {

void BM_FilterResponse(benchmark::State& state) {
  CFilter f;
  f.SetGainIndex(320);  // +12 dB
  f.SetBandwidthIndex(95);
  for (auto _ : state) {
    f.CalcPeakResponse();
    benchmark::DoNotOptimize(f.m_dResponse);
  }
}
BENCHMARK(BM_FilterResponse);

void BM_CrossoverResponse(benchmark::State& state) {
  CFilter f;
  f.SetType(CFilter::kHighPass);
  f.SetBand(false);
  f.SetCharacteristic(CFilter::kLinkwitzRiley, false);
  f.SetSlope(3, false);  // 24 dB/Oct
  f.SetFreq(1000, false);
  for (auto _ : state) {
    f.CalcHighPassResponse();
    benchmark::DoNotOptimize(f.m_dResponse);
  }
}
BENCHMARK(BM_CrossoverResponse);

// Every band and both crossovers change (as when a preset loads), then the chain sums.
void BM_ChainRecompute(benchmark::State& state) {
  CKTVEQ eq;
  eq.BuildGraphicBands(30, 32, 11, 20, 20000);
  eq.Layout({40, 10, 40 + 1100, 10 + 400});
  eq.GetHighPass()->SetSlope(3, false);
  eq.GetLowPass()->SetSlope(3, false);
  int step = 0;
  for (auto _ : state) {
    step ^= 1;
    for (int i = 0; i < 31; ++i) eq[i]->SetGainIndex(step ? 260 : 150);
    eq.GetHighPass()->SetFreq(step ? 80 : 90, false);
    eq.GetLowPass()->SetFreq(step ? 8000 : 9000, false);
    eq.SumResponse();
    benchmark::DoNotOptimize(eq.m_ptCurve);
  }
}
BENCHMARK(BM_ChainRecompute);

}  // namespace
