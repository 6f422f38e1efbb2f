#pragma once
// Firmware image files built by hand from the file layout, and the device's waits shortened for
// tests against the simulated processor.
#include <chrono>
#include <cstdint>
#include <random>
#include <vector>

#include "link/FirmwareTransfer.h"

namespace lumora::link::test {

using FwBytes = std::vector<std::uint8_t>;

inline FwBytes Random(std::size_t n, unsigned seed) {
  std::mt19937 rng(seed);
  FwBytes b(n);
  for (auto& x : b) x = static_cast<std::uint8_t>(rng());
  return b;
}

// "WDSP" | DSP image | one unread byte | "WMCU" | microcontroller image.
inline FwBytes DspMcuFile(const FwBytes& dsp, const FwBytes& mcu) {
  FwBytes f = {'W', 'D', 'S', 'P'};
  f.insert(f.end(), dsp.begin(), dsp.end());
  f.push_back(0);
  if (mcu.empty()) return f;
  f.insert(f.end(), {'W', 'M', 'C', 'U'});
  f.insert(f.end(), mcu.begin(), mcu.end());
  return f;
}

inline FwBytes McuFile(const FwBytes& mcu) {
  FwBytes f = {'W', 'M', 'C', 'U'};
  f.insert(f.end(), mcu.begin(), mcu.end());
  return f;
}

inline FirmwareTimes ShortFirmwareTimes() {
  using namespace std::chrono_literals;
  FirmwareTimes t;
  // The enter pattern goes on as long as on the device: the processor must be seen leaving
  // during it, and a short burst on a busy machine may end before it is.
  t.usbEnterBurst = 1000ms;
  t.netEnterBurst = 60ms;
  t.reportGap = 0ms;
  t.idleWait = 1ms;
  t.unreachableWait = 1ms;
  t.usbWaitUnit = 1000ms;
  t.applyRestart = 150ms;
  t.netResetWait = 10ms;
  t.netResendWait = 10ms;
  // The device's own receive limits: an answer the test expects must never miss them.
  t.nNetTimeoutPermille = 1000;
  return t;
}

}  // namespace lumora::link::test
