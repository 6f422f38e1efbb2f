#include "model/SystemValues.h"

#include <array>
#include <cstdint>

#include "model/DeviceImage.h"
#include "model/Globals.h"
#include "model/SystemItems.h"

namespace lumora::model {
namespace {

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

int ReadSystemValue(SystemValue value) {
  SendLock lock(g_csSend);
  return ByteOf(value);
}

bool WriteSystemValue(SystemValue value, int nValue) {
  SendLock lock(g_csSend);
  std::uint8_t& byte = ByteOf(value);
  const auto byNew = static_cast<std::uint8_t>(nValue);
  if (byte == byNew) return false;
  byte = byNew;
  return true;
}

int ReadSpeakerRole(int nOutput) {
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
  WriteSpeakerRole(nOutput, nRole);
  return true;
}

bool ResetMasterVolumesOutOfRange() {
  SendLock lock(g_csSend);
  bool bChanged = false;
  const auto reset = [&](std::uint8_t& v) {
    if (v <= kMasterVolumeMax) return;
    v = kMasterVolumeDefault;
    bChanged = true;
  };
  for (std::size_t i = 2; i < g_DevSys.pc_source_set.size(); ++i) reset(g_DevSys.pc_source_set[i]);
  reset(g_DevSys.system_data[DeviceSystemBlock::kMasterVolume]);
  return bChanged;
}

}  // namespace lumora::model
