// Update mode of the link: the loaded image, the firmware step plugged into the controller's
// worker, and entering and leaving the mode. The view owns one beside its LinkController (GUI
// thread); the worker runs the step while the firmware event is signalled.
#pragma once

#include <string>

#include "link/FirmwareTransfer.h"
#include "model/frames/FirmwareImage.h"

class LinkController;

class CFirmwareUpdate {
 public:
  CFirmwareUpdate(LinkController& link, lumora::link::FirmwareTimes times = {},
                  lumora::link::LinkClock& clock = lumora::link::SteadyClock());
  ~CFirmwareUpdate();
  CFirmwareUpdate(const CFirmwareUpdate&) = delete;
  CFirmwareUpdate& operator=(const CFirmwareUpdate&) = delete;

  CFirmwareImage& Image() { return m_image; }
  CFirmwareTransfer& Transfer() { return m_transfer; }

  // Opens the device at strPath (not held by another instance), clears the queue and starts the
  // worker in update mode; false when it cannot be opened.
  bool EnterUsbUpdate(const std::string& strPath);
  // The same over the network: needs a reachable device that accepts the connection.
  bool EnterNetworkUpdate();
  // The firmware transfer's end (code 0x39): stops the worker, leaves update mode, closes the link.
  // The view shows "Update successfully" itself.
  void OnFirmwareDone();
  // Clears the queue, sets update mode and starts the worker on the firmware step: the enter
  // operations once the link is open, and the window's poll after it reopened the link (GUI
  // thread, worker stopped).
  void StartWorker();
  // Every packet of the image has been sent and answered: the update has ended well, though its
  // done report may still be on its way to the GUI thread.
  bool IsFinished();

 private:
  LinkController& m_link;
  CFirmwareImage m_image;
  CFirmwareTransfer m_transfer;
};
