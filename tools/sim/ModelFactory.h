#pragma once
// The factory state of the lumora-sim program, taken from the model's own defaults.
#include "tools/sim/SimDevice.h"

namespace lumora::sim {

// Runs the model's start-up defaults and loads the factory output tables into this process's
// model image, then makes that the device's current, stored and factory state. It rewrites the
// model's program-wide image, so only a process that is nothing but the simulator calls it.
void LoadModelFactoryImage(SimDevice& device);

}  // namespace lumora::sim
