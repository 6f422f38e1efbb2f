// A preset image from the device or a file, loaded into the parameter set: the input's bytes,
// repeated, fill the whole 4,392-byte image. Whatever the bytes, the load marks nothing for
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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static CKTV_Data* pData = new CKTV_Data;  // built once: the program keeps one for its run
  if (size == 0) return 0;
  static PresetImage image;
  for (std::size_t i = 0; i < PresetImage::kSize; ++i) image.data()[i] = data[i % size];

  g_bOnline = true;
  pData->LoadFromDeviceImage(image.data(), data[0] % 2 ? 0 : -1);
  g_bOnline = false;
  const lumora::platform::Rect graph{40, 10, 940, 250};
  pData->LayoutOutputCurves(graph);
  pData->LayoutMusicCurves(graph);
  for (int i = 0; i < kOutputs; ++i) {
    CKTV_OutData& o = *pData->GetOutput(i);
    if (o.IsLevelDirty() || o.IsAuxMixDirty() || o.IsLimiterDirty() || o.IsSourceMixDirty())
      std::abort();
    CheckChain(o.GetEq());
    CheckCurve(o.m_ptfCurve);
  }
  for (int i = 0; i < kMusicInputs; ++i) {
    CMusic_InData& m = *pData->GetMusicInput(i);
    if (m.IsLevelDirty() || m.IsNoiseGateDirty()) std::abort();
    CheckChain(m.GetEq());
    CheckCurve(m.m_ptfCurve);
  }
  CheckChain(pData->GetMicInput(0)->GetEq());
  pData->FillDeviceImage();
  return 0;
}
