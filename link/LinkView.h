// What the link's parts (reply parser, transports, network probe, firmware transfer) report to
// their owner, the link controller, from whichever thread they run on. The controller turns each
// report into a typed, queued signal of its LinkReports, handled on the GUI thread; tests record
// the reports to see what the link said.
#pragma once

namespace lumora::link {

enum class LinkReport {
  // The device's version text arrived.
  kDeviceVersion,
  // Last output block of a read into the current image (value: the preset read, 0..6).
  kDeviceReadDone,
  // Last output block of stored preset 6 (value 6).
  kPresetsReadDone,
  // System items 6, 8 and 64 arrived.
  kSystemUpdated,
  // Status reply (value: byte count).
  kDeviceStatus,
  // End of a bulk write (value 1) or read (value 0).
  kTransferDone,
  // System item 65 (WiFi module reset) answered: value 1 acknowledged, 0 rejected or lost.
  kNetworkSettingsDone,
  // The link is lost (value: why, 0 when the transport gave up).
  kLinkLost,
  // End of the firmware transfer (value 0x39).
  kFirmwareDone,
  // The device asks for a newer firmware.
  kFirmwareOutdated,
  // The network probe found the device.
  kDeviceReachable,
};

}  // namespace lumora::link

class LinkView {
 public:
  virtual ~LinkView() = default;
  // Must not block: it is called from the I/O worker while it holds g_csSend.
  virtual void Report(lumora::link::LinkReport what, int nValue = 0) = 0;
  // The transmission window's progress bar reached nPos; the same rule: post, never block.
  virtual void SetTransferProgress(int nPos) { (void)nPos; }
};
