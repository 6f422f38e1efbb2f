// The link end to end against the simulated processor with no added latency: connect to online
// over TCP (127.0.0.1) and over the fake USB backend, compared with the pacing floor (requests x
// the 5 ms step); and an online link left idle with an edit now and then, for its CPU use and the
// longest wait the GUI thread sees for the send lock (how long the worker held it).
#include <benchmark/benchmark.h>
#include <time.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>

#include "bench/BenchApp.h"
#include "link/LinkController.h"
#include "model/Globals.h"
#include "model/InitData.h"
#include "model/KTVData.h"
#include "model/OutData.h"
#include "tools/sim/SimDevice.h"
#include "tools/sim/SimHidBackend.h"
#include "tools/sim/SimTcpServer.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

class LoopbackProbe : public lumora::link::NetProbe {
 public:
  std::vector<lumora::link::NetAdapter> Adapters() override { return {{"127.0.0.1", "255.0.0.0"}}; }
  bool Ping(const std::string& strIp, std::chrono::milliseconds) override {
    return strIp == "127.0.0.1";
  }
};

class QuietOps : public LinkViewOps, public lumora::ModelEventSink {
 public:
  void TimedMessage(const char*, const char*, int) override {}
  void ShowLinkState(bool) override {}
  void ShowLinkMenu(const std::vector<LinkMenuItem>&) override {}
  void OnModelEvent(const lumora::ModelNotice& notice) override {
    if (notice.what == lumora::ModelEvent::kImageLoaded) ++nRefreshes;
  }
  std::atomic<int> nRefreshes{0};
};

struct Rig {
  lumora::sim::SimDevice device;
  lumora::sim::SimHidBackend backend{device};
  lumora::sim::SimTcpServer server{device};
  LoopbackProbe probe;
  lumora::ModelEventHub events;
  QuietOps ops;
  std::filesystem::path folder = BenchLockFolder();
  std::unique_ptr<CKTV_Data> data;
  std::unique_ptr<LinkController> link;

  Rig() {
    BenchCoreApp();
    lumora::model::ResetGlobals();
    InitData();
    data = std::make_unique<CKTV_Data>();
    server.Start(0);
    events.Subscribe(&ops);
    link = std::make_unique<LinkController>(*data, events, ops, backend, probe,
                                            lumora::link::LinkTimes{}, folder);
    link->NetSocket().SetTarget("127.0.0.1", server.Port());
  }
  ~Rig() {
    link.reset();
    server.Stop();
    std::filesystem::remove_all(folder);
  }
  bool Connect(bool bUsb) {
    if (bUsb) return link->ConnectUsb();
    link->NetSocket().SetReachable(true);
    return link->ConnectNetwork();
  }
  bool WaitOnline(int nRefreshes) {
    const auto end = Clock::now() + 10s;
    while (Clock::now() < end) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
      if (g_bOnline && ops.nRefreshes >= nRefreshes && !g_bShowTransfer) return true;
    }
    return false;
  }
};

void ConnectOnline(benchmark::State& state, bool bUsb) {
  Rig rig;
  std::size_t nRequests = 0;
  for (auto _ : state) {
    rig.device.ClearLog();
    const int nBefore = rig.ops.nRefreshes;
    const auto t0 = Clock::now();
    if (!rig.Connect(bUsb) || !rig.WaitOnline(nBefore + 1)) {
      state.SkipWithError("no online link");
      break;
    }
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - t0).count());
    nRequests = rig.device.LogCount();
    rig.link->OnConnectButton();  // disconnect
  }
  // Each request costs at least one 5 ms step.
  state.counters["requests"] = static_cast<double>(nRequests);
  state.counters["floor_ms"] = static_cast<double>(nRequests) * 5.0;
}

void BM_ConnectOnline_Tcp(benchmark::State& state) { ConnectOnline(state, false); }
void BM_ConnectOnline_Usb(benchmark::State& state) { ConnectOnline(state, true); }
BENCHMARK(BM_ConnectOnline_Tcp)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ConnectOnline_Usb)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

double ProcessCpuSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// An online link left alone for ten seconds: the worker asks the change walk every step and sends
// the status request once per status period. CPU is the whole process's, the simulator's share
// included, so it is an upper bound for the link.
void IdleOnline(benchmark::State& state, bool bUsb) {
  Rig rig;
  if (!rig.Connect(bUsb) || !rig.WaitOnline(1)) {
    state.SkipWithError("no online link");
    return;
  }
  for (auto _ : state) {
    const double cpu0 = ProcessCpuSeconds();
    const auto t0 = Clock::now();
    QEventLoop loop;
    QTimer::singleShot(BenchQuick() ? 200ms : 10s, &loop, &QEventLoop::quit);
    loop.exec();
    const double wall = std::chrono::duration<double>(Clock::now() - t0).count();
    state.SetIterationTime(wall);
    state.counters["cpu_pct"] = 100.0 * (ProcessCpuSeconds() - cpu0) / wall;
  }
}

void BM_IdleOnline_Tcp(benchmark::State& state) { IdleOnline(state, false); }
void BM_IdleOnline_Usb(benchmark::State& state) { IdleOnline(state, true); }
BENCHMARK(BM_IdleOnline_Tcp)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(BM_IdleOnline_Usb)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(1);

// A normal online minute over TCP, an edit every 100 ms: the longest the GUI thread waited for the
// send lock, which bounds how long the worker held it.
void BM_OnlineMinute_LockHold(benchmark::State& state) {
  Rig rig;
  if (!rig.Connect(false) || !rig.WaitOnline(1)) {
    state.SkipWithError("no online link");
    return;
  }
  for (auto _ : state) {
    const auto t0 = Clock::now();
    std::chrono::nanoseconds maxWait{0};
    int n = 0;
    const auto span = BenchQuick() ? 1s : 60s;
    while (Clock::now() - t0 < span) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
      const auto w0 = Clock::now();
      {
        lumora::model::SendLock lock(g_csSend);
        maxWait = std::max(maxWait, Clock::now() - w0);
      }
      if (++n % 10 == 0)
        rig.data->GetOutput(n / 10 % 8)->SetOn(static_cast<std::uint8_t>(n / 80 % 2));
      std::this_thread::sleep_for(10ms);
    }
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - t0).count());
    state.counters["max_lock_wait_us"] = static_cast<double>(maxWait.count()) / 1000.0;
  }
}
BENCHMARK(BM_OnlineMinute_LockHold)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
