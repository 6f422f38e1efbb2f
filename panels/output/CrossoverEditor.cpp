/*
 * Keeps the high-pass and low-pass crossover controls of the output page in step with the current
 * output's filters. The constructor packs each side's lists, frequency edit, spin, OFF frequency
 * and graph band into a Side. Both sides' signals run through shared OnType, OnSlope and OnFreq,
 * which write through the page's group edits, then redraw that band and clear the band-label
 * highlight. OnGraphCrossover works the other way: after a handle drag on the graph, it copies the
 * filter to the link group and refreshes the spin only when the dragged output is the shown one.
 */
#include "panels/output/CrossoverEditor.h"

#include "controls/ComBoxBtn.h"
#include "controls/NumEdit.h"
#include "controls/NumSpin.h"
#include "model/Filter.h"
#include "model/Globals.h"
#include "model/KTVData.h"
#include "model/OutData.h"
#include "model/OutputGroupEdits.h"
#include "panels/output/PageControls.h"

using lumora::panels::PageControl;

namespace {
// The slope lists' last entry: the output's OFF flag, not a slope.
constexpr int kOffItem = lumora::model::kCrossoverOff;
// Graph band numbers of the two crossover handles. OnGraphCrossover ignores every other band, so
// these must match the numbers the EQ editor forwards.
constexpr int kHighPassBand = 31, kLowPassBand = 32;

// May return null, and every caller tests the result before use.
CFilter* FilterOf(CKTV_OutData& out, bool bHigh) {
  return bHigh ? out.GetHighPass() : out.GetLowPass();
}
}  // namespace

CCrossoverEditor::CCrossoverEditor(COutputDlg& page, const lumora::PageServices& services)
    : QObject(&page), m_page(page), m_services(services) {
  // Fields follow Side's declaration order: side flag, characteristic list, slope list, frequency
  // edit, spin, frequency shown while OFF, graph band.
  m_high = {true,
            PageControl<CComBoxBtn>(page, 1010),
            PageControl<CComBoxBtn>(page, 1012),
            PageControl<CNumEdit>(page, 1004),
            PageControl<CNumSpin>(page, 1351),
            lumora::model::kHighPassOffHz,
            kHighPassBand};
  m_low = {false,
           PageControl<CComBoxBtn>(page, 1011),
           PageControl<CComBoxBtn>(page, 1013),
           PageControl<CNumEdit>(page, 1005),
           PageControl<CNumSpin>(page, 1352),
           lumora::model::kLowPassOffHz,
           kLowPassBand};
  // bHigh is captured by value, so each lambda reaches its own side's public handler, which can
  // also be called directly.
  for (const Side* s : {&m_high, &m_low}) {
    const bool bHigh = s->bHigh;
    connect(s->type, &CComBoxBtn::dropListSelect, this, [this, bHigh](unsigned, int nIndex) {
      bHigh ? OnHighPassType(nIndex) : OnLowPassType(nIndex);
    });
    connect(s->slope, &CComBoxBtn::dropListSelect, this, [this, bHigh](unsigned, int nIndex) {
      bHigh ? OnHighPassSlope(nIndex) : OnLowPassSlope(nIndex);
    });
    // The edit and the spin share one handler, because OnFreq always reads the requested frequency
    // back from the spin.
    auto freq = [this, bHigh](int) { bHigh ? OnHighPassFreq() : OnLowPassFreq(); };
    connect(s->edit, &CNumEdit::command, this, freq);
    connect(s->spin, &CNumSpin::command, this, freq);
  }
}

// Dereferenced without a test, so the view's current output must always name an existing output.
CKTV_OutData& CCrossoverEditor::Current() const {
  return *m_services.data.GetOutput(m_services.view.CurrentOutput());
}
const CCrossoverEditor::Side& CCrossoverEditor::High() const { return m_high; }
const CCrossoverEditor::Side& CCrossoverEditor::Low() const { return m_low; }

void CCrossoverEditor::OnHighPassType(int nSel) { OnType(High(), nSel); }
void CCrossoverEditor::OnLowPassType(int nSel) { OnType(Low(), nSel); }
void CCrossoverEditor::OnHighPassSlope(int nSel) { OnSlope(High(), nSel); }
void CCrossoverEditor::OnLowPassSlope(int nSel) { OnSlope(Low(), nSel); }
void CCrossoverEditor::OnHighPassFreq() { OnFreq(High()); }
void CCrossoverEditor::OnLowPassFreq() { OnFreq(Low()); }

void CCrossoverEditor::OnType(const Side& s, int nSel) {
  // The selection goes to the group edits unchecked, unlike the slope, which is range-tested
  // first.
  m_page.GroupEdits().SetCrossoverType(m_services.view.CurrentOutput(), s.bHigh, nSel);
  m_page.RedrawGraph(s.nBand);
  m_page.HighlightBandLabel(-1, false);
}

void CCrossoverEditor::OnSlope(const Side& s, int nSel) {
  const CFilter* f = FilterOf(Current(), s.bHigh);
  // Accepts 0 through kOffItem inclusive; anything else, or a missing filter, changes nothing. The
  // old slope is read before the edit because the edit changes the filter.
  if (!f || nSel < 0 || nSel > kOffItem) return;
  const int nOldSlope = f->GetSlope();
  // OFF goes to the whole link group, with the filter at the end of its range (the model's).
  m_page.GroupEdits().SetCrossoverSlope(m_services.view.CurrentOutput(), s.bHigh, nSel);
  // The characteristic list is re-enabled only when the old slope was 0, since that is the one
  // slope at which the branch below disables it.
  if (nSel == kOffItem) {
    if (nOldSlope == 0) s.type->EnableWindow(true);
    s.edit->SetValue(s.nOffHz);
    s.edit->setEnabled(false);
  } else {
    // Slope 0 disables the characteristic list. For example, going from 0 to 2 enables it again,
    // and because 2 differs from 0, the list is set to the characteristic the model now holds.
    s.type->EnableWindow(nSel != 0);
    s.edit->setEnabled(true);
    // A 6 dB/Oct filter went back to the first characteristic.
    if (nSel != nOldSlope) s.type->SetCurSel(f->GetCharacteristic());
  }
  m_page.RedrawGraph(s.nBand);
  m_page.HighlightBandLabel(-1, false);
}

void CCrossoverEditor::OnFreq(const Side& s) {
  CKTV_OutData& out = Current();
  CFilter* f = FilterOf(out, s.bHigh);
  CFilter* partner = FilterOf(out, !s.bHigh);
  if (!f || !partner) return;
  // If the spin already shows the filter's frequency, nothing is sent, but the graph is still
  // redrawn.
  const int nHz = s.spin->GetPos();
  if (nHz != f->GetFreq()) {
    // The high-pass never passes the low-pass, nor the low-pass the high-pass.
    const int nHeld =
        m_page.GroupEdits().SetCrossoverFrequency(m_services.view.CurrentOutput(), s.bHigh, nHz);
    // SetCrossoverFrequency returns the frequency it kept. When that differs from the request, for
    // example a high-pass asked above the low-pass, the spin is moved back to the kept value.
    if (nHeld != nHz) s.spin->SetPos(nHeld);
    if (m_passBandChanged) m_passBandChanged();
  }
  m_page.RedrawGraph(s.nBand);
  m_page.HighlightBandLabel(-1, false);
}

void CCrossoverEditor::OnGraphCrossover(int nBand, int nOutput, bool bReleased) {
  CKTV_OutData* out = m_services.data.GetOutput(nOutput);
  // A missing output or a non-crossover band is dropped.
  if (!out || (nBand != kHighPassBand && nBand != kLowPassBand)) return;
  const Side& s = nBand == kHighPassBand ? High() : Low();
  CFilter* f = FilterOf(*out, s.bHigh);
  if (!f) return;
  // The group copy happens even for an output that is not shown, so a drag still reaches its link
  // group after a quick switch of outputs.
  m_page.GroupEdits().CopyCrossoverToGroup(nOutput, s.bHigh);
  if (nOutput != m_services.view.CurrentOutput()) return;
  s.spin->SetPos(f->GetFreq());
  if (m_passBandChanged) m_passBandChanged();
  m_page.RedrawGraph(s.nBand);
  m_page.HighlightBandLabel(-1, false);
  s.edit->SetHighlight(true);
  // Each step highlights the edit, but focus moves there only on the release step.
  if (bReleased) s.edit->setFocus();
}
