#include "link/HidApiBackend.h"

#include <hidapi.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <shared_mutex>

namespace lumora::link {
namespace {

// hid_init and hid_exit are process-wide and not thread-safe: count the backends under one lock.
std::mutex g_mutexHidInit;
int g_nHidUsers = 0;

// Reads wait in slices of this length, so that a Close from another thread waits for at most one
// slice and never for the whole time-out of a read in progress.
constexpr int kReadSliceMs = 100;

class HidApiDevice : public HidDevice {
 public:
  explicit HidApiDevice(hid_device* pDevice) : m_pDevice(pDevice) {}
  ~HidApiDevice() override { Close(); }

  int Write(HidConstReport report) override {
    std::shared_lock lock(m_mutex);
    if (!m_pDevice || m_bClosing) return -1;
    return hid_write(m_pDevice, report.data(), report.size());
  }

  int Read(HidReport report, int nTimeoutMs) override {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(nTimeoutMs);
    std::fill(report.begin(), report.end(), std::uint8_t{0});
    for (;;) {
      int nSlice = kReadSliceMs;
      if (nTimeoutMs >= 0) {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
        nSlice = static_cast<int>(std::clamp<long long>(left.count(), 0, kReadSliceMs));
      }
      int n = 0;
      {
        std::shared_lock lock(m_mutex);
        if (!m_pDevice || m_bClosing) return kHidReadFailed;
        // hidraw hands back the data bytes only: they go behind the report id 0.
        n = hid_read_timeout(m_pDevice, report.data() + 1, report.size() - 1, nSlice);
      }
      if (n < 0) return kHidReadFailed;
      if (n > 0) return static_cast<int>(report.size());
      if (nTimeoutMs >= 0 && Clock::now() >= deadline) return kHidReadTimeout;
    }
  }

  void Close() override {
    m_bClosing = true;
    std::unique_lock lock(m_mutex);
    if (m_pDevice) hid_close(m_pDevice);
    m_pDevice = nullptr;
  }

 private:
  // Reads and writes may overlap (hidraw allows it); Close takes the handle away only between
  // them, so it is never freed under a running call.
  std::shared_mutex m_mutex;
  std::atomic<bool> m_bClosing{false};
  hid_device* m_pDevice;
};

std::string Narrow(const char* psz) { return psz ? std::string(psz) : std::string(); }

}  // namespace

HidApiBackend::HidApiBackend() {
  std::lock_guard lock(g_mutexHidInit);
  if (g_nHidUsers++ == 0) hid_init();
}

HidApiBackend::~HidApiBackend() {
  std::lock_guard lock(g_mutexHidInit);
  if (--g_nHidUsers == 0) hid_exit();
}

std::vector<HidDeviceInfo> HidApiBackend::Enumerate(std::uint16_t nVendorId,
                                                    std::uint16_t nProductId) {
  std::vector<HidDeviceInfo> found;
  hid_device_info* pList = hid_enumerate(nVendorId, nProductId);
  for (hid_device_info* p = pList; p; p = p->next) {
    found.push_back({Narrow(p->path), p->vendor_id, p->product_id, p->release_number});
  }
  hid_free_enumeration(pList);
  return found;
}

std::unique_ptr<HidDevice> HidApiBackend::Open(const std::string& strPath) {
  hid_device* pDevice = hid_open_path(strPath.c_str());
  if (!pDevice) return nullptr;
  return std::make_unique<HidApiDevice>(pDevice);
}

}  // namespace lumora::link
