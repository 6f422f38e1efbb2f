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
#include "tests/support/SentWait.h"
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
  static constexpr int kWait = kSentWait;

  // The processor is plugged in unless bPlugged is false.
  explicit SimView(bool bPlugged = true) {
    if (!bPlugged) backend.Unplug();
  }

  // Builds the view as start-up does (the settings file may be prepared first). With the
  // processor plugged in, returns once it has been read and all the read brought sent.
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
      EXPECT_TRUE(WaitOnline());
    }
    return *view;
  }

  // Until the link is up, the processor read and no transfer shows, and what followed the read
  // (corrections, a map to send) has reached the processor.
  bool WaitOnline() {
    return QTest::qWaitFor([this] { return link->IsLinked() && g_bOnline && !g_bShowTransfer; },
                           kWait) &&
           WaitSent();
  }
  // Until everything the program queued or changed so far has reached the processor.
  bool WaitSent() { return WaitUntilSent(device); }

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
  // The writes the processor received since its log was last cleared, once everything the
  // commands so far queued or changed has reached it.
  std::vector<lumora::sim::SimFrame> WritesOfCommandsSoFar() {
    EXPECT_TRUE(WaitSent());
    return Writes();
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
