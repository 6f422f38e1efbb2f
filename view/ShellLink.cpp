#include "view/ShellLink.h"

#include "model/ChannelClipboard.h"
#include "model/DeviceImage.h"
#include "model/Globals.h"
#include "model/KTVData.h"
#include "model/OutputLinks.h"
#include "model/SpeakerRoles.h"

std::optional<ShellLink::AllPresetsLoaded> ShellLink::LoadAllPresets(
    CKTV_Data* pData, const std::function<bool()>& load) {
  lumora::model::SendLock lock(g_csSend);
  if (!load()) return std::nullopt;
  AllPresetsLoaded loaded;
  loaded.nInputType = g_DevSys.pc_source_set[0];
  g_nCurInput = loaded.nInputType;
  // Either kind: the parameter set takes the file's current preset at once; left out after an
  // older file, it kept the previous preset and the next fill wrote that over the file.
  if (pData) pData->LoadFromDeviceImage(g_CurPreset.data(), -1);
  loaded.bMapUnlocked = RecalcSpeakerRoles(false);
  SendAllPresets();
  g_ChannelCopy.Reset();
  loaded.bTenBands = g_DevSys.system_data[DeviceSystemBlock::kEqBandMode] != 0;
  return loaded;
}

bool ShellLink::LinkOutputPairs(int nDirection) {
  lumora::model::SendLock lock(g_csSend);
  MuteForTransfer(false);
  const bool bTenBands = g_DevSys.system_data[DeviceSystemBlock::kEqBandMode] != 0;
  bool bFound = false;
  for (const OutPair& pair : g_LinkPairs) {
    if (!pair.bValid) continue;
    bFound = true;
    const int nSource = nDirection == 0 ? pair.nFirst : pair.nSecond;
    const int nTarget = nDirection == 0 ? pair.nSecond : pair.nFirst;
    // In 31-band mode outputs 7 and 8 cannot share an EQ with outputs 1..6.
    const bool bAcrossBanks = (nSource < 6) != (nTarget < 6);
    if (bTenBands || !bAcrossBanks) {
      g_nLinkGroup[nTarget] = nSource;
      CopyOutputEq(nSource, nTarget);
    } else {
      g_nLinkGroup[nTarget] = nTarget;
    }
  }
  MuteForTransfer(true);
  return bFound;
}
