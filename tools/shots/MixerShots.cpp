// The output mixer for each input source type, and the advanced settings dialog, on the view's
// parameter set.
#include <QWidget>

#include "model/DeviceImage.h"
#include "panels/input/Adv_Seting.h"
#include "panels/input/PopuMixInput.h"
#include "tools/shots/ShotRegistry.h"
#include "view/LumoraView.h"

namespace lumora::shots {
namespace {

// The source type the mixer is made with, given back when the shot is done.
struct SourceTypeScope {
  explicit SourceTypeScope(int nType) : byOld(g_DevSys.pc_source_set[0]) {
    g_DevSys.pc_source_set[0] = static_cast<std::uint8_t>(nType);
  }
  ~SourceTypeScope() { g_DevSys.pc_source_set[0] = byOld; }
  std::uint8_t byOld;
};

class MixerShot : private SourceTypeScope, public CPopuMixInput {
 public:
  MixerShot(ShotContext& ctx, int nType)
      : SourceTypeScope(nType), CPopuMixInput(ctx.pView->Services(), ctx.pView) {}
};

}  // namespace

void RegisterMixerWindows(ShotRegistry& registry) {
  static constexpr const char* kTypes[7] = {"spdif", "hilevel", "bluetooth", "aux1",
                                            "aux2",  "aux3",    "off"};
  for (int t = 0; t < 7; ++t)
    registry.Add(QStringLiteral("mixer-%1-%2").arg(t).arg(kTypes[t]),
                 [t](ShotContext& ctx) -> std::unique_ptr<QWidget> {
                   return std::make_unique<MixerShot>(ctx, t);
                 });
  registry.Add("advanced", [](ShotContext& ctx) -> std::unique_ptr<QWidget> {
    return std::make_unique<CAdv_Seting>(ctx.pView->Services(), ctx.pView);
  });
}

}  // namespace lumora::shots
