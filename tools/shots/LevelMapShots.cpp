// The level and delay page with and without linked speaker groups, and the output page's speaker
// map linked and locked, on the view's parameter set. Each shot puts back the program-wide state
// it changed, so the windows rendered after it see the state they were made in.
#include <QWidget>

#include "model/Globals.h"
#include "model/OutputLinks.h"
#include "model/SpeakerGroups.h"
#include "model/SpeakerRoles.h"
#include "panels/CarMap.h"
#include "panels/input/Level_Delay_Dlg.h"
#include "panels/output/OutputDlg.h"
#include "tools/shots/ShotRegistry.h"
#include "view/LumoraView.h"

namespace lumora::shots {
namespace {

// The state a shot changes: link flags, speaker groups, link groups, map lock, roles.
class SavedLinkState {
 public:
  explicit SavedLinkState(ShotContext& ctx)
      : m_view(ctx.pView->Selection()),
        m_groups(g_SpeakerGroups),
        m_bLinkOn(g_bLinkOn),
        m_bLocked(g_bOutMapLocked),
        m_nCurOut(m_view.CurrentOutput()) {
    std::copy(std::begin(g_nLinkGroup), std::end(g_nLinkGroup), m_linkGroups.begin());
    std::copy(std::begin(g_byRoleState), std::end(g_byRoleState), m_roles.begin());
  }
  ~SavedLinkState() {
    g_SpeakerGroups = m_groups;
    g_bLinkOn = m_bLinkOn;
    g_bOutMapLocked = m_bLocked;
    m_view.SelectOutput(m_nCurOut);
    std::copy(m_linkGroups.begin(), m_linkGroups.end(), std::begin(g_nLinkGroup));
    std::copy(m_roles.begin(), m_roles.end(), std::begin(g_byRoleState));
  }

 private:
  lumora::ViewState& m_view;
  SpeakerGroups m_groups;
  bool m_bLinkOn, m_bLocked;
  int m_nCurOut;
  std::array<int, 8> m_linkGroups{};
  std::array<std::uint8_t, kRoleStateSize> m_roles{};
};

// A map with a left/right pair on every side of the car.
void ShowcaseRoles() {
  const int roles[8] = {1, 7, 3, 9, 19, 20, 22, 23};
  ResetRoleStates();
  for (int n = 0; n < 8; ++n)
    g_byRoleState[kRoleOfOutput + n] = static_cast<std::uint8_t>(roles[n]);
  RecalcRoleStates();
  g_SpeakerGroups.Resolve(nullptr);
}

void LinkPairs() {
  for (int n = 0; n < 8; n += 2) g_nLinkGroup[n + 1] = g_nLinkGroup[n];
  g_bLinkOn = true;
  g_bOutMapLocked = true;
}

class LevelPageShot : public SavedLinkState, public CLevel_Delay_Dlg {
 public:
  LevelPageShot(ShotContext& ctx, bool bLinked)
      : SavedLinkState(ctx), CLevel_Delay_Dlg(Prepare(ctx, bLinked)) {}

 private:
  static PageServices Prepare(ShotContext& ctx, bool bLinked) {
    ShowcaseRoles();
    if (bLinked) {
      LinkPairs();
      for (panels::CarGroup g : panels::kCarGroups)
        if (panels::GroupFlag(g_SpeakerGroups, g) == 0) panels::SetGroupFlag(g_SpeakerGroups, g, 1);
    }
    return QuietServices(ctx);
  }
};

class MapShot : public SavedLinkState, public COutputDlg {
 public:
  MapShot(ShotContext& ctx, bool bLinked) : SavedLinkState(ctx), COutputDlg(Prepare(ctx, bLinked)) {
    RefreshAll();
    if (bLinked) SpeakerMap().LightLinkedOutputs(View().CurrentOutput());
  }

 private:
  static PageServices Prepare(ShotContext& ctx, bool bLinked) {
    ShowcaseRoles();
    ctx.pView->Selection().SelectOutput(0);
    g_bOutMapLocked = true;
    if (bLinked) LinkPairs();
    return QuietServices(ctx);
  }
};

}  // namespace

void RegisterLevelMapWindows(ShotRegistry& registry) {
  registry.Add(QStringLiteral("level-page"), [](ShotContext& ctx) -> std::unique_ptr<QWidget> {
    return std::make_unique<LevelPageShot>(ctx, false);
  });
  registry.Add(QStringLiteral("level-page-linked"),
               [](ShotContext& ctx) -> std::unique_ptr<QWidget> {
                 return std::make_unique<LevelPageShot>(ctx, true);
               });
  registry.Add(QStringLiteral("output-map-locked"),
               [](ShotContext& ctx) -> std::unique_ptr<QWidget> {
                 return std::make_unique<MapShot>(ctx, false);
               });
  registry.Add(QStringLiteral("output-map-linked"),
               [](ShotContext& ctx) -> std::unique_ptr<QWidget> {
                 return std::make_unique<MapShot>(ctx, true);
               });
}

}  // namespace lumora::shots
