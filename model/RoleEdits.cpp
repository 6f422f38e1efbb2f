/*
 * Turns speaker roles into per-output settings: default input mixes are written into the preset
 * image and the output objects, and speaker types are taken from the role table or the system
 * block. FollowSystemRoles and AdoptSystemRoles both run ApplySystemRoles inside their own hold of
 * the send lock. Each then updates the role table and clears the map lock, and reports whether the
 * lock had been set.
 */
#include "model/RoleEdits.h"

#include <algorithm>

#include "model/DeviceImage.h"
#include "model/Globals.h"
#include "model/KTVData.h"
#include "model/OutData.h"
#include "model/SpeakerRoles.h"

namespace lumora::model {

namespace {
constexpr int kLastMixType = 26;

CKTV_OutData* OutputAt(CKTV_Data& data, int nOutput) {
  return nOutput >= 0 && nOutput < kOutputs ? data.GetOutput(nOutput) : nullptr;
}
}  // namespace

InputMix MixDefaults(int nType) {
  auto row = [](std::uint8_t a, std::uint8_t b, std::uint8_t c, std::uint8_t d, std::uint8_t l,
                std::uint8_t r) { return InputMix{a, b, c, d, 0, 0, l, r, a, b, c, d, 0, 0}; };
  // Example: type 3 gives {100,0,0,0,0,0,100,0,100,0,0,0,0,0}.
  if (nType >= 1 && nType <= 6) return row(100, 0, 0, 0, 100, 0);
  if (nType >= 7 && nType <= 12) return row(0, 100, 0, 0, 0, 100);
  if (nType >= 13 && nType <= 15) return row(0, 0, 100, 0, 100, 0);
  if (nType >= 16 && nType <= 18) return row(0, 0, 0, 100, 0, 100);
  if (nType >= 19 && nType <= 21) return row(50, 50, 0, 0, 50, 50);
  if (nType == kRoleSubLeft || nType == kRoleFrontSub) return row(100, 0, 0, 0, 100, 0);
  if (nType == kRoleSubRight || nType == kRoleRearSub) return row(0, 100, 0, 0, 0, 100);
  if (nType == kRoleSub) return row(100, 100, 0, 0, 100, 100);
  // Any type not matched above gets an all-zero mix.
  return {};
}

bool WriteMixDefaults(CKTV_Data& data, int nOutput, int nType) {
  CKTV_OutData* pOut = OutputAt(data, nOutput);
  if (!pOut) return false;
  SendLock lock(g_csSend);
  std::uint8_t* pMix = g_CurPreset.out[static_cast<std::size_t>(nOutput)].data() + OutBlock::kHiMix;
  // An out-of-range type leaves the block untouched, and the setters below still copy the block's
  // current bytes.
  if (nType >= 0 && nType <= kLastMixType) {
    const InputMix mix = MixDefaults(nType);
    std::copy(mix.begin(), mix.end(), pMix);
  }
  // The setters read back from the image block, so the output object and the image agree byte for
  // byte.
  pOut->SetHiLevelMix1(pMix[0]);
  pOut->SetHiLevelMix2(pMix[1]);
  pOut->SetHiLevelMix3(pMix[2]);
  pOut->SetHiLevelMix4(pMix[3]);
  pOut->SetHiLevelMix5(pMix[4]);
  pOut->SetHiLevelMix6(pMix[5]);
  pOut->SetBluetoothMixL(pMix[6]);
  pOut->SetBluetoothMixR(pMix[7]);
  pOut->SetAuxMix1(pMix[8]);
  pOut->SetAuxMix2(pMix[9]);
  pOut->SetAuxMix3(pMix[10]);
  pOut->SetAuxMix4(pMix[11]);
  pOut->SetAuxMix5(pMix[12]);
  pOut->SetAuxMix6(pMix[13]);
  return true;
}

void WriteRoleMixDefaults(CKTV_Data& data) {
  SendLock lock(g_csSend);
  // One hold spans all eight outputs, so the worker never sends some outputs with new mixes and
  // others with old ones.
  for (int i = 0; i < kOutputs; ++i) WriteMixDefaults(data, i, g_byRoleState[kRoleOfOutput + i]);
}

CKTV_OutData* ApplyOutputRole(CKTV_Data& data, int nOutput) {
  CKTV_OutData* pOut = OutputAt(data, nOutput);
  if (!pOut) return nullptr;
  SendLock lock(g_csSend);
  pOut->SetSpeakerType(g_byRoleState[kRoleOfOutput + nOutput]);
  return pOut;
}

bool CorrectSystemRoles() {
  SendLock lock(g_csSend);
  // Only the system block's bytes: the role table belongs to the GUI thread, which makes it
  // follow in FollowSystemRoles.
  return RemoveDuplicateRoles(g_DevSys.system_spk_type.data());
}

void ApplySystemRoles(CKTV_Data& data) {
  SendLock lock(g_csSend);
  for (int i = 0; i < kOutputs; ++i)
    if (CKTV_OutData* pOut = data.GetOutput(i))
      pOut->SetSpeakerTypeKeepCrossover(g_DevSys.system_spk_type[static_cast<std::size_t>(i)]);
}

namespace {
bool UnlockMap() {
  // True only when the lock really changed, so callers announce the unlock once.
  if (!g_bOutMapLocked) return false;
  g_bOutMapLocked = false;
  return true;
}
}  // namespace

bool FollowSystemRoles(CKTV_Data& data) {
  SendLock lock(g_csSend);
  ApplySystemRoles(data);
  // The outputs take the block's roles first. The role table is then rebuilt from the same bytes,
  // with no duplicate removal.
  TakeDeviceRoles(g_DevSys.system_spk_type.data());
  return UnlockMap();
}

bool AdoptSystemRoles(CKTV_Data& data, bool bKeepMapLock) {
  SendLock lock(g_csSend);
  // AdoptOutputRoles corrects the block in place before ApplySystemRoles reads it, so the outputs
  // see the cleaned roles.
  AdoptOutputRoles(g_DevSys.system_spk_type.data());
  ApplySystemRoles(data);
  // With bKeepMapLock the lock is left alone, and false is returned even if it was set.
  return !bKeepMapLock && UnlockMap();
}

}  // namespace lumora::model
