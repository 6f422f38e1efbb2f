#pragma once
// The real USB backend on hidapi (hidraw). hidraw hands back the 64 data bytes without the report
// id, so Read puts the 0 in front to keep "bytes 1..64" as the link code counts them.
#include "link/HidBackend.h"

namespace lumora::link {

class HidApiBackend : public HidBackend {
 public:
  HidApiBackend();
  ~HidApiBackend() override;
  HidApiBackend(const HidApiBackend&) = delete;
  HidApiBackend& operator=(const HidApiBackend&) = delete;

  std::vector<HidDeviceInfo> Enumerate(std::uint16_t nVendorId, std::uint16_t nProductId) override;
  std::unique_ptr<HidDevice> Open(const std::string& strPath) override;
};

}  // namespace lumora::link
