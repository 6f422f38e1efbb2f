// The output page's response graph, offscreen, all eight curves shown: one drag step of a band
// handle from the mouse event to the graph painted, beside a repaint of the whole picture, and
// the whole output page reloaded and painted after a preset load, and the same drag step on the
// whole page with a linked pair.
// Compare the two medians of one run; absolute times vary with the machine's load.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QMouseEvent>
#include <algorithm>
#include <chrono>
#include <vector>

#include "bench/BenchApp.h"
#include "model/Filter.h"
#include "model/Globals.h"
#include "model/KTVData.h"
#include "model/OutData.h"
#include "model/OutputLinks.h"
#include "panels/output/CFStatic.h"
#include "panels/output/OutputDlg.h"
#include "tests/panels/PanelServices.h"

namespace {

void Move(QWidget* w, QPoint pt, Qt::MouseButtons buttons) {
  QMouseEvent e(QEvent::MouseMove, QPointF(pt), QPointF(w->mapToGlobal(pt)), Qt::NoButton, buttons,
                Qt::NoModifier);
  QApplication::sendEvent(w, &e);
}

void Button(QWidget* w, QEvent::Type type, QPoint pt) {
  QMouseEvent e(type, QPointF(pt), QPointF(w->mapToGlobal(pt)), Qt::LeftButton,
                type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(w, &e);
}

// The output page's graph with eight different curves on it.
struct GraphRig {
  static constexpr int kW = 1040, kH = 190;
  QApplication& app = BenchApp();
  lumora::test::PanelServices svc;
  CKTV_Data& data = svc.data;
  QWidget host;
  CCFStatic* graph;

  GraphRig() {
    host.resize(kW, kH);
    graph = new CCFStatic(svc.Services(), &host, 4000);
    graph->setGeometry(0, 0, kW, kH);
    g_bShowOtherCurves = true;
    for (int n = 0; n < 8; ++n) {
      g_bShowCurve[n] = true;
      CKTV_OutData& o = *data.GetOutput(n);
      for (int b = 0; b < 31; ++b)
        o.GetBand(b)->SetGainIndex(200 + ((b * 7 + n * 13) % 21 - 10) * 8);
      o.GetHighPass()->SetSlope(3, false);
      o.GetHighPass()->SetFreq(30 + 10 * n, false);
      o.GetLowPass()->SetSlope(3, false);
      o.GetLowPass()->SetFreq(12000 - 500 * n, false);
    }
    graph->AttachModel(CCFStatic::kOutput);
    graph->SelectOutput(0);
    graph->SetDrawMode(CCFStatic::kOutput);
    host.show();
    QApplication::processEvents();
  }
  ~GraphRig() { lumora::model::ResetGlobals(); }

  // One paint of whatever is pending.
  void Paint() { QApplication::processEvents(); }
  QPoint HandleOf(int nBand) {
    const auto& r = data.GetOutput(0)->GetBand(nBand)->m_rcHandle;
    return QPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2);
  }
};

void SetPercentiles(benchmark::State& state, std::vector<double>& us) {
  if (us.empty()) return;
  std::sort(us.begin(), us.end());
  state.counters["median_us"] = us[us.size() / 2];
  state.counters["p95_us"] = us[std::min(us.size() - 1, us.size() * 95 / 100)];
}

using Clock = std::chrono::steady_clock;

void BM_GraphDragStep(benchmark::State& state) {
  GraphRig rig;
  const QPoint start = rig.HandleOf(12);
  Move(rig.graph, start, Qt::NoButton);
  Button(rig.graph, QEvent::MouseButtonPress, start);
  rig.Paint();
  std::vector<double> us;
  int step = 0;
  for (auto _ : state) {
    // Up and down across the plot, so every step moves the band and its curve.
    ++step;
    const QPoint pt(start.x() + (step % 7) * 3, 30 + (step % 2) * 120);
    const int paints = rig.graph->PaintCount();
    const auto t0 = Clock::now();
    Move(rig.graph, pt, Qt::LeftButton);
    rig.Paint();
    const auto t1 = Clock::now();
    if (rig.graph->PaintCount() != paints + 1) {
      state.SkipWithError("a drag step did not paint exactly once");
      break;
    }
    us.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
  }
  Button(rig.graph, QEvent::MouseButtonRelease, start);
  SetPercentiles(state, us);
}
BENCHMARK(BM_GraphDragStep)->Unit(benchmark::kMicrosecond);

void BM_GraphFullRepaint(benchmark::State& state) {
  GraphRig rig;
  rig.graph->RedrawGraph(12);
  rig.Paint();
  std::vector<double> us;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    rig.graph->InvalidateLayers();
    rig.Paint();
    const auto t1 = Clock::now();
    us.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
  }
  SetPercentiles(state, us);
}
BENCHMARK(BM_GraphFullRepaint)->Unit(benchmark::kMicrosecond);

// The whole output page after a preset load: the reload of every control from the current
// output and one paint of the page with its graph. Compare its median with the full repaint's.
void BM_OutputPageRefresh(benchmark::State& state) {
  GraphRig rig;
  COutputDlg page(rig.svc.Services());
  page.show();
  rig.Paint();
  std::vector<double> us;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    rig.svc.events.Dispatch({lumora::ModelEvent::kImageLoaded});
    page.repaint();
    const auto t1 = Clock::now();
    us.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
  }
  SetPercentiles(state, us);
}
BENCHMARK(BM_OutputPageRefresh)->Unit(benchmark::kMicrosecond);

// The graph drag of BM_GraphDragStep on the whole output page, outputs 1 and 2 linked: from the
// mouse event, through the graph's notice (its tick run at once), until the graph, the band's
// edit and fader and the partner's band are updated and painted. Compare with BM_GraphDragStep.
void BM_OutputPageDragStep(benchmark::State& state) {
  GraphRig rig;
  rig.svc.view.SelectOutput(0);
  g_nLinkGroup[1] = g_nLinkGroup[0];
  COutputDlg page(rig.svc.Services());
  page.show();
  rig.Paint();
  auto* graph = qobject_cast<CCFStatic*>(page.Control(4000));
  const QPoint start = rig.HandleOf(12);
  Move(graph, start, Qt::NoButton);
  Button(graph, QEvent::MouseButtonPress, start);
  rig.Paint();
  const CFilter& partner = *rig.data.GetOutput(1)->GetBand(12);
  const CFilter& band = *rig.data.GetOutput(0)->GetBand(12);
  std::vector<double> us;
  int step = 0;
  for (auto _ : state) {
    ++step;
    const QPoint pt(start.x() + (step % 7) * 3, 30 + (step % 2) * 100);
    const auto t0 = Clock::now();
    Move(graph, pt, Qt::LeftButton);
    graph->OnTimer();
    rig.Paint();
    const auto t1 = Clock::now();
    if (partner.GetGainCode() != band.GetGainCode()) {
      state.SkipWithError("the partner did not follow the drag step");
      break;
    }
    us.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
  }
  Button(graph, QEvent::MouseButtonRelease, start);
  SetPercentiles(state, us);
}
BENCHMARK(BM_OutputPageDragStep)->Unit(benchmark::kMicrosecond);

}  // namespace
