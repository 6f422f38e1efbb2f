// The image bytes the link's handlers name; the system item numbers are the model's.
#pragma once

#include <cstddef>

#include "model/SystemItems.h"

namespace lumora::link {
using lumora::kItemCurPreset, lumora::kItemExtra, lumora::kItemHandshake, lumora::kItemName,
    lumora::kItemSoundDelay, lumora::kItemSourceSet, lumora::kItemSpkType, lumora::kItemStatus,
    lumora::kItemSystemData, lumora::kItemVersion, lumora::kItemWifiReset,
    lumora::kItemFactoryReset;
inline constexpr int kBlockMusic = 3;
inline constexpr int kBlockOutput = 4;
// Bytes of system_data: the source-switched flag, the master-on byte, the EQ-band mode.
inline constexpr std::size_t kSourceSwitched = 4;
inline constexpr std::size_t kMasterOnByte = 6;
inline constexpr std::size_t kEqModeByte = 7;
// The EQ-band mode as it travels in output 1's block.
inline constexpr std::size_t kEqModeInBlock = 289;
}  // namespace lumora::link
