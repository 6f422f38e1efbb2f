// The real hidapi backend, as far as a machine without the processor can show it.
#include <gtest/gtest.h>

#include "link/HidApiBackend.h"

namespace lumora::link {
namespace {

TEST(HidApiBackend, MissingDeviceIsAnEmptyListAndAFailedOpen) {
  HidApiBackend backend;
  HidApiBackend second;  // hidapi is set up once for both
  // No HID device has vendor id 0 and product id 1.
  EXPECT_TRUE(backend.Enumerate(0x0000, 0x0001).empty());
  EXPECT_EQ(backend.Open("/nonexistent/hidraw-path"), nullptr);
  EXPECT_EQ(second.Open(""), nullptr);
}

}  // namespace
}  // namespace lumora::link
