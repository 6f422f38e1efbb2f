// The one-second guard after an input-source switch: status replies leave the source and volumes
// alone while it runs, and a second switch inside it starts the second over.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>

#include "link/LinkGlobals.h"
#include "link/NetProbe.h"
#include "model/Globals.h"
#include "model/KTVData.h"
#include "tools/sim/SimDevice.h"
#include "tools/sim/SimHidBackend.h"
#include "view/ViewLink.h"

namespace {

class NoNetwork : public lumora::link::NetProbe {
 public:
  std::vector<lumora::link::NetAdapter> Adapters() override { return {}; }
  bool Ping(const std::string&, std::chrono::milliseconds) override { return false; }
};

TEST(SourceSwitchGuard, EndsOneSecondAfterTheLastSwitch) {
  QTemporaryDir dir;
  lumora::sim::SimDevice device;
  lumora::sim::SimHidBackend backend(device);
  NoNetwork probe;
  CKTV_Data data;
  CViewLink link(data, backend, probe, lumora::link::LinkTimes{},
                 dir.filePath("usb-locks").toStdString());
  QElapsedTimer clock;
  link.BeginSourceSwitch();
  QTest::qWait(600);
  link.BeginSourceSwitch();
  clock.start();
  QTest::qWait(600);
  // 1.2 s after the first switch, 0.6 s after the second.
  EXPECT_TRUE(link.IsSourceSwitching());
  ASSERT_TRUE(QTest::qWaitFor([&] { return !link.IsSourceSwitching(); }, 3000));
  // The first switch's guard would have ended 0.4 s after the second (Qt's timers may run ~5%
  // early).
  EXPECT_GE(clock.elapsed(), 800);
}

}  // namespace
