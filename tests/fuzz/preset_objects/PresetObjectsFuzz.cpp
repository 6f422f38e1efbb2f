// A preset image from the device or a file, loaded into the parameter set: the input's bytes,
// repeated, fill the whole 4,392-byte image, and byte 0 picks the one channel whose block is loaded
// (bits 0-1 the effect block, the microphone, a music input or an output; bits 2-4 which one).
// Channels of a kind run the same code, so one channel per input keeps the fuzzer fast. Whatever
// the bytes, the load marks nothing for sending even while online, every curve stays finite, and
// the set fills back into the image.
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
  const int nIndex = data[0] >> 2;

  switch (data[0] & 3) {
    case 0: {
      CEffect_Data& e = *set.GetEffect();
      g_bOnline = true;
      e.LoadFromDeviceImage(p + PresetImage::kEffectOffset);
      g_bOnline = false;
      CheckChain(e.GetEq());
      break;
    }
    case 1: {
      CMIC_InData& m = *set.GetMicInput(0);
      g_bOnline = true;
      m.LoadFromDeviceImage(p + PresetImage::kMicOffset);
      g_bOnline = false;
      CheckChain(m.GetEq());
      break;
    }
    case 2: {
      const int i = nIndex % kMusicInputs;
      CMusic_InData& m = *set.GetMusicInput(i);
      g_bOnline = true;
      m.LoadFromDeviceImage(p + PresetImage::kMusicOffset + MusicBlock::kSize * i);
      g_bOnline = false;
      m.UpdateCurve();
      if (m.IsLevelDirty() || m.IsNoiseGateDirty()) std::abort();
      CheckChain(m.GetEq());
      CheckCurve(m.m_ptfCurve);
      break;
    }
    default: {
      const int i = nIndex % kOutputs;
      CKTV_OutData& o = *set.GetOutput(i);
      g_bOnline = true;
      o.LoadFromDeviceImage(p + PresetImage::kOutOffset + OutBlock::kSize * i);
      g_bOnline = false;
      o.UpdateCurve();
      if (o.IsLevelDirty() || o.IsAuxMixDirty() || o.IsLimiterDirty() || o.IsSourceMixDirty())
        std::abort();
      CheckChain(o.GetEq());
      CheckCurve(o.m_ptfCurve);
      break;
    }
  }
  set.FillDeviceImage();
  return 0;
}
