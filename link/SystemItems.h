// Numbers of the system items (block type 9) and of the image bytes the link's handlers name.
#pragma once

#include <cstddef>

namespace lumora::link {
inline constexpr int kItemName = 0, kItemSourceSet = 2, kItemStatus = 3, kItemVersion = 4,
                     kItemSystemData = 5, kItemSpkType = 6, kItemExtra = 8, kItemCurPreset = 52,
                     kItemSoundDelay = 64, kItemWifiReset = 65, kItemHandshake = 204;
inline constexpr int kBlockMusic = 3;
inline constexpr int kBlockOutput = 4;
// Bytes of system_data: the source-switched flag, the master-on byte, the EQ-band mode.
inline constexpr std::size_t kSourceSwitched = 4;
inline constexpr std::size_t kMasterOnByte = 6;
inline constexpr std::size_t kEqModeByte = 7;
// The EQ-band mode as it travels in output 1's block.
inline constexpr std::size_t kEqModeInBlock = 289;
// An output block's input-mix bytes: high-level 1..6, Bluetooth L, R (slot 33), AUX 1..6.
inline constexpr std::size_t kMixSlot = 33 * 8;
}  // namespace lumora::link
