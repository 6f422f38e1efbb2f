/*
 * Each function takes the send lock g_csSend for its whole change and edits the shared images
 * g_CurPreset, g_StoredPreset and g_DevSys or the lock globals. Preset names live in the first
 * kPresetNameSize bytes of an image and are turned into UTF-8 through BytesToString and
 * DeviceTextToUtf8 for display. The EQ-mode byte at kLockEqModeOffset is copied between a preset
 * image and system_data[kEqBandMode] so that the two agree. Stored-slot functions take a slot
 * numbered from 1 and index g_StoredPreset with nSlot - 1, so slot 1 is g_StoredPreset[0].
 */
#include "model/CurrentPreset.h"

#include <cstring>

#include "model/Conversions.h"
#include "model/DeviceImage.h"
#include "model/Globals.h"
#include "model/KTVData.h"
#include "model/PresetLock.h"
#include "model/PresetRoles.h"
#include "platform/DeviceText.h"

namespace lumora::model {
namespace {
// The 16-byte preset name width as an int, for the field helpers that take an int length.
constexpr int kPresetNameSize = static_cast<int>(PresetImage::kNameSize);
}  // namespace

std::string ReadPresetName() {
  SendLock lock(g_csSend);
  return lumora::platform::DeviceTextToUtf8(BytesToString(g_CurPreset.data(), kPresetNameSize));
}

void WritePresetName(const std::string& field, const std::string& shown) {
  SendLock lock(g_csSend);
  StringToField(g_CurPreset.data(), kPresetNameSize, field);
  // The text shown for the name is kept in g_strEmpty apart from the field bytes.
  g_strEmpty = shown;
  g_bPresetNameDirty = true;
}

void LockCurrentPreset(const std::string& password) {
  SendLock lock(g_csSend);
  g_strLockPassword = password;
  g_bDataLocked = true;
  // Clearing g_bUnlocked stops an earlier session unlock from carrying over to the new lock.
  g_bUnlocked = false;
}

void UnlockCurrentPreset() {
  SendLock lock(g_csSend);
  g_bDataLocked = false;
  // The password stays in g_strLockPassword, so only the flags change here.
  g_bUnlocked = true;
}

void ResetOutputsToDefaults(CKTV_Data* pData) {
  SendLock lock(g_csSend);
  g_bDataLocked = false;
  g_bUnlocked = false;
  // LoadDefaultOutputBlocks picks its table from system_data[kEqBandMode] and takes the send lock
  // itself while this function still holds it.
  LoadDefaultOutputBlocks();
  // pData may be null; then only the image's output blocks change.
  if (pData) pData->LoadFromDeviceImage(g_CurPreset.data(), -1);
  // The role table and the system block's roles follow the blocks: one map wherever it is read
  // or sent, and a device read afterwards gives the same back.
  TakePresetRoles(pData);
}

bool AdoptLoadedEqMode() {
  SendLock lock(g_csSend);
  std::uint8_t& mode = g_CurPreset.data()[kLockEqModeOffset];
  // Any value above 1 is read as 0 (31 bands): a byte of 7 is rewritten to 0 in the image, and the
  // function returns false.
  if (mode > 1) mode = 0;
  g_DevSys.system_data[DeviceSystemBlock::kEqBandMode] = mode;
  return mode != 0;
}

void UnmaskCurrentPreset(bool bOlderFileLoaded) {
  SendLock lock(g_csSend);
  const auto state = UnmaskReadPreset(g_CurPreset, bOlderFileLoaded);
  g_bDataLocked = state.bLocked;
  // The password is taken only for a locked preset; an unlocked read leaves g_strLockPassword as
  // it was.
  if (state.bLocked) g_strLockPassword = state.password;
}

std::string ReadStoredPresetName(int nSlot) {
  SendLock lock(g_csSend);
  return lumora::platform::DeviceTextToUtf8(
      BytesToString(g_StoredPreset[nSlot - 1].data(), kPresetNameSize));
}

void TakeStoredPresetHeader(int nSlot) {
  SendLock lock(g_csSend);
  PresetImage& slot = g_StoredPreset[nSlot - 1];
  std::memcpy(g_CurPreset.data(), slot.data(), kPresetNameSize);
  std::uint8_t& mode = slot.data()[kLockEqModeOffset];
  // A space byte (32) in the slot counts as 31-band mode and is rewritten to 0 in the slot as well
  // as copied on.
  if (mode == ' ') mode = 0;
  g_CurPreset.data()[kLockEqModeOffset] = mode;
  g_DevSys.system_data[DeviceSystemBlock::kEqBandMode] = mode;
}

bool IsStoredNameTaken(int nSlot, const std::uint8_t* pName, int nLen) {
  SendLock lock(g_csSend);
  return IsPresetNameUsed(nSlot - 1, pName, true, nLen);
}

void RenameStoredPreset(int nSlot, const std::uint8_t* pName) {
  SendLock lock(g_csSend);
  PresetImage& slot = g_StoredPreset[nSlot - 1];
  std::memcpy(slot.data(), pName, kPresetNameSize);
  std::memcpy(g_CurPreset.data(), pName, kPresetNameSize);
  // The slot takes the EQ mode the system block has now, not the one it held before.
  slot.data()[kLockEqModeOffset] = g_DevSys.system_data[DeviceSystemBlock::kEqBandMode];
}

bool ClearStoredPresetName(int nSlot) {
  SendLock lock(g_csSend);
  StringToField(g_StoredPreset[nSlot - 1].data(), kPresetNameSize, "");
  // Byte 0 of cur_password_data is compared with the slot number as given, so it holds the 1-based
  // number: slot 3 matches a byte of 3.
  return g_DevSys.cur_password_data[0] == nSlot;
}

}  // namespace lumora::model
