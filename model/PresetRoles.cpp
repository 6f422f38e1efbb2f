/*
 * Takes the speaker roles in the current preset's output blocks as the outputs' roles, all under
 * one hold of the send lock.
 */
#include "model/PresetRoles.h"

#include "model/DeviceImage.h"
#include "model/Globals.h"
#include "model/KTVData.h"
#include "model/OutData.h"
#include "model/SpeakerGroups.h"
#include "model/SpeakerRoles.h"
#include "model/SystemValues.h"

namespace lumora::model {

std::array<std::uint8_t, 8> TakePresetRoles(CKTV_Data* pData) {
  SendLock lock(g_csSend);
  std::array<std::uint8_t, 8> roles{};
  for (std::size_t n = 0; n < roles.size(); ++n)
    roles[n] = g_CurPreset.out[n].bytes[OutBlock::kSpkType];
  // AdoptOutputRoles rewrites the array in place, so the loop below uses the corrected roles.
  AdoptOutputRoles(roles.data());
  for (int n = 0; n < 8; ++n) {
    const std::uint8_t byRole = roles[static_cast<std::size_t>(n)];
    WriteSpeakerRole(n, byRole);
    if (CKTV_OutData* out = pData ? pData->GetOutput(n) : nullptr)
      out->SetSpeakerTypeKeepCrossover(byRole);
  }
  g_SpeakerGroups.Resolve(nullptr);
  return roles;
}

}  // namespace lumora::model
