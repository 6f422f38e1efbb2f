#include "view/ShellLink.h"

#include "model/ChannelClipboard.h"
#include "model/DeviceImage.h"
#include "model/EqEdits.h"
#include "model/Globals.h"
#include "model/KTVData.h"
#include "model/RoleEdits.h"

std::optional<ShellLink::AllPresetsLoaded> ShellLink::LoadAllPresets(
    CKTV_Data* pData, const std::function<bool()>& load) {
  lumora::model::SendLock lock(g_csSend);
  if (!load()) return std::nullopt;
  AllPresetsLoaded loaded;
  loaded.nInputType = g_DevSys.pc_source_set[0];
  // Either kind: the parameter set takes the file's current preset at once; left out after an
  // older file, it kept the previous preset and the next fill wrote that over the file.
  if (pData) pData->LoadFromDeviceImage(g_CurPreset.data(), -1);
  loaded.bMapUnlocked = RecalcSpeakerRoles(pData, false);
  SendAllPresets();
  g_ChannelCopy.Reset();
  loaded.bTenBands = g_DevSys.system_data[DeviceSystemBlock::kEqBandMode] != 0;
  return loaded;
}

bool ShellLink::RecalcSpeakerRoles(CKTV_Data* pData, bool bKeepLock) {
  return pData && lumora::model::AdoptSystemRoles(*pData, bKeepLock);
}

bool ShellLink::LinkOutputPairs(int nDirection) {
  lumora::model::SendLock lock(g_csSend);
  MuteForTransfer(false);
  const bool bFound = lumora::model::LinkOutputPairs(
      nDirection, [this](int nLeader, int nLed) { CopyOutputEq(nLeader, nLed); });
  MuteForTransfer(true);
  return bFound;
}
