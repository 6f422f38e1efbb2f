#pragma once
// A read of the current preset from the device, taken over by the model in one step.
#include <vector>

#include "model/ModelEvents.h"

class CKTV_Data;

namespace lumora::model {

// The read image becomes the program's, under the send lock (taken here; the caller may hold it
// too): a locked preset's outputs unmasked and its lock and password adopted, a stray EQ-mode
// byte read as 31 bands and adopted by the system block, the parameter set loaded, its link groups
// and the left/right link undone and the channel clipboard emptied. Returns what changed, in the
// order the view and its pages are to hear it, once nobody holds the lock.
std::vector<ModelNotice> TakeDeviceRead(CKTV_Data& data, int nPreset);

}  // namespace lumora::model
