#pragma once
// The factory state of the lumora-sim program, taken from the model's own defaults.
#include "tools/sim/SimDevice.h"

namespace lumora::sim {

// Runs the model's start-up defaults and makes the model's factory presets (the channel objects'
// own defaults for the inputs, the factory tables for the outputs) in this process's model image,
// then makes them the device's current, stored and factory state. It rewrites the model's
// program-wide image, so only a process that is nothing but the simulator calls it (a test
// runs InitData again afterwards).
void LoadModelFactoryImage(SimDevice& device);

}  // namespace lumora::sim
