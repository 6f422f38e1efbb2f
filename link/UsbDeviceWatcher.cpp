/*
 * Compares the set of matching HID paths with the set seen at construction or the last Poll.
 * Removals and then arrivals go to the sink, each in ascending path order because both sets are
 * ordered.
 */
#include "link/UsbDeviceWatcher.h"

#include <vector>

#include "link/UsbTransport.h"

namespace {
std::set<std::string> PresentPaths(lumora::link::HidBackend& backend) {
  const std::vector<std::string> paths = lumora::link::MatchingUsbPaths(backend);
  return {paths.begin(), paths.end()};
}
}  // namespace

CUsbDeviceWatcher::CUsbDeviceWatcher(lumora::link::HidBackend& backend, UsbDeviceSink& sink)
    : m_backend(backend), m_sink(sink), m_known(PresentPaths(backend)) {}

void CUsbDeviceWatcher::Poll() {
  std::set<std::string> present = PresentPaths(m_backend);
  for (const std::string& strPath : m_known)
    if (!present.contains(strPath)) m_sink.OnUsbRemoved(strPath);
  for (const std::string& strPath : present)
    if (!m_known.contains(strPath)) m_sink.OnUsbArrived(strPath);
  // The current set becomes the baseline, so each change is reported at one Poll only.
  m_known = std::move(present);
}
