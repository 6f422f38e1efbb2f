#include "model/FactoryPreset.h"

#include <algorithm>
#include <iterator>

#include "model/DeviceImage.h"
#include "model/Globals.h"
#include "model/KTVData.h"
#include "model/OutputLinks.h"

namespace lumora::model {

void LoadFactoryPresets() {
  // A parameter set points the output links at itself: the links of one that may exist (a
  // test's) are given back when this one is gone.
  CKTV_OutData* pOutData[kOutputs];
  int nLinkGroup[kOutputs];
  std::copy(std::begin(g_pOutData), std::end(g_pOutData), pOutData);
  std::copy(std::begin(g_nLinkGroup), std::end(g_nLinkGroup), nLinkGroup);
  const bool bLinkOn = g_bLinkOn;
  {
    // The image's input blocks are placeholders until channel objects fill them.
    CKTV_Data data;
    data.FillDeviceImage();
    // The inputs' crossovers are built as first-order Bessel filters, which play Butterworth:
    // read back once, the preset holds what a processor plays and a device read changes nothing.
    data.LoadFromDeviceImage(g_CurPreset.data(), 0);
    data.FillDeviceImage();
  }
  std::copy(std::begin(pOutData), std::end(pOutData), g_pOutData);
  std::copy(std::begin(nLinkGroup), std::end(nLinkGroup), g_nLinkGroup);
  g_bLinkOn = bLinkOn;
  LoadDefaultOutputBlocks();

  SendLock lock(g_csSend);
  for (PresetImage& stored : g_StoredPreset) {
    const auto name = stored.name;
    stored = g_CurPreset;
    stored.name = name;
  }
}

}  // namespace lumora::model
