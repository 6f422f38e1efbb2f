// The input page for each AUX mode, in the PEQ and GEQ layouts, with the system flag set and
// with no input ("off"), on the view's parameter set.
#include <QWidget>

#include "model/DeviceImage.h"
#include "model/Globals.h"
#include "model/KTVData.h"
#include "model/MusicInData.h"
#include "panels/input/InPutDlg.h"
#include "tools/shots/ShotRegistry.h"
#include "view/LumoraView.h"

namespace lumora::shots {
namespace {

// Each field feeds one piece of program-wide state: nVariant goes to g_nDeviceVariant, nInput is
// selected in the view and written as the source byte, bGeq sets that input's GEQ mode, and bFlag
// sets the kSourceSwitched system byte.
struct InputShotState {
  int nVariant = 0;
  int nInput = 3;
  bool bGeq = false;
  bool bFlag = false;
};

// The page with the program-wide state of its variant, given back when the shot is done.
class InputPageShot : public CInPutDlg {
 public:
  // The member initialisers save the program-wide values before the body overwrites them; m_nInput
  // reads m_view, which works because m_view is declared and therefore initialised first.
  InputPageShot(ShotContext& ctx, const InputShotState& s)
      : CInPutDlg(QuietServices(ctx)),
        m_pData(&ctx.pView->Services().data),
        m_view(ctx.pView->Selection()),
        m_nVariant(g_nDeviceVariant),
        m_nInput(m_view.CurrentInput()),
        m_bySource(g_DevSys.pc_source_set[0]),
        m_byFlag(g_DevSys.system_data[DeviceSystemBlock::kSourceSwitched]) {
    g_nDeviceVariant = s.nVariant;
    m_view.SelectInput(s.nInput);
    g_DevSys.pc_source_set[0] = static_cast<std::uint8_t>(s.nInput);
    g_DevSys.system_data[DeviceSystemBlock::kSourceSwitched] = s.bFlag ? 1 : 0;
    // When no music input data exists for this input, m_nGeq stays -1 and the destructor leaves
    // the GEQ mode alone.
    if (CMusic_InData* pIn = m_pData->GetMusicInput(s.nInput)) {
      m_nGeq = pIn->GetGeqMode();
      pIn->SetGeqMode(s.bGeq ? 1 : 0);
    }
    // The dialog is built before the state is set, so RefreshPage redraws it with the variant's
    // state.
    RefreshPage();
  }
  ~InputPageShot() override {
    // The GEQ mode is put back on the shot's own input, because CurrentInput() still returns it;
    // this line must therefore run before SelectInput(m_nInput) below.
    if (CMusic_InData* pIn = m_pData->GetMusicInput(m_view.CurrentInput()); pIn && m_nGeq >= 0)
      pIn->SetGeqMode(m_nGeq);
    g_nDeviceVariant = m_nVariant;
    m_view.SelectInput(m_nInput);
    g_DevSys.pc_source_set[0] = m_bySource;
    g_DevSys.system_data[DeviceSystemBlock::kSourceSwitched] = m_byFlag;
  }

 private:
  CKTV_Data* m_pData;
  lumora::ViewState& m_view;
  int m_nVariant, m_nInput;
  std::uint8_t m_bySource, m_byFlag;
  // -1 marks that no GEQ mode was saved.
  int m_nGeq = -1;
};

// The lambda captures s by value, so each registered maker builds from its own copy of the state.
void AddPage(ShotRegistry& registry, const QString& strName, InputShotState s) {
  registry.Add(strName, [=](ShotContext& ctx) -> std::unique_ptr<QWidget> {
    return std::make_unique<InputPageShot>(ctx, s);
  });
}

}  // namespace

void RegisterInputPageWindows(ShotRegistry& registry) {
  // Each name is paired with its state; for example, "input-page-geq" uses variant 0, input 5 and
  // GEQ on, with the flag clear.
  AddPage(registry, QStringLiteral("input-page-aux-2-2-2"), {0, 3, false, false});
  AddPage(registry, QStringLiteral("input-page-aux-4-2"), {1, 4, false, false});
  AddPage(registry, QStringLiteral("input-page-aux-6"), {2, 3, false, false});
  AddPage(registry, QStringLiteral("input-page-geq"), {0, 5, true, false});
  AddPage(registry, QStringLiteral("input-page-hi-level"), {0, 1, false, false});
  AddPage(registry, QStringLiteral("input-page-system-flag"), {0, 3, false, true});
  AddPage(registry, QStringLiteral("input-page-off"), {0, 6, false, false});
}

}  // namespace lumora::shots
