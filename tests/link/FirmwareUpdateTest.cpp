// Update mode through the link controller: the worker runs the firmware step it was given, the
// done message reaches the view, and leaving the mode closes the link.
#include "link/FirmwareUpdate.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <random>
#include <thread>

#include "link/LinkController.h"
#include "link/LinkReports.h"
#include "model/Globals.h"
#include "model/InitData.h"
#include "model/KTVData.h"
#include "tests/link/LinkTestUtil.h"
#include "tools/sim/SimClock.h"
#include "tools/sim/SimDevice.h"
#include "tools/sim/SimHidBackend.h"

namespace {

using namespace std::chrono_literals;

using lumora::link::test::NoNetwork;

// The view's part: quiet, and the firmware transfer's end kept as the view gets it.
class ViewOps : public LinkViewOps {
 public:
  void TimedMessage(const char*, const char*, int) override {}
  void ShowLinkState(bool) override {}
  void ShowLinkMenu(const std::vector<LinkMenuItem>&) override {}
  int nDoneParam = 0;
};

TEST(FirmwareUpdateTest, TheWorkerRunsTheUpdateAndTheDoneMessageClosesTheLink) {
  int argc = 1;
  char arg0[] = "link";
  char* argv[] = {arg0, nullptr};
  std::unique_ptr<QCoreApplication> app;
  if (!QCoreApplication::instance()) app = std::make_unique<QCoreApplication>(argc, argv);
  lumora::model::ResetGlobals();
  InitData();
  lumora::link::test::TempFolder folder;
  // Only the worker's firmware steps talk to the processor: they and the processor share a clock
  // the steps move, so the device's own waits cost nothing and no restart is missed on a busy
  // machine.
  lumora::sim::SimClock clock;
  lumora::sim::SimDevice device;
  lumora::sim::SimHidBackend backend{device};
  backend.UseClock(clock);
  NoNetwork probe;
  ViewOps ops;
  lumora::ModelEventHub events;
  CKTV_Data data;
  lumora::link::LinkTimes times;
  times.idlePoll = 5ms;
  LinkController link{data, events, ops, backend, probe, times, folder.Path()};
  link.Reports().Connect(&LinkReports::firmwareDone, [&ops](int nCode) { ops.nDoneParam = nCode; });
  CFirmwareUpdate update{link, lumora::link::FirmwareTimes{}, clock};

  std::mt19937 rng(31);
  std::vector<std::uint8_t> file = {'W', 'M', 'C', 'U'};
  for (int i = 0; i < 4 + 48 * 20 + 3; ++i) file.push_back(static_cast<std::uint8_t>(rng()));
  std::optional<lumora::model::FirmwareFile> f = lumora::model::ReadFirmwareImage(file);
  ASSERT_TRUE(f);
  update.Image().Load(std::move(*f));

  ASSERT_TRUE(update.EnterUsbUpdate(backend.Path()));
  EXPECT_TRUE(g_bIapMode);
  const auto end = std::chrono::steady_clock::now() + 60s;
  while (ops.nDoneParam == 0 && std::chrono::steady_clock::now() < end) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    std::this_thread::sleep_for(1ms);
  }
  ASSERT_EQ(ops.nDoneParam, 0x39);
  const lumora::sim::SimLoaderState loader = device.Loader();
  EXPECT_TRUE(loader.bFinished);
  ASSERT_GE(loader.mcu.size(), file.size() - 4);
  EXPECT_TRUE(std::equal(file.begin() + 4, file.end(), loader.mcu.begin()));
  update.OnFirmwareDone();
  EXPECT_FALSE(g_bIapMode);
  EXPECT_FALSE(link.IsWorkerRunning());
  EXPECT_FALSE(link.Usb().IsOpen());
}

}  // namespace
