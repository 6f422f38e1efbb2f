// The response graph in both draw modes, and the limiter and compressor dialog, on the view's
// parameter set (the preset given to lumora-shots, or the defaults).
#include <QWidget>

#include "panels/input/CurSYSDlg.h"
#include "panels/output/CFStatic.h"
#include "tools/shots/ShotRegistry.h"
#include "view/LumoraView.h"

namespace lumora::shots {
namespace {

// The output page's graph size; the input page's graph spans the same width.
constexpr int kGraphW = 1040, kGraphH = 190;

std::unique_ptr<QWidget> MakeGraph(ShotContext& ctx, int nMode, int nId) {
  auto graph = std::make_unique<CCFStatic>(ctx.pView->Services(), nullptr, nId);
  graph->resize(kGraphW, kGraphH);
  graph->LoadBadgeBitmap(709, 0);
  graph->AttachModel(nMode);
  if (nMode == CCFStatic::kMusic)
    graph->SelectMusicInput(0);
  else
    graph->SelectOutput(0);
  graph->SetDrawMode(nMode);
  // The first band highlighted, as after a click on its controls.
  graph->RedrawGraph(0);
  return graph;
}

}  // namespace

void RegisterGraphWindows(ShotRegistry& registry) {
  registry.Add("response-graph-output",
               [](ShotContext& ctx) { return MakeGraph(ctx, CCFStatic::kOutput, 4000); });
  registry.Add("response-graph-input",
               [](ShotContext& ctx) { return MakeGraph(ctx, CCFStatic::kMusic, 3952); });
  registry.Add("system", [](ShotContext& ctx) -> std::unique_ptr<QWidget> {
    return std::make_unique<CCurSYSDlg>(ctx.pView->Services(), ctx.pView);
  });
}

}  // namespace lumora::shots
