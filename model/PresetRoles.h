#pragma once
// The speaker roles a preset image carries, taken over by the outputs.
#include <array>
#include <cstdint>

class CKTV_Data;

namespace lumora::model {

// Under the send lock (taken here; the caller may hold it too): the roles in the current preset
// image's output blocks become the outputs' roles, resolved as after a device read (a byte that
// is no role becomes none, a role an earlier output holds is not taken twice, the role states
// follow), go into the system block and each output's speaker type, and the speaker groups are
// built again. The outputs' crossovers stay: they are what was (or will be) sent with the image.
// Without a parameter set only the table and the system block follow. Returns the roles now
// held, output 0..7. GUI thread.
std::array<std::uint8_t, 8> TakePresetRoles(CKTV_Data* pData);

}  // namespace lumora::model
