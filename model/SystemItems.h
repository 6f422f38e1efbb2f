// The numbers of the system items (block type 9), once for the model, the link and the view.
#pragma once

namespace lumora {
inline constexpr int kItemName = 0, kItemSourceSet = 2, kItemStatus = 3, kItemVersion = 4,
                     kItemSystemData = 5, kItemSpkType = 6, kItemExtra = 8, kItemCurPreset = 52,
                     kItemSoundDelay = 64, kItemWifiReset = 65, kItemFactoryReset = 96,
                     kItemHandshake = 204;
}  // namespace lumora
