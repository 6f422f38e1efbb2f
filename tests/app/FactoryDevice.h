// A simulated processor that holds the program's own factory state, as lumora-sim does, so that
// no value it sends lies outside the pages' fields (such a value is a data error).
#pragma once

#include "model/InitData.h"
#include "tools/sim/ModelFactory.h"
#include "tools/sim/SimDevice.h"

namespace lumora::test {

class FactoryDevice : public lumora::sim::SimDevice {
 public:
  FactoryDevice() {
    lumora::sim::LoadModelFactoryImage(*this);
    // Making the image ran the model's defaults in this process: the program starts afresh.
    InitData();
  }
};

}  // namespace lumora::test
