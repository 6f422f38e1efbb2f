// The output page for each of the eight outputs, and in the 10-band and locked layouts, on the
// view's parameter set.
#include <QWidget>
#include <functional>

#include "link/SystemItems.h"
#include "model/DeviceImage.h"
#include "model/Globals.h"
#include "model/KTVData.h"
#include "model/OutData.h"
#include "panels/output/OutputDlg.h"
#include "tools/shots/ShotRegistry.h"
#include "view/LumoraView.h"

namespace lumora::shots {
namespace {

// The view's host, less the posted messages: a data notice of a loaded preset would open a
// message box that nobody answers while the screenshots are taken.
class QuietHost : public PageHost {
 public:
  explicit QuietHost(PageHost& host) : m_host(host) {}
  void ClearOutputLinks() override { m_host.ClearOutputLinks(); }
  bool LoadOutputMapFile() override { return m_host.LoadOutputMapFile(); }
  bool SaveOutputMapFile() override { return m_host.SaveOutputMapFile(); }
  bool ApplyLinkPairs(int nDirection) override { return m_host.ApplyLinkPairs(nDirection); }
  void SaveLineSetting() override { m_host.SaveLineSetting(); }
  void PostViewMessage(unsigned, std::uintptr_t, std::intptr_t) override {}
  void PostSourceChanged(int, int, const void*) override {}

 private:
  PageHost& m_host;
};

// The page with the program-wide state of its variant, given back when the shot is done, so
// the windows rendered after it see the state they were made in.
class OutputPageShot : public COutputDlg {
 public:
  // A variant's state: set on the parameter set, and the function that gives it back.
  using Variant = std::function<std::function<void()>(CKTV_Data&)>;

  OutputPageShot(ShotContext& ctx, int nOutput, bool bTenBand, bool bLocked,
                 const Variant& variant = {})
      : COutputDlg(QuietServices(ctx)),
        m_nOutput(View().CurrentOutput()),
        m_byTenBand(g_DevSys.system_data[lumora::link::kEqModeByte]),
        m_bLocked(g_bDataLocked) {
    View().SelectOutput(nOutput);
    g_DevSys.system_data[lumora::link::kEqModeByte] = bTenBand ? 1 : 0;
    g_bDataLocked = bLocked;
    if (variant) m_restore = variant(ctx.pView->Services().data);
    SelectOutputChannel();
    SetEncryptedView(bLocked);
  }
  ~OutputPageShot() override {
    if (m_restore) m_restore();
    View().SelectOutput(m_nOutput);
    g_DevSys.system_data[lumora::link::kEqModeByte] = m_byTenBand;
    g_bDataLocked = m_bLocked;
  }

 private:
  int m_nOutput;
  std::uint8_t m_byTenBand;
  bool m_bLocked;
  std::function<void()> m_restore;
};

void AddPage(ShotRegistry& registry, const QString& strName, int nOutput, bool bTenBand,
             bool bLocked, const OutputPageShot::Variant& variant = {}) {
  registry.Add(strName, [=](ShotContext& ctx) -> std::unique_ptr<QWidget> {
    return std::make_unique<OutputPageShot>(ctx, nOutput, bTenBand, bLocked, variant);
  });
}

// Output 1 in the graphic-EQ layout, its high-pass at 100 Hz (the faders below it grey).
std::function<void()> GraphicEq(CKTV_Data& data) {
  CKTV_OutData& out = *data.GetOutput(0);
  const int nHz = out.GetHighPass()->GetFreq();
  out.SetGeqMode(1);
  out.GetHighPass()->SetFreq(100, false);
  return [&out, nHz] {
    out.SetGeqMode(0);
    out.GetHighPass()->SetFreq(nHz, false);
  };
}

// Output 1 with both crossovers OFF, a low shelf on band 1 and an inverted phase.
std::function<void()> CrossoversOff(CKTV_Data& data) {
  CKTV_OutData& out = *data.GetOutput(0);
  out.SetHighPassOff(1);
  out.SetLowPassOff(1);
  out.GetBand(0)->SetEqType(1);
  out.SetPolarity(1);
  return [&out] {
    out.SetHighPassOff(0);
    out.SetLowPassOff(0);
    out.GetBand(0)->SetEqType(0);
    out.SetPolarity(0);
  };
}

}  // namespace

PageServices QuietServices(ShotContext& ctx) {
  static QuietHost host(ctx.pView->Services().host);
  PageServices s = ctx.pView->Services();
  return PageServices{s.data, s.senders, host, s.prompts, s.events, s.view};
}

void RegisterOutputPageWindows(ShotRegistry& registry) {
  for (int n = 0; n < 8; ++n)
    AddPage(registry, QStringLiteral("output-page-%1").arg(n + 1), n, false, false);
  AddPage(registry, QStringLiteral("output-page-1-ten-band"), 0, true, false);
  AddPage(registry, QStringLiteral("output-page-1-locked"), 0, false, true);
  AddPage(registry, QStringLiteral("output-page-8-locked"), 7, false, true);
  AddPage(registry, QStringLiteral("output-page-1-geq"), 0, false, false, GraphicEq);
  AddPage(registry, QStringLiteral("output-page-1-ten-band-geq"), 0, true, false, GraphicEq);
  AddPage(registry, QStringLiteral("output-page-1-crossovers-off"), 0, false, false, CrossoversOff);
}

}  // namespace lumora::shots
