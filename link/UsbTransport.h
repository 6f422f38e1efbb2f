// The USB side of the link: finding the processor among the HID devices, keeping one instance per
// device, opening it, and the worker's transfer step (write the head frame as 65-byte reports,
// read 65-byte reports into the reply parser within the time limits).
//
// Finding, choosing, opening and closing run on the GUI thread; the transfer step on the I/O
// worker. Clearing the active flag (StopUsb) makes a running step give up at its next check.
#pragma once

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "link/ChangeSource.h"
#include "link/HidBackend.h"
#include "link/KTVCommand.h"
#include "link/LinkClock.h"
#include "link/LinkTimes.h"
#include "link/UsbPathLocks.h"

namespace lumora::link {
// Paths of the present HID interfaces whose vendor, product and release all match g_UsbIds.
std::vector<std::string> MatchingUsbPaths(HidBackend& backend);
}  // namespace lumora::link

class CUsbTransport {
 public:
  CUsbTransport(lumora::link::HidBackend& backend, CKTVCommand& command, CUsbPathLocks& locks,
                lumora::link::LinkTimes times = {},
                lumora::link::LinkClock& clock = lumora::link::SteadyClock());
  ~CUsbTransport();
  CUsbTransport(const CUsbTransport&) = delete;
  CUsbTransport& operator=(const CUsbTransport&) = delete;

  void SetChangeSource(ChangeSource* pSource) { m_pSource = pSource; }

  // Fills the list of matching paths; true when at least one is present. With none present the
  // devices-in-use list is cleared of stale entries and the transport stops. An open device is
  // left alone.
  bool EnumerateUsbDevices();
  bool IsUsbPathFree(const std::string& strPath) const { return m_locks.IsFree(strPath); }
  // Keeps the chosen path while it is still free, else takes the first free matching path.
  bool ChooseFreeUsbPath();
  // Takes the chosen path for this instance and opens it; the transport becomes active.
  bool OpenUsbDevice();
  // Choose and open, else every free matching path in turn; sets g_nLinkType to 1 on success.
  bool ConnectUsb();
  // Opens one given path if no instance holds it; sets g_nLinkType to 1 on success.
  bool ConnectUsbByPath(const std::string& strPath);
  // Closes the device and connects again (the firmware update's restarts). Only a path that the
  // enumeration made now matches with the processor's ids is opened, and it must still match
  // once open: another device that took over the old path never gets the firmware.
  bool ReopenUsb();
  // Stops the transport, closes the device and gives its path back.
  void DisconnectUsb();
  void MarkUsbPathInUse();
  void ReleaseUsbDevicePath();
  void ClearUsbRegistry() { m_locks.ClearStale(); }

  // Makes a running write or read give up at its next check (GUI thread).
  void StopUsb() { m_bUsbActive = false; }
  bool IsActive() const { return m_bUsbActive; }
  bool IsOpen() const;
  std::string UsbPath() const;
  std::vector<std::string> UsbPaths() const;
  // The open device, or null; the caller's reference keeps it valid through a close.
  std::shared_ptr<lumora::link::HidDevice> Device() const;

  // One parameter transfer step of the worker: write the head, then read its reply.
  void UsbTransferStep();
  // 1 when the head frame has been written completely (its reply is due).
  int UsbWrite();
  // 1 when the step is over (a reply handled, a rejection, or the link reported lost).
  int UsbRead();

 private:
  void LinkLost(std::intptr_t lParam = 0);
  void Close();
  // Reads away the input reports already waiting.
  static void Purge(lumora::link::HidDevice& device);

  lumora::link::HidBackend& m_backend;
  CKTVCommand& m_command;
  CUsbPathLocks& m_locks;
  const lumora::link::LinkTimes m_times;
  lumora::link::LinkClock& m_clock;
  ChangeSource* m_pSource = nullptr;

  // Chosen path and the last enumeration: the GUI thread connects, and so does the worker when it
  // finds the device closed.
  mutable std::recursive_mutex m_mxPaths;
  std::string m_strUsbPath;
  std::vector<std::string> m_arrUsbPaths;
  // The transport may run: set on open, cleared by a stop or when the device goes away.
  std::atomic<bool> m_bUsbActive{false};
  // The open device; the worker keeps its own reference for a step, so a close on the GUI thread
  // never frees it under a running read.
  mutable std::mutex m_mxDevice;
  std::shared_ptr<lumora::link::HidDevice> m_pDevice;
  lumora::link::LinkClock::TimePoint m_liStart{};
};
