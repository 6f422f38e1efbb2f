// Notices the processor being plugged in or pulled out: each Poll enumerates the matching HID
// devices and reports the difference from the previous Poll. The view calls Poll from a timer on
// the GUI thread about once a second (LinkTimes::deviceWatch).
#pragma once

#include <set>
#include <string>

#include "link/HidBackend.h"

class UsbDeviceSink {
 public:
  virtual ~UsbDeviceSink() = default;
  virtual void OnUsbArrived(const std::string& strPath) = 0;
  virtual void OnUsbRemoved(const std::string& strPath) = 0;
};

class CUsbDeviceWatcher {
 public:
  // Takes the devices present now as known, so only later changes are reported.
  CUsbDeviceWatcher(lumora::link::HidBackend& backend, UsbDeviceSink& sink);
  // Removals first, then arrivals, each in path order.
  void Poll();

 private:
  lumora::link::HidBackend& m_backend;
  UsbDeviceSink& m_sink;
  std::set<std::string> m_known;
};
