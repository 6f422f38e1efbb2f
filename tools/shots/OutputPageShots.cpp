// The output page for each of the eight outputs, and in the 10-band and locked layouts, on the
// view's parameter set.
#include <QWidget>

#include "link/SystemItems.h"
#include "model/DeviceImage.h"
#include "model/Globals.h"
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

 private:
  PageHost& m_host;
};

// The page with the program-wide state of its variant, given back when the shot is done, so
// the windows rendered after it see the state they were made in.
class OutputPageShot : public COutputDlg {
 public:
  OutputPageShot(ShotContext& ctx, int nOutput, bool bTenBand, bool bLocked)
      : COutputDlg(QuietServices(ctx)),
        m_nOutput(g_nCurOut),
        m_byTenBand(g_DevSys.system_data[lumora::link::kEqModeByte]),
        m_bLocked(g_bDataLocked) {
    g_nCurOut = nOutput;
    g_DevSys.system_data[lumora::link::kEqModeByte] = bTenBand ? 1 : 0;
    g_bDataLocked = bLocked;
    SelectOutputChannel();
    SetEncryptedView(bLocked);
  }
  ~OutputPageShot() override {
    g_nCurOut = m_nOutput;
    g_DevSys.system_data[lumora::link::kEqModeByte] = m_byTenBand;
    g_bDataLocked = m_bLocked;
  }

 private:
  int m_nOutput;
  std::uint8_t m_byTenBand;
  bool m_bLocked;
};

void AddPage(ShotRegistry& registry, const QString& strName, int nOutput, bool bTenBand,
             bool bLocked) {
  registry.Add(strName, [=](ShotContext& ctx) -> std::unique_ptr<QWidget> {
    return std::make_unique<OutputPageShot>(ctx, nOutput, bTenBand, bLocked);
  });
}

}  // namespace

PageServices QuietServices(ShotContext& ctx) {
  static QuietHost host(ctx.pView->Services().host);
  PageServices s = ctx.pView->Services();
  return PageServices{s.data, s.senders, host, s.prompts, s.events};
}

void RegisterOutputPageWindows(ShotRegistry& registry) {
  for (int n = 0; n < 8; ++n)
    AddPage(registry, QStringLiteral("output-page-%1").arg(n + 1), n, false, false);
  AddPage(registry, QStringLiteral("output-page-1-ten-band"), 0, true, false);
  AddPage(registry, QStringLiteral("output-page-1-locked"), 0, false, true);
  AddPage(registry, QStringLiteral("output-page-8-locked"), 7, false, true);
}

}  // namespace lumora::shots
