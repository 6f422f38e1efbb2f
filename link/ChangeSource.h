// What the transports need of the parameter set: the next changed item as a frame, asked for
// whenever the queue runs empty. The parameter set implements it; tests hand in their own.
#pragma once

#include <memory>

#include "model/frames/SendData.h"

class ChangeSource {
 public:
  virtual ~ChangeSource() = default;
  // Called by the I/O worker while it holds g_csSend; null when nothing has changed.
  virtual std::unique_ptr<CSendData> SendNextChanged() = 0;
};
