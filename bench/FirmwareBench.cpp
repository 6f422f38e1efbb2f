// A full DSP + microcontroller image sent over the fake USB backend to the simulated processor's
// loader, with the device's own waits (the enter burst, the two restarts, the gap after every
// report). Reported: image bytes per second; the floor those waits alone set; our
// overhead above it; and the physical bound of a full-speed HID link (64 bytes per ms each way).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>

#include "bench/BenchApp.h"
#include "link/FirmwareTransfer.h"
#include "link/UsbPathLocks.h"
#include "link/UsbTransport.h"
#include "model/Globals.h"
#include "tests/link/FirmwareTestFiles.h"
#include "tools/sim/SimDevice.h"
#include "tools/sim/SimHidBackend.h"

namespace {

using namespace lumora::model;

class DoneView : public LinkView {
 public:
  void Report(lumora::link::LinkReport what, int) override {
    if (what == lumora::link::LinkReport::kFirmwareDone) bDone = true;
    if (what == lumora::link::LinkReport::kLinkLost) bLost = true;
  }
  std::atomic<bool> bDone{false}, bLost{false};
};

std::vector<std::uint8_t> SeededFile(std::size_t nMcu) {
  std::mt19937 rng(42);
  std::vector<std::uint8_t> f = {'W', 'D', 'S', 'P'};
  for (std::size_t i = 0; i < kFwDspImageSize + 1; ++i)
    f.push_back(static_cast<std::uint8_t>(rng()));
  f.insert(f.end(), {'W', 'M', 'C', 'U'});
  for (std::size_t i = 0; i < nMcu; ++i) f.push_back(static_cast<std::uint8_t>(rng()));
  return f;
}

void BM_FirmwareTransfer_Usb(benchmark::State& state) {
  const std::vector<std::uint8_t> file = SeededFile(64 * 1024);
  const std::filesystem::path folder = BenchLockFolder();
  // The device's own waits; in a quick run, those of the tests.
  const lumora::link::FirmwareTimes times =
      BenchQuick() ? lumora::link::test::ShortFirmwareTimes() : lumora::link::FirmwareTimes{};
  std::size_t nPackets = 0, nImageBytes = 0;
  double dSeconds = 0;
  for (auto _ : state) {
    ResetGlobals();
    lumora::sim::SimDevice device;
    device.SetReenumerateMs(0);
    lumora::sim::SimHidBackend backend{device};
    CUsbPathLocks locks{folder};
    CKTVCommand cmd;
    DoneView view;
    cmd.SetOwner(&view);
    CUsbTransport usb{backend, cmd, locks};
    g_nLinkType = 1;
    if (!usb.ConnectUsb()) state.SkipWithError("no simulated device");
    CFirmwareImage image;
    std::optional<FirmwareFile> f = ReadFirmwareImage(file);
    if (!f) {
      state.SkipWithError("the firmware file did not read");
      break;
    }
    nImageBytes = f->dsp.size() + f->mcu.size();
    image.Load(std::move(*f));
    CFirmwareTransfer transfer{image, cmd, times};
    g_bIapMode = true;
    transfer.Start();
    const auto t0 = std::chrono::steady_clock::now();
    while (!view.bDone && !view.bLost) transfer.UsbFirmwareStep(usb);
    dSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    if (view.bLost) state.SkipWithError("transfer lost");
    nPackets = 0;
    for (const auto& e : device.Log()) nPackets += e.result == lumora::sim::SimParseResult::Frame;
    state.SetIterationTime(dSeconds);
    usb.DisconnectUsb();
  }
  std::filesystem::remove_all(folder);
  // The device restarts twice on the way: into the loader at the enter pattern, and at the apply.
  const double dFloor = std::chrono::duration<double>(times.usbEnterBurst + 2 * times.applyRestart +
                                                      times.reportGap * nPackets)
                            .count();
  state.counters["image_bytes_per_s"] = static_cast<double>(nImageBytes) / dSeconds;
  state.counters["floor_bytes_per_s"] = static_cast<double>(nImageBytes) / dFloor;
  state.counters["overhead_pct"] = 100.0 * (dSeconds - dFloor) / dFloor;
  // Every packet is one 64-byte report out and one back: a 1 ms frame each way at full speed.
  state.counters["hid_bound_bytes_per_s"] =
      static_cast<double>(nImageBytes) / (static_cast<double>(nPackets) * 1e-3);
  state.counters["packets"] = static_cast<double>(nPackets);
}
BENCHMARK(BM_FirmwareTransfer_Usb)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace
