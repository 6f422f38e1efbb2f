#include "model/DeviceRead.h"

#include "model/ChannelClipboard.h"
#include "model/CurrentPreset.h"
#include "model/DeviceImage.h"
#include "model/Globals.h"
#include "model/KTVData.h"
#include "model/OutputLinks.h"
#include "model/PresetLock.h"

namespace lumora::model {

std::vector<ModelNotice> TakeDeviceRead(CKTV_Data& data, int nPreset) {
  bool bLocked = false;
  std::uint8_t byMode = 0;
  {
    SendLock lock(g_csSend);
    // A read comes straight from the device, never from an older all-presets file.
    UnmaskCurrentPreset(false);
    bLocked = g_bDataLocked;
    std::uint8_t& byBlockMode = g_CurPreset.out[0].data()[LockField::kBandMode];
    if (byBlockMode > 1) byBlockMode = 0;
    byMode = byBlockMode;
    g_DevSys.system_data[DeviceSystemBlock::kEqBandMode] = byMode;
    data.LoadFromDeviceImage(g_CurPreset.data(), nPreset);
    // The device keeps no link groups: every output of the read stands alone, the L/R link off.
    data.ResetOutputLinks();
    g_ChannelCopy.Reset();
  }
  return {{ModelEvent::kLockChanged, -1, bLocked ? 1 : 0},
          {ModelEvent::kEqMode, -1, byMode},
          {ModelEvent::kImageLoaded, nPreset, 0}};
}

}  // namespace lumora::model
