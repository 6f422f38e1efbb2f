#pragma once
// The main view with its real pages and its real link on the fake USB backend, wired to a
// simulated processor that holds the program's factory state: what a view test looks at is what
// reaches the processor, the pages and the files.
#include <QApplication>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <memory>
#include <vector>

#include "link/LinkGlobals.h"
#include "model/Globals.h"
#include "model/KTVData.h"
#include "model/SystemItems.h"
#include "tests/app/FactoryDevice.h"
#include "tests/link/LinkTestUtil.h"
#include "tests/view/ViewTestSupport.h"
#include "tools/sim/SimFrame.h"
#include "tools/sim/SimHidBackend.h"
#include "view/LumoraView.h"
#include "view/ViewLink.h"

namespace lumora::test {

// Pages that were asked to show something while the send lock was held, by where.
class LockViolations {
 public:
  LockViolations() {
    s_where.clear();
    m_previous = lumora::model::SetLockViolationHandler(
        [](const char* pszWhere) { s_where << QString::fromUtf8(pszWhere); });
  }
  ~LockViolations() { lumora::model::SetLockViolationHandler(m_previous); }
  static inline QStringList s_where;

 private:
  lumora::model::LockViolationHandler m_previous = nullptr;
};

class SimView {
 public:
  static constexpr int kWait = 30000;

  // The processor is plugged in unless bPlugged is false.
  explicit SimView(bool bPlugged = true) {
    if (!bPlugged) backend.Unplug();
  }

  // Builds the view as start-up does (the settings file may be prepared first). With the
  // processor plugged in, returns once it has been read and the link idles.
  CLumoraView& Start(std::unique_ptr<PresetCommands> pPresets = nullptr) {
    data = std::make_unique<CKTV_Data>();
    ini = settings.Open();
    ini->Write("Network", "Address", "127.0.0.1");
    auto pLink =
        std::make_unique<CViewLink>(*data, events, backend, probe, lumora::link::LinkTimes{},
                                    dir.filePath("usb-locks").toStdString());
    link = pLink.get();
    view = std::make_unique<CLumoraView>(*ini, data.get(), events, std::move(pLink),
                                         std::move(pPresets));
    if (beforeFirstUpdate) beforeFirstUpdate();
    view->OnInitialUpdate();
    view->show();
    QCoreApplication::processEvents();
    if (backend.IsPlugged()) {
      EXPECT_TRUE(WaitIdle());
    }
    return *view;
  }

  // Until the link is up, no transfer shows and the processor last heard the idle status request.
  bool WaitIdle() {
    return QTest::qWaitFor([this] { return link->IsLinked() && g_bOnline && !g_bShowTransfer; },
                           kWait) &&
           QTest::qWaitFor([this] { return device.LastIsStatusRequest(); }, kWait);
  }

  // The write frames the processor received since its log was last cleared, in order.
  std::vector<lumora::sim::SimFrame> Writes() const {
    std::vector<lumora::sim::SimFrame> out;
    for (const auto& e : device.Log())
      if (e.frame.byKind == lumora::sim::kKindWrite) out.push_back(e.frame);
    return out;
  }
  // The system items (type 9) among them, in order.
  std::vector<int> SystemWrites() const {
    std::vector<int> out;
    for (const auto& f : Writes())
      if (f.byType == lumora::sim::kTypeSystem) out.push_back(f.byCode);
    return out;
  }
  // Waits until the processor has received a write of system item nItem.
  bool WaitForSystemWrite(int nItem) {
    return QTest::qWaitFor(
        [&] {
          for (int n : SystemWrites())
            if (n == nItem) return true;
          return false;
        },
        kWait);
  }
  // Everything the commands so far queued for the processor: a sound-field change is made last
  // and waited for, and then for the queue to run dry; its writes but the change's come back.
  std::vector<lumora::sim::SimFrame> WritesOfCommandsSoFar() {
    view->OnCommand(viewcmd::kField0 + (g_DevSys.sound_delay_field[64] + 1) % 4);
    EXPECT_TRUE(WaitForSystemWrite(lumora::kItemSoundDelay));
    EXPECT_TRUE(QTest::qWaitFor(
        [this] {
          return !g_bShowTransfer && link->Controller().Command().GetQueueCount() == 0 &&
                 device.LastIsStatusRequest();
        },
        kWait));
    std::vector<lumora::sim::SimFrame> out;
    for (const auto& f : Writes())
      if (f.byType != lumora::sim::kTypeSystem || f.byCode != lumora::kItemSoundDelay)
        out.push_back(f);
    return out;
  }
  // Whether another instance of the program could take the processor's path now.
  bool PathFree() {
    return CUsbPathLocks(dir.filePath("usb-locks").toStdString()).IsFree(backend.Path());
  }
  // Whether the link has stopped: the worker talks to the processor no more and the path is free.
  bool Stopped() { return !link->Controller().Usb().IsActive() && PathFree(); }

  // Runs once the parameter set exists, before the view's first update.
  std::function<void()> beforeFirstUpdate;
  QTemporaryDir dir;
  FactoryDevice device;
  lumora::sim::SimHidBackend backend{device};
  lumora::link::test::NoNetwork probe;
  TempSettings settings;
  std::unique_ptr<lumora::platform::IniSettings> ini;
  // Outlives the view and the link, which both announce on it.
  lumora::ModelEventHub events;
  std::unique_ptr<CKTV_Data> data;
  std::unique_ptr<CLumoraView> view;
  CViewLink* link = nullptr;
};

}  // namespace lumora::test
