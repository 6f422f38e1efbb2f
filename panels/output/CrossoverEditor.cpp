#include "panels/output/CrossoverEditor.h"

#include <algorithm>

#include "controls/ComBoxBtn.h"
#include "controls/NumEdit.h"
#include "controls/NumSpin.h"
#include "model/Filter.h"
#include "model/Globals.h"
#include "model/KTVData.h"
#include "model/OutData.h"
#include "model/OutputLinks.h"
#include "panels/output/LinkGroupEdits.h"
#include "panels/output/PageControls.h"

using lumora::panels::ForEachLinkedOutput;
using lumora::panels::PageControl;

namespace {
// The slope lists' last entry: the output's OFF flag, not a slope.
constexpr int kOffItem = 4;
constexpr int kHighPassBand = 31, kLowPassBand = 32;

CFilter* FilterOf(CKTV_OutData& out, bool bHigh) {
  return bHigh ? out.GetHighPass() : out.GetLowPass();
}
}  // namespace

CCrossoverEditor::CCrossoverEditor(COutputDlg& page, const lumora::PageServices& services)
    : QObject(&page), m_page(page), m_services(services) {
  m_high = {true,
            PageControl<CComBoxBtn>(page, 1010),
            PageControl<CComBoxBtn>(page, 1012),
            PageControl<CNumEdit>(page, 1004),
            PageControl<CNumSpin>(page, 1351),
            20,
            kHighPassBand};
  m_low = {false,
           PageControl<CComBoxBtn>(page, 1011),
           PageControl<CComBoxBtn>(page, 1013),
           PageControl<CNumEdit>(page, 1005),
           PageControl<CNumSpin>(page, 1352),
           20000,
           kLowPassBand};
  for (const Side* s : {&m_high, &m_low}) {
    const bool bHigh = s->bHigh;
    connect(s->type, &CComBoxBtn::dropListSelect, this, [this, bHigh](unsigned, int nIndex) {
      bHigh ? OnHighPassType(nIndex) : OnLowPassType(nIndex);
    });
    connect(s->slope, &CComBoxBtn::dropListSelect, this, [this, bHigh](unsigned, int nIndex) {
      bHigh ? OnHighPassSlope(nIndex) : OnLowPassSlope(nIndex);
    });
    auto freq = [this, bHigh](int) { bHigh ? OnHighPassFreq() : OnLowPassFreq(); };
    connect(s->edit, &CNumEdit::command, this, freq);
    connect(s->spin, &CNumSpin::command, this, freq);
  }
}

CKTV_OutData& CCrossoverEditor::Current() const { return *m_services.data.GetOutput(g_nCurOut); }
const CCrossoverEditor::Side& CCrossoverEditor::High() const { return m_high; }
const CCrossoverEditor::Side& CCrossoverEditor::Low() const { return m_low; }

void CCrossoverEditor::OnHighPassType(int nSel) { OnType(High(), nSel); }
void CCrossoverEditor::OnLowPassType(int nSel) { OnType(Low(), nSel); }
void CCrossoverEditor::OnHighPassSlope(int nSel) { OnSlope(High(), nSel); }
void CCrossoverEditor::OnLowPassSlope(int nSel) { OnSlope(Low(), nSel); }
void CCrossoverEditor::OnHighPassFreq() { OnFreq(High()); }
void CCrossoverEditor::OnLowPassFreq() { OnFreq(Low()); }

void CCrossoverEditor::OnType(const Side& s, int nSel) {
  CFilter* f = FilterOf(Current(), s.bHigh);
  if (f && nSel >= 0 && nSel != f->GetCharacteristic()) {
    f->SetCharacteristic(nSel, true);
    ForEachLinkedOutput(m_services.data, g_nCurOut, [&](CKTV_OutData& o) {
      if (CFilter* p = FilterOf(o, s.bHigh)) p->SetCharacteristic(nSel, true);
    });
  }
  m_page.RedrawGraph(s.nBand);
  m_page.HighlightBandLabel(-1, false);
}

void CCrossoverEditor::OnSlope(const Side& s, int nSel) {
  CKTV_OutData& out = Current();
  CFilter* f = FilterOf(out, s.bHigh);
  if (!f || nSel < 0 || nSel > kOffItem) return;
  bool* pShown = s.bHigh ? g_bHpOffShown : g_bLpOffShown;
  const bool bOff = nSel == kOffItem;
  if (bOff) {
    // OFF keeps slope and characteristic and moves the filter to the end of its range.
    nSel = f->GetSlope();
    if (nSel == 0) s.type->EnableWindow(true);
    f->SetFreq(s.nOffHz, true);
    s.edit->SetValue(s.nOffHz);
    s.edit->setEnabled(false);
  } else {
    s.type->EnableWindow(nSel != 0);
    s.edit->setEnabled(true);
  }
  pShown[g_nCurOut] = bOff;
  // The model hands the OFF flag to the whole link group (it travels with the limiter values);
  // the group's filters go to the same end, so a partner shows what its processor does.
  s.bHigh ? out.SetHighPassOff(bOff ? 1 : 0) : out.SetLowPassOff(bOff ? 1 : 0);
  ForEachLinkedOutput(m_services.data, g_nCurOut, [&](CKTV_OutData& o) {
    pShown[o.GetIndex()] = bOff;
    if (CFilter* p = FilterOf(o, s.bHigh); p && bOff) p->SetFreq(s.nOffHz, true);
  });
  if (nSel != f->GetSlope()) {
    // A 6 dB/Oct filter has no characteristic: it goes back to the first.
    f->SetSlope(nSel, true);
    if (nSel == 0) f->SetCharacteristic(0, true);
    s.type->EnableWindow(nSel != 0);
    s.type->SetCurSel(f->GetCharacteristic());
    ForEachLinkedOutput(m_services.data, g_nCurOut, [&](CKTV_OutData& o) {
      CFilter* p = FilterOf(o, s.bHigh);
      if (!p) return;
      p->SetSlope(nSel, true);
      if (nSel == 0) p->SetCharacteristic(0, true);
    });
  }
  m_page.RedrawGraph(s.nBand);
  m_page.HighlightBandLabel(-1, false);
}

void CCrossoverEditor::OnFreq(const Side& s) {
  CKTV_OutData& out = Current();
  CFilter* f = FilterOf(out, s.bHigh);
  CFilter* partner = FilterOf(out, !s.bHigh);
  if (!f || !partner) return;
  int nHz = s.spin->GetPos();
  if (nHz != f->GetFreq()) {
    // The high-pass never passes the low-pass, nor the low-pass the high-pass.
    const int nLimit = partner->GetFreq();
    if (s.bHigh ? nHz > nLimit : nHz < nLimit) {
      nHz = nLimit;
      s.spin->SetPos(nHz);
    }
    f->SetFreq(nHz, true);
    if (m_passBandChanged) m_passBandChanged();
    ForEachLinkedOutput(m_services.data, g_nCurOut, [&](CKTV_OutData& o) {
      CFilter* p = FilterOf(o, s.bHigh);
      CFilter* q = FilterOf(o, !s.bHigh);
      if (!p || !q) return;
      // Each member keeps its own crossovers apart as well.
      p->SetFreq(s.bHigh ? std::min(nHz, q->GetFreq()) : std::max(nHz, q->GetFreq()), true);
    });
  }
  m_page.RedrawGraph(s.nBand);
  m_page.HighlightBandLabel(-1, false);
}

void CCrossoverEditor::OnGraphCrossover(int nBand, int nOutput, bool bReleased) {
  CKTV_OutData* out = m_services.data.GetOutput(nOutput);
  if (!out || (nBand != kHighPassBand && nBand != kLowPassBand)) return;
  const Side& s = nBand == kHighPassBand ? High() : Low();
  CFilter* f = FilterOf(*out, s.bHigh);
  if (!f) return;
  const int nHz = f->GetFreq();
  ForEachLinkedOutput(m_services.data, nOutput, [&](CKTV_OutData& o) {
    CFilter* p = FilterOf(o, s.bHigh);
    CFilter* q = FilterOf(o, !s.bHigh);
    if (p && q)
      p->SetFreq(s.bHigh ? std::min(nHz, q->GetFreq()) : std::max(nHz, q->GetFreq()), true);
  });
  if (nOutput != g_nCurOut) return;
  s.spin->SetPos(nHz);
  if (m_passBandChanged) m_passBandChanged();
  m_page.RedrawGraph(s.nBand);
  m_page.HighlightBandLabel(-1, false);
  s.edit->SetHighlight(true);
  if (bReleased) s.edit->setFocus();
}
