#pragma once
// The seam between the USB transport and the HID library: the real backend talks to hidapi, the
// simulated processor supplies an in-process fake, and the link code sees only this interface.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace lumora::link {

// One input or output report: report id 0 in byte 0, the 64 data bytes in bytes 1..64.
inline constexpr std::size_t kHidReportSize = 65;
using HidReport = std::span<std::uint8_t, kHidReportSize>;
using HidConstReport = std::span<const std::uint8_t, kHidReportSize>;

// Results of HidDevice::Read besides the report size.
inline constexpr int kHidReadTimeout = 0;
inline constexpr int kHidReadFailed = -1;

struct HidDeviceInfo {
  std::string strPath;
  std::uint16_t nVendorId = 0;
  std::uint16_t nProductId = 0;
  std::uint16_t nRelease = 0;
};

// An open device. Closing is idempotent; the destructor closes too.
class HidDevice {
 public:
  virtual ~HidDevice() = default;
  // Writes one 65-byte report; returns the bytes written, or -1 when the device is gone.
  virtual int Write(HidConstReport report) = 0;
  // Waits at most nTimeoutMs (below 0: without limit) for one input report and stores it with the
  // report id 0 in byte 0: returns 65, kHidReadTimeout, or kHidReadFailed when the device is gone
  // or closed.
  virtual int Read(HidReport report, int nTimeoutMs) = 0;
  virtual void Close() = 0;
};

class HidBackend {
 public:
  virtual ~HidBackend() = default;
  // Every present HID interface with this vendor and product id; the caller compares the release.
  virtual std::vector<HidDeviceInfo> Enumerate(std::uint16_t nVendorId,
                                               std::uint16_t nProductId) = 0;
  // Opens one path for reading and writing; null when it cannot be opened.
  virtual std::unique_ptr<HidDevice> Open(const std::string& strPath) = 0;
};

}  // namespace lumora::link
