// What the firmware update window needs of the view: the file, the link and update mode. The view
// implements it; tests implement it to drive the window offscreen.
#pragma once

#include <string>
#include <vector>

class UpgradeHost {
 public:
  virtual ~UpgradeHost() = default;
  // GUI thread.
  virtual bool ChooseFirmwareFile() = 0;
  virtual bool LoadFirmwareFile() = 0;
  virtual void StopLink() = 0;
  // An update that never started (no file, a refused file): connects again as StopLink found it.
  virtual void ResumeLink() = 0;
  // Paths of the processors present now.
  virtual std::vector<std::string> EnumerateUsbDevices() = 0;
  virtual bool IsNetworkReachable() = 0;
  virtual std::string DeviceIp() = 0;
  virtual bool EnterUsbUpdate(const std::string& strPath) = 0;
  virtual bool EnterNetworkUpdate() = 0;
  // Stops the update in update mode; one whose last packet was already answered ends as a success.
  virtual void AbortFirmwareUpdate() = 0;
  // Upper bound of the progress bar for the loaded file.
  virtual int FirmwareBarRange() = 0;
  // The window's poll thread, while the worker is stopped.
  virtual bool ReconnectForUpdate(bool bRetry) = 0;
};
