#pragma once
// The delay fields on the car, as both pages make them, and the linked step that moves the other
// outputs of a linked speaker group when one field's spin steps.
#include <functional>

#include "panels/NumField.h"

class CKTV_Data;
class QWidget;

namespace lumora::panels {

// Delay field k (0..14): edit 6000 + k with its embedded spin button 5980 + k, spin 6020 + k
// (0..354, stepping whole cm or inch in those units), shown in the unit (1 ms, 2 cm, 3 inch).
NumField MakeCarDelayField(QWidget* pParent, int k, int nUnit);

// A step of nOutput's delay by nDir (+1, -1) moves every other output of its role's linked group
// by one step of the unit, each from its own delay, which its field then shows (spinOf gives the
// spin bound to an output, nullptr when none is): a relative move, clamped to 0..354.
void StepLinkedDelays(CKTV_Data& data, int nOutput, int nDir, int nUnit,
                      const std::function<CNumSpin*(int nOutput)>& spinOf);

}  // namespace lumora::panels
