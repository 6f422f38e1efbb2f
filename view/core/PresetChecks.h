// Values that a file hands to the speaker roles and the crossover filters must lie in their
// tables: a role outside the role texts or a characteristic or slope the filters have no row for
// would index past a table later. A file holding one is refused whole.
#pragma once

#include <cstdint>

#include "model/DeviceImage.h"

namespace lumora::view {

// Roles 0..26 have texts and may be held by an output.
bool RolesInTable(const std::uint8_t* pRoles, int nCount);
// Characteristic 0..2 (Linkwitz-Riley, Butterworth, Bessel); slope index 0..7 or 8 for off.
bool XoverInTable(std::uint8_t nChar, std::uint8_t nSlope);
// The crossover items of the preset's eight outputs, read as the output objects will read them.
bool OutputXoversInTable(const PresetImage& preset);

}  // namespace lumora::view
