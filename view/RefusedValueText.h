#pragma once
// How a file refused for a value out of range tells the user where the value lies and what it is.
#include <QString>

#include "model/ValueRanges.h"

namespace lumora::view {

// "Preset 4, Output 2 level: 32767 (0..600)", "Output 3 low-pass slope: 12 (0..8)",
// "Settings, master volume: 67 (0..66)", in the user's language. Outputs, inputs and bands count
// from 1, as the pages show them; the stored presets as the device numbers them.
QString RefusedValueText(const lumora::model::ValueOutOfRange& bad);

}  // namespace lumora::view
