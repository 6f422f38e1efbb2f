// A preset image from the device or a file, loaded into the parameter set: the input's bytes,
// repeated, fill the whole 4,392-byte image. Byte 0 picks the music input and the output whose
// blocks are loaded (and whether the effect block is): channels of a kind run the same code, so
// one of each per input keeps the fuzzer fast. Whatever the bytes, the load marks nothing for
// sending even while online, every curve stays finite, and the set fills back into the image.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "model/DeviceImage.h"
#include "model/Globals.h"
#include "model/KTVData.h"

namespace {

void CheckChain(const CKTVEQ& eq) {
  for (int k = 0; k < eq.GetSize(); ++k)
    if (eq[k]->IsDirty()) std::abort();
}

void CheckCurve(const PointF (&curve)[kGraphPoints]) {
  for (const PointF& p : curve)
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) std::abort();
}

// Built and laid out once, as the program does at start; each input only loads into it.
CKTV_Data& Data() {
  static CKTV_Data* pData = [] {
    auto* p = new CKTV_Data;
    const lumora::platform::Rect graph{40, 10, 940, 250};
    p->LayoutOutputCurves(graph);
    p->LayoutMusicCurves(graph);
    return p;
  }();
  return *pData;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  CKTV_Data& set = Data();
  if (size == 0) return 0;
  static PresetImage image;
  std::uint8_t* p = image.data();
  for (std::size_t i = 0; i < PresetImage::kSize; ++i) p[i] = data[i % size];
  const int nMusic = (data[0] >> 1) % kMusicInputs;
  const int nOut = (data[0] >> 4) % kOutputs;

  g_bOnline = true;
  if (data[0] & 1) set.GetEffect()->LoadFromDeviceImage(p + PresetImage::kEffectOffset);
  set.GetMicInput(0)->LoadFromDeviceImage(p + PresetImage::kMicOffset);
  CMusic_InData& m = *set.GetMusicInput(nMusic);
  m.LoadFromDeviceImage(p + PresetImage::kMusicOffset + MusicBlock::kSize * nMusic);
  CKTV_OutData& o = *set.GetOutput(nOut);
  o.LoadFromDeviceImage(p + PresetImage::kOutOffset + OutBlock::kSize * nOut);
  g_bOnline = false;

  o.UpdateCurve();
  if (o.IsLevelDirty() || o.IsAuxMixDirty() || o.IsLimiterDirty() || o.IsSourceMixDirty())
    std::abort();
  CheckChain(o.GetEq());
  CheckCurve(o.m_ptfCurve);
  m.UpdateCurve();
  if (m.IsLevelDirty() || m.IsNoiseGateDirty()) std::abort();
  CheckChain(m.GetEq());
  CheckCurve(m.m_ptfCurve);
  CheckChain(set.GetMicInput(0)->GetEq());
  CheckChain(set.GetEffect()->GetEq());
  set.FillDeviceImage();
  return 0;
}
