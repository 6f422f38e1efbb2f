/*
 * Finds, opens and drives the processor over HID. Connecting enumerates the matching paths, skips
 * any path another instance holds in CUsbPathLocks, locks the chosen path and then opens it.
 * Closing reverses that order. The worker's UsbTransferStep writes the head frame report by
 * report, then reads replies until the reply parser ends the step or a time limit passes.
 * m_mxPaths guards the chosen path and the path list; it is recursive because ConnectUsb,
 * ChooseFreeUsbPath and ReopenUsb call the other locked methods. m_mxDevice only guards the swap
 * of the device pointer.
 */
#include "link/UsbTransport.h"

#include <algorithm>
#include <mutex>

#include "link/LinkTrace.h"
#include "link/UsbReport.h"
#include "model/Globals.h"

using lumora::link::HidDevice;
using lumora::link::kHidReadFailed;
using lumora::link::kHidReadTimeout;

namespace {
// Reports waiting to be read are thrown away at an open and after a time-out, so they are not
// taken for replies to the next frame; at most this many.
constexpr int kMaxStaleReports = 64;
}  // namespace

// Enumerate filters by vendor and product only, so the release number is checked here as well.
std::vector<std::string> lumora::link::MatchingUsbPaths(HidBackend& backend) {
  std::vector<std::string> paths;
  for (const HidDeviceInfo& info : backend.Enumerate(g_UsbIds[0], g_UsbIds[1]))
    if (info.nVendorId == g_UsbIds[0] && info.nProductId == g_UsbIds[1] &&
        info.nRelease == g_UsbIds[2])
      paths.push_back(info.strPath);
  return paths;
}

CUsbTransport::CUsbTransport(lumora::link::HidBackend& backend, CKTVCommand& command,
                             CUsbPathLocks& locks, lumora::link::LinkTimes times,
                             lumora::link::LinkClock& clock)
    : m_backend(backend), m_command(command), m_locks(locks), m_times(times), m_clock(clock) {}

CUsbTransport::~CUsbTransport() { DisconnectUsb(); }

std::shared_ptr<HidDevice> CUsbTransport::Device() const {
  std::lock_guard lock(m_mxDevice);
  return m_pDevice;
}

bool CUsbTransport::IsOpen() const { return Device() != nullptr; }

bool CUsbTransport::EnumerateUsbDevices() {
  std::lock_guard paths(m_mxPaths);
  m_arrUsbPaths = lumora::link::MatchingUsbPaths(m_backend);
  if (!m_arrUsbPaths.empty()) return true;
  // With no device present, stale lock files are removed and the transport stops, but an open
  // device pointer is not touched.
  ClearUsbRegistry();
  m_bUsbActive = false;
  return false;
}

bool CUsbTransport::ChooseFreeUsbPath() {
  std::lock_guard paths(m_mxPaths);
  // IsUsbPathFree is false for a path this instance holds, so a remembered path is kept only while
  // no instance has locked it.
  if (!m_strUsbPath.empty() && IsUsbPathFree(m_strUsbPath)) return true;
  if (!EnumerateUsbDevices()) return false;
  for (const std::string& strPath : m_arrUsbPaths) {
    if (IsUsbPathFree(strPath)) {
      m_strUsbPath = strPath;
      return true;
    }
  }
  m_strUsbPath.clear();
  return false;
}

bool CUsbTransport::OpenUsbDevice() {
  std::lock_guard paths(m_mxPaths);
  if (m_strUsbPath.empty()) return false;
  // The path is taken before the open, so two instances can never both open one device.
  if (!m_locks.Lock(m_strUsbPath)) return false;
  std::shared_ptr<HidDevice> pDevice = m_backend.Open(m_strUsbPath);
  if (!pDevice) {
    // The lock taken just before is given back, so a device that fails to open does not stay
    // blocked for other instances.
    ReleaseUsbDevicePath();
    return false;
  }
  // Waiting reports are read away before the device is published, so the worker never sees them as
  // replies.
  Purge(*pDevice);
  {
    std::lock_guard lock(m_mxDevice);
    m_pDevice = std::move(pDevice);
  }
  // The flag is raised after the pointer is stored. UsbWrite looks at the device first and at the
  // flag second.
  m_bUsbActive = true;
  return true;
}

void CUsbTransport::Purge(HidDevice& device) {
  std::uint8_t buffer[lumora::link::kHidReportSize];
  // A read with a zero wait returns a positive count only while a report is already queued. The
  // loop has no body and stops at the first empty read or after 64 reports.
  for (int i = 0; i < kMaxStaleReports && device.Read(buffer, 0) > 0; ++i) {
  }
}

bool CUsbTransport::ConnectUsb() {
  std::lock_guard paths(m_mxPaths);
  if (ChooseFreeUsbPath() && OpenUsbDevice()) {
    g_nLinkType = 1;
    return true;
  }
  // The remembered path may belong to a device that has come back under another one.
  EnumerateUsbDevices();
  // The second pass tries every free path in turn, because the first one chosen may still fail to
  // lock or open.
  for (const std::string& strPath : m_arrUsbPaths) {
    if (!IsUsbPathFree(strPath)) continue;
    m_strUsbPath = strPath;
    if (OpenUsbDevice()) {
      g_nLinkType = 1;
      return true;
    }
  }
  m_strUsbPath.clear();
  return false;
}

bool CUsbTransport::ConnectUsbByPath(const std::string& strPath) {
  std::lock_guard paths(m_mxPaths);
  // A path held by any instance, this one included, is refused before anything changes.
  if (strPath.empty() || !IsUsbPathFree(strPath)) return false;
  m_strUsbPath = strPath;
  if (!OpenUsbDevice()) {
    // After a failed open the path is forgotten, so a later ConnectUsb does not start from it.
    m_strUsbPath.clear();
    return false;
  }
  g_nLinkType = 1;
  return true;
}

void CUsbTransport::MarkUsbPathInUse() {
  std::lock_guard paths(m_mxPaths);
  m_locks.Lock(m_strUsbPath);
}

void CUsbTransport::ReleaseUsbDevicePath() {
  std::lock_guard paths(m_mxPaths);
  m_locks.Unlock(m_strUsbPath);
}

std::string CUsbTransport::UsbPath() const {
  std::lock_guard paths(m_mxPaths);
  return m_strUsbPath;
}

std::vector<std::string> CUsbTransport::UsbPaths() const {
  std::lock_guard paths(m_mxPaths);
  return m_arrUsbPaths;
}

void CUsbTransport::Close() {
  std::shared_ptr<HidDevice> pDevice;
  {
    std::lock_guard lock(m_mxDevice);
    // The pointer is moved out under the mutex, but the device is closed outside it. A worker that
    // already took its own reference keeps the object alive through the close.
    pDevice = std::move(m_pDevice);
  }
  if (pDevice) pDevice->Close();
  // This runs even when nothing was open; Unlock ignores a path this instance does not hold.
  ReleaseUsbDevicePath();
}

bool CUsbTransport::ReopenUsb() {
  std::lock_guard paths(m_mxPaths);
  Close();
  // The device comes back under a new path; the old one may now name another device.
  m_strUsbPath.clear();
  if (!ConnectUsb()) return false;
  // The path list is read again after opening: the path chosen must still belong to a device with
  // the processor's ids, otherwise the device is closed and false comes back.
  const std::vector<std::string> now = lumora::link::MatchingUsbPaths(m_backend);
  if (std::find(now.begin(), now.end(), m_strUsbPath) != now.end()) return true;
  DisconnectUsb();
  return false;
}

void CUsbTransport::DisconnectUsb() {
  m_bUsbActive = false;
  Close();
}

void CUsbTransport::LinkLost(std::intptr_t lParam) {
  // The loss is reported only when the command has an owner; otherwise nothing happens.
  if (LinkView* pOwner = m_command.GetOwner())
    pOwner->Report(lumora::link::LinkReport::kLinkLost, static_cast<int>(lParam));
}

void CUsbTransport::UsbTransferStep() {
  // This timestamp starts the step limit that UsbRead checks, so the time spent writing counts
  // against it.
  m_liStart = m_clock.Now();
  // A read happens only after UsbWrite returns 1, which it does only once the whole frame has gone
  // out.
  if (UsbWrite() != 0) UsbRead();
}

int CUsbTransport::UsbWrite() {
  std::shared_ptr<HidDevice> pDevice = Device();
  if (!pDevice) {
    // With no device open, the worker tries to connect itself. A success calls RewindHead, a
    // failure reports the loss, and either way this step does not read.
    if (ConnectUsb())
      m_command.RewindHead();
    else
      LinkLost();
    return 0;
  }
  if (!m_bUsbActive) return 0;
  {
    std::lock_guard lock(g_csSend);
    if (m_command.GetHead() == nullptr) {
      // With an empty queue, the next changed item from the change source is queued and sent at a
      // later step.
      if (m_pSource) m_command.QueueCommand(m_pSource->SendNextChanged());
      return 0;
    }
  }
  while (m_bUsbActive) {
    UsbReport report{};
    {
      // g_csSend is held only while a report is filled, not during the device write, so the GUI
      // thread can change the queue between reports.
      std::lock_guard lock(g_csSend);
      CSendData* pHead = m_command.GetHead();
      if (!pHead) return 0;  // the queue was cleared meanwhile
      if (!FillUsbReport(*pHead, report)) return 1;
    }
    if (pDevice->Write(report) < 0) {
      // The device is gone: one report, and no further steps until it is opened again.
      qCDebug(lcLink) << "USB write failed";
      // The exchange ensures that only the caller who clears the flag reports the loss, even when
      // a read fails at the same moment.
      if (m_bUsbActive.exchange(false)) LinkLost();
      return 0;
    }
  }
  return 0;
}

int CUsbTransport::UsbRead() {
  std::shared_ptr<HidDevice> pDevice = Device();
  if (!pDevice) return 0;
  bool bNotify = false;
  {
    std::lock_guard lock(g_csSend);
    const CSendData* pHead = m_command.GetHead();
    bNotify = pHead && pHead->IsNotify();
  }
  // A notify frame uses notifyLimit both as the wait for each report and as the limit for the
  // whole step.
  const auto reportWait = bNotify ? m_times.notifyLimit : m_times.reportWait;
  const auto stepLimit = bNotify ? m_times.notifyLimit : m_times.stepLimit;

  while (m_bUsbActive) {
    std::uint8_t report[lumora::link::kHidReportSize] = {};
    const int n = pDevice->Read(report, static_cast<int>(reportWait.count()));
    // The flag is checked again after the blocking read, so a StopUsb during the wait ends the
    // step without reporting anything.
    if (!m_bUsbActive) return 0;
    if (n == kHidReadTimeout) {
      qCDebug(lcLink) << "USB read timed out";
      // Late replies still on their way are read away before the loss is reported, and 1 ends the
      // step.
      Purge(*pDevice);
      LinkLost();
      return 1;
    }
    if (n == kHidReadFailed || n < 0) {
      // Reading on from a vanished device would only fail again at once: report it once.
      qCDebug(lcLink) << "USB read failed";
      if (m_bUsbActive.exchange(false)) LinkLost();
      return 1;
    }
    // Otherwise the report was taken as part of a longer reply and the loop reads on.
    if (m_command.OnUsbReport(report) == 1 || m_command.LastWasRejection()) return 1;
    // The limit counts from m_liStart, not from the last report, so a steady trickle of partial
    // replies still runs out.
    if (m_clock.Now() - m_liStart > stepLimit) {
      m_clock.SleepFor(std::chrono::milliseconds(10));
      // A StopUsb during the 10 ms pause suppresses the report.
      if (m_bUsbActive) LinkLost();
      return 0;
    }
  }
  return 0;
}
