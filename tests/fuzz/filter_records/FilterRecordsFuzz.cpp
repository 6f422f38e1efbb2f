// Filter values that arrive from files and from the device: a stored effect chain (5 filters of
// 48 bytes) when the input is long enough, then up to 8 band records of 8 bytes for an output
// chain with one band per record. Every band runs the same code, so a short chain and a few
// records reach all of it while the fuzzer stays fast. Whatever the bytes, curves stay finite,
// handles stay 16-pixel squares and records ask the device for no more than +-20 dB.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "model/BandRecord.h"
#include "model/KTVEQ.h"

namespace {

void Check(CKTVEQ& eq) {
  eq.SumResponse();
  for (int k = 0; k < eq.GetSize(); ++k) {
    CFilter& f = *eq[k];
    for (double d : f.m_dResponse)
      if (!std::isfinite(d)) std::abort();
    if (f.m_rcHandle.Width() != 16) std::abort();
    const BandRecord r = BandRecord::FromFilter(f);
    if (r.nGainCode < 400 || r.nGainCode > 800) std::abort();
    f.GetLabel();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  constexpr std::size_t kChain = 5 * CFilter::kSerializedSize;
  if (size >= kChain) {
    CKTVEQ effect;
    effect.BuildThreeBands(2, 8, 20000);
    effect.Layout({40, 10, 940, 250});
    lumora::platform::Archive in(data, kChain);
    if (!effect.Serialize(in)) std::abort();
    Check(effect);
    data += kChain;
    size -= kChain;
  }
  constexpr std::size_t kMaxRecords = 8;
  size = std::min(size, kMaxRecords * BandRecord::kSize);
  const int nBands = static_cast<int>(std::max<std::size_t>(size / BandRecord::kSize, 1));
  CKTVEQ out;
  out.BuildGraphicBands(nBands - 1, 32, 11, 20, 20000);
  out.Layout({40, 10, 940, 250});
  for (int i = 0; size >= BandRecord::kSize; ++i, data += 8, size -= 8) {
    const int band = i;
    out.UnpackBand(data, band);
    CFilter& f = *out[band];
    f.BeginHandleDrag({data[0] * 4, data[1]});
    f.DragBandHandle({data[2] * 4, data[3]});
    f.m_bWingRHeld = true;
    f.BeginWingDrag({data[4] * 4, 100});
    f.BandwidthFromWing({data[5] * 4, 100});
    f.m_bWingRHeld = false;
    out.GetHighPass()->DragCrossoverHandle({data[6] * 4, 100}, out.GetLowPass()->GetFreq());
    for (int s = 0; s < 8 && f.IsDirty(); ++s) f.StepSentFreq(false);
  }
  Check(out);
  return 0;
}
