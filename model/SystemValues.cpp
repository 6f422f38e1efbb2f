/*
 * Maps each system value to its byte in the device's system image and to the items that carry it,
 * and takes the send lock for every read and write. A write that changes a byte going out through
 * the master's place sets that byte's bit in the pending mask of item 2 or 5. A reply to a read of
 * that item then fills only the unmarked bytes, until the change walk clears the mask when it
 * builds the item. Speaker-role bytes and the repair of out-of-range master volumes use the same
 * lock.
 */
#include "model/SystemValues.h"

#include <array>
#include <cstdint>

#include "model/DeviceImage.h"
#include "model/Globals.h"
#include "model/SystemItems.h"

namespace lumora::model {
namespace {

// kInputType and kActiveSource share byte 0 of pc_source_set. kEqBandMode breaks out of the switch
// to the return after it, and so does any value the switch does not name.
std::uint8_t& ByteOf(SystemValue value) {
  switch (value) {
    case SystemValue::kInputType:
    case SystemValue::kActiveSource:
      return g_DevSys.pc_source_set[0];
    case SystemValue::kSystemMaster:
      return g_DevSys.system_data[DeviceSystemBlock::kMasterVolume];
    case SystemValue::kMasterLevel:
      return g_DevSys.system_extra[0];
    case SystemValue::kBootSource:
      return g_DevSys.system_extra[1];
    case SystemValue::kSoundField:
      return g_DevSys.sound_delay_field[DeviceSystemBlock::kSoundFieldButton];
    case SystemValue::kMusicGroupDelay:
      return g_DevSys.system_data[2];
    case SystemValue::kNoiseThreshold:
      return g_DevSys.system_data[3];
    case SystemValue::kMixerThreshold:
      return g_DevSys.system_data[5];
    case SystemValue::kMasterOn:
      return g_DevSys.system_data[DeviceSystemBlock::kMasterOn];
    case SystemValue::kVolumeHiLevel:
      // A source volume sits at byte 2 + source type, as SourceVolumeValue pairs them: phone (type
      // 2) is byte 4 and aux 3 (type 5) is byte 7.
      return g_DevSys.pc_source_set[2 + 1];
    case SystemValue::kVolumePhone:
      return g_DevSys.pc_source_set[2 + 2];
    case SystemValue::kVolumeAux1:
      return g_DevSys.pc_source_set[2 + 3];
    case SystemValue::kVolumeAux3:
      return g_DevSys.pc_source_set[2 + 5];
    case SystemValue::kSystemFlag:
      return g_DevSys.system_data[DeviceSystemBlock::kSourceSwitched];
    case SystemValue::kEqBandMode:
      break;
  }
  return g_DevSys.system_data[DeviceSystemBlock::kEqBandMode];
}

// The pending bits of item 2 or 5; null for another item.
std::uint8_t* PendingBits(int nItem) {
  if (nItem == kItemSourceSet) return &g_byPendingSourceSet;
  if (nItem == kItemSystemData) return &g_byPendingSystemData;
  return nullptr;
}

// The user's write of a value that leaves through the master's place marks its byte pending.
void NotePending(SystemValue value, const std::uint8_t& byte) {
  // The bit is the byte's offset within its item: kVolumePhone at pc_source_set[4] gives 1 << 4 =
  // 0x10.
  const auto bit = [](const std::uint8_t* pByte, const std::uint8_t* pItem) {
    return static_cast<std::uint8_t>(1u << (pByte - pItem));
  };
  // Only values that leave through the master's place set a bit; other writes leave both masks as
  // they are.
  if (MarksSourceSet(value))
    g_byPendingSourceSet |= bit(&byte, g_DevSys.pc_source_set.data());
  else if (MarksSystemData(value))
    g_byPendingSystemData |= bit(&byte, g_DevSys.system_data.data());
}

// The spans ItemsOf returns point into these static arrays, so they stay valid for the whole run.
// kSourceItems lists item 2 before item 8, which is the order they are queued in.
constexpr std::array kSourceItems{kItemSourceSet, kItemExtra};
constexpr std::array kExtraItems{kItemExtra};
constexpr std::array kSoundItems{kItemSoundDelay};
constexpr std::array kSourceSetItems{kItemSourceSet};
constexpr std::array kSystemDataItems{kItemSystemData};

}  // namespace

std::span<const int> ItemsOf(SystemValue value) {
  switch (value) {
    case SystemValue::kInputType:
      return kSourceItems;
    case SystemValue::kMasterLevel:
    case SystemValue::kBootSource:
      return kExtraItems;
    case SystemValue::kSoundField:
      return kSoundItems;
    case SystemValue::kActiveSource:
      return kSourceSetItems;
    case SystemValue::kSystemFlag:
      return kSystemDataItems;
    case SystemValue::kVolumeHiLevel:
    case SystemValue::kVolumePhone:
    case SystemValue::kVolumeAux1:
    case SystemValue::kVolumeAux3:
    case SystemValue::kMasterOn:
    case SystemValue::kEqBandMode:
    case SystemValue::kSystemMaster:
    case SystemValue::kMusicGroupDelay:
    case SystemValue::kNoiseThreshold:
    case SystemValue::kMixerThreshold:
      break;
  }
  // Values that go out through the master's place, a poll or the full send return an empty span,
  // so nothing is queued for them.
  return {};
}

std::optional<SystemValue> SourceVolumeValue(int nSourceType) {
  switch (nSourceType) {
    case 1:
      return SystemValue::kVolumeHiLevel;
    case 2:
      return SystemValue::kVolumePhone;
    case 3:
      return SystemValue::kVolumeAux1;
    case 5:
      return SystemValue::kVolumeAux3;
    default:
      return std::nullopt;
  }
}

bool QueuesUnchanged(SystemValue value) { return value == SystemValue::kInputType; }

bool MarksSourceSet(SystemValue value) {
  switch (value) {
    case SystemValue::kVolumeHiLevel:
    case SystemValue::kVolumePhone:
    case SystemValue::kVolumeAux1:
    case SystemValue::kVolumeAux3:
      return true;
    default:
      return false;
  }
}

bool MarksSystemData(SystemValue value) {
  switch (value) {
    case SystemValue::kSystemMaster:
    case SystemValue::kMasterOn:
    case SystemValue::kMusicGroupDelay:
    case SystemValue::kNoiseThreshold:
    case SystemValue::kMixerThreshold:
      return true;
    default:
      return false;
  }
}

// Bit i of the pending mask guards payload byte i. With mask 0x10 after a phone-volume edit, bytes
// 0..3 and 5..7 take the reply and byte 4 keeps the user's value.
void TakeSystemItemReply(int nItem, std::span<const std::uint8_t, 8> payload) {
  SendLock lock(g_csSend);
  const std::uint8_t* pPending = PendingBits(nItem);
  if (!pPending) return;
  std::uint8_t* pItem =
      nItem == kItemSourceSet ? g_DevSys.pc_source_set.data() : g_DevSys.system_data.data();
  for (std::size_t i = 0; i < payload.size(); ++i)
    if ((*pPending & (1u << i)) == 0) pItem[i] = payload[i];
}

bool IsPendingByte(int nItem, std::size_t nByte) {
  SendLock lock(g_csSend);
  const std::uint8_t* pPending = PendingBits(nItem);
  // A byte index of 8 or more is never pending, because the mask holds only eight bits.
  return pPending && nByte < 8 && (*pPending & (1u << nByte)) != 0;
}

void ClearPendingBytes(int nItem) {
  SendLock lock(g_csSend);
  // The whole mask is cleared at once, because the walk builds every byte of the item from the
  // block.
  if (std::uint8_t* pPending = PendingBits(nItem)) *pPending = 0;
}

int ReadSystemValue(SystemValue value) {
  SendLock lock(g_csSend);
  // The byte is unsigned, so the result is always 0..255.
  return ByteOf(value);
}

bool WriteSystemValue(SystemValue value, int nValue) {
  SendLock lock(g_csSend);
  std::uint8_t& byte = ByteOf(value);
  // Only the low byte of nValue is kept: 300 becomes 44, and 256 compares equal to 0.
  const auto byNew = static_cast<std::uint8_t>(nValue);
  // An unchanged byte returns false and marks nothing pending, so no reply is held back for it.
  if (byte == byNew) return false;
  byte = byNew;
  NotePending(value, byte);
  return true;
}

int ReadSpeakerRole(int nOutput) {
  // The output is checked before the lock is taken; -1 tells the caller the output was bad.
  if (nOutput < 0 || nOutput >= kOutputs) return -1;
  SendLock lock(g_csSend);
  return g_DevSys.system_spk_type[static_cast<std::size_t>(nOutput)];
}

void WriteSpeakerRole(int nOutput, int nRole) {
  if (nOutput < 0 || nOutput >= kOutputs) return;
  SendLock lock(g_csSend);
  g_DevSys.system_spk_type[static_cast<std::size_t>(nOutput)] = static_cast<std::uint8_t>(nRole);
}

bool WriteSpeakerRoleByte(int nOutput, int nRole) {
  if (nOutput < 0 || nOutput >= kOutputs) return false;
  // WriteSpeakerRole ignores a bad output on its own; this wrapper adds only the result.
  WriteSpeakerRole(nOutput, nRole);
  return true;
}

bool ResetMasterVolumesOutOfRange() {
  SendLock lock(g_csSend);
  bool bChanged = false;
  const auto reset = [&](std::uint8_t& v) {
    // Values 0..66 are kept; 67 or 255 becomes 60.
    if (v <= kMasterVolumeMax) return;
    v = kMasterVolumeDefault;
    bChanged = true;
  };
  // The loop starts at byte 2, where the source volumes begin, so the input type in byte 0 is
  // never reset.
  for (std::size_t i = 2; i < g_DevSys.pc_source_set.size(); ++i) reset(g_DevSys.pc_source_set[i]);
  reset(g_DevSys.system_data[DeviceSystemBlock::kMasterVolume]);
  return bChanged;
}

}  // namespace lumora::model
