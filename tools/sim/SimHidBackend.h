#pragma once
// The in-process fake USB backend: simulated processors "plugged in" as HID devices that take
// 65-byte output reports and hand back 65-byte input reports (report id 0 in front), within the
// read time-out the caller gives. A device can be unplugged and plugged back, by a test, by a
// fault, or by its own restart (into and out of the firmware loader, after a factory reset); it
// comes back under a new path, as a re-enumerated device does. The processors must outlive the
// backend and every handle it opened.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "link/HidBackend.h"
#include "link/LinkClock.h"
#include "tools/sim/SimDevice.h"

namespace lumora::sim {

inline constexpr std::uint16_t kSimVendorId = 0x0483;
inline constexpr std::uint16_t kSimProductId = 0x5750;
inline constexpr std::uint16_t kSimRelease = 0x0200;

class SimHidBackend : public link::HidBackend {
 public:
  // No device plugged in yet.
  SimHidBackend();
  // One processor plugged in.
  explicit SimHidBackend(SimDevice& device);
  ~SimHidBackend() override;
  // The time the devices' replies, restarts and read time-outs follow (the steady clock unless a
  // test hands in its own); the clock must outlive the backend.
  void UseClock(link::LinkClock& clock);

  // Plugs in another processor; returns its unit number (0 for the first).
  std::size_t AddDevice(SimDevice& device, std::uint16_t nRelease = kSimRelease);

  std::vector<link::HidDeviceInfo> Enumerate(std::uint16_t nVendorId,
                                             std::uint16_t nProductId) override;
  // A device opens once at a time; a second open of the same path fails until the first closes.
  std::unique_ptr<link::HidDevice> Open(const std::string& strPath) override;

  // The device disappears: its open handle fails from now on (reports it had already sent can
  // still be read). With nReplugAfterMs >= 0 it comes back by itself after that long.
  void Unplug(std::size_t nUnit = 0, int nReplugAfterMs = -1);
  // Plugs an unplugged device back in at once, under a new path.
  void Plug(std::size_t nUnit = 0);
  bool IsPlugged(std::size_t nUnit = 0) const;
  // The device's current path (the last one while unplugged).
  std::string Path(std::size_t nUnit = 0) const;
  // Times the device has been plugged in, the first time included.
  int PlugCount(std::size_t nUnit = 0) const;

  struct Shared;

 private:
  std::shared_ptr<Shared> m_pShared;
};

}  // namespace lumora::sim
