/*
 * Drives the EQ band columns of the output page: each band's frequency, Q, gain, fader and bypass,
 * plus the first and last band shape buttons, the shelf slope lists, all-bypass, the PEQ/GEQ mode
 * switch and reset. Control edits go through the page's group edits for the current output; the
 * editor then redraws that band on the graph and highlights it. Graph drags come back as posted
 * messages through event. Those copy the band to the dragged output's link group and refresh the
 * controls only when the shown output shares that group, while crossover handles are passed to the
 * CCrossoverEditor. AfterReload must follow an output or mode change to lay out the columns and
 * set the fader thumbs by the pass band.
 */
#include "panels/output/EqEditor.h"

#include <QPaintEvent>
#include <QPainter>

#include "controls/BitButton.h"
#include "controls/BitmapSlider.h"
#include "controls/ComBoxBtn.h"
#include "controls/ControlIds.h"
#include "controls/NumEdit.h"
#include "controls/NumSpin.h"
#include "controls/SharedResources.h"
#include "controls/XPButton.h"
#include "controls/dialogs/MessageBox.h"
#include "link/SystemItems.h"
#include "model/BypassAll.h"
#include "model/DeviceImage.h"
#include "model/Filter.h"
#include "model/Globals.h"
#include "model/KTVData.h"
#include "model/OutData.h"
#include "model/OutputGroupEdits.h"
#include "model/OutputLinks.h"
#include "model/SystemValues.h"
#include "panels/output/CFStatic.h"
#include "panels/output/CrossoverEditor.h"
#include "panels/output/OutputLayout.h"
#include "panels/output/PageControls.h"
#include "platform/qt/PostedMessage.h"

using lumora::panels::BandRect;
using lumora::panels::BandRow;
using lumora::panels::BandSpinRect;
using lumora::panels::PageControl;

namespace {

constexpr int kBands = lumora::panels::kOutputBands;
// Gain code that the spin and fader show while a band is bypassed; the model's own gain code is
// left alone.
constexpr int kZeroGain = 200;
// Same band numbers as the crossover editor uses, because graph notices for these bands are
// forwarded to it.
constexpr int kHighPassBand = 31, kLowPassBand = 32;
// Graph to page, posted, with no sender in the program: focus a band.
constexpr unsigned WM_GRAPH_SELECT_BAND = 0x0400 + 102;
// Fader tracks and thumbs of the two layouts.
constexpr unsigned kTrackPeq = 610, kTrackGeq = 614, kTrackGeqFirst = 616;
// Thumb bitmaps: kThumbOutside marks GEQ faders whose band lies outside the crossover pass band.
constexpr unsigned kThumb = 611, kThumbActive = 613, kThumbOutside = 612;
// Compared against CFilter::GetType in OnBandShape.
enum Shape { kPeak = 0, kLowShelf = 1, kHighShelf = 2 };

// A drag notices the band many times a second: controls that already show the value are left
// alone, as each change repaints at once.
void ShowPos(CNumSpin* spin, int nValue) {
  // Only a changed value is written, so repeated notices during a drag cause no extra repaint.
  if (spin->GetPos() != nValue) spin->SetPos(nValue);
}
void ShowFader(CBitmapSlider* fader, int nValue) {
  if (fader->GetValue() != nValue) fader->SetValue(nValue);
}
void ShowChecked(CXPButton* button, bool bOn) {
  if (button->IsChecked() != bOn) button->SetChecked(bOn);
}

// The band count depends on the output and on the system's band-mode flag, which is read fresh on
// each call.
int ShownBands(int nOutput) {
  // The worker writes the system data when the device reports it: read under the send lock.
  return lumora::panels::BandCount(
      nOutput, lumora::model::ReadSystemValue(lumora::model::SystemValue::kEqBandMode) != 0);
}

// The graphic-EQ picture: each shown band's frequency under its fader, which in this layout
// stands where the frequency edits were.
class CGeqScale : public QWidget {
 public:
  // Transparent to the mouse, so clicks pass through to the faders that lie under the scale.
  CGeqScale(QWidget* parent, const CKTV_Data& data, const lumora::ViewState& view)
      : QWidget(parent), m_data(data), m_view(view) {
    lumora::controls::SetControlId(*this, 5311);
    setAttribute(Qt::WA_TransparentForMouseEvents);
  }

 protected:
  // Reads the current output on every paint, so a plain update() is enough after the model
  // changes.
  void paintEvent(QPaintEvent*) override {
    const CKTV_OutData* out = m_data.GetOutput(m_view.CurrentOutput());
    if (!out) return;
    QPainter p(this);
    p.setPen(QColor(200, 200, 206));
    p.setFont(g_fontArial12);
    const int nShown = ShownBands(m_view.CurrentOutput());
    for (int i = 0; i < nShown; ++i) {
      const CFilter* f = out->GetBand(i);
      if (!f) continue;
      const int nHz = f->GetFreq();
      // Uses 'g' with 3 significant digits. For example, 800 Hz draws "800", 1250 Hz draws "1.25k"
      // and 10000 Hz draws "10k".
      const QString s = nHz < 1000 ? QString::number(nHz)
                                   : QString::number(nHz / 1000.0, 'g', 3) + QLatin1Char('k');
      // BandRect is in page coordinates. It is shifted by the band offset for the shown count,
      // then moved into this widget's own coordinates with -pos(). The text box is 4 px wider on
      // each side and spans the widget's full height.
      const QRect rc = BandRect(BandRow::kFader, i)
                           .translated(lumora::panels::BandOffset(i, nShown), 0)
                           .translated(-pos());
      p.drawText(QRect(rc.left() - 4, 0, rc.width() + 8, height()), Qt::AlignCenter, s);
    }
  }

 private:
  const CKTV_Data& m_data;
  const lumora::ViewState& m_view;
};

}  // namespace

CEqEditor::CEqEditor(COutputDlg& page, const lumora::PageServices& services,
                     CCrossoverEditor& crossover)
    : QObject(&page), m_page(page), m_services(services), m_crossover(crossover) {
  const lumora::panels::BandColumnHandlers on{
      [this](int i) { OnBandFrequency(i); },
      [this](int i) { OnBandBandwidth(i); },
      [this](int i) { OnBandGain(i); },
      [this](int i, bool bMoved) { OnBandGainSlider(i, bMoved); },
      [this](int i) { OnBandBypass(i); },
  };
  // m_bands caches each column's controls by band index, so the handlers can reach them without
  // looking them up again.
  for (int i = 0; i < kBands; ++i) {
    const lumora::panels::BandColumn& c = page.BandColumnOf(i);
    m_bands[static_cast<std::size_t>(i)] = {c.freq.edit, c.freq.spin, c.q.edit, c.q.spin,
                                            c.gain.edit, c.gain.spin, c.fader,  c.bypass};
    lumora::panels::ConnectBandColumn(c, i, this, on);
  }
  m_pAllBypass = PageControl<CXPButton>(page, 1976);
  m_pGeq = PageControl<CXPButton>(page, 5686);
  m_pReset = PageControl<CXPButton>(page, 5687);
  connect(m_pAllBypass, &CXPButton::command, this, [this](int) { OnAllBypass(); });
  connect(m_pGeq, &CXPButton::command, this, [this](int) { OnEqModeSwitch(); });
  connect(m_pReset, &CXPButton::command, this, [this](int) { OnEqReset(); });

  m_pFirstShelf = PageControl<CBitButton>(page, 2818);
  m_pFirstPeak = PageControl<CBitButton>(page, 2820);
  m_pLastPeak = PageControl<CBitButton>(page, 2821);
  m_pLastShelf = PageControl<CBitButton>(page, 2822);
  connect(m_pFirstPeak, &CBitButton::command, this, [this](int) { OnBandShape(0, kPeak); });
  connect(m_pFirstShelf, &CBitButton::command, this, [this](int) { OnBandShape(0, kLowShelf); });
  // The last-band buttons look up LastShelfBand for the output that is current when clicked, not
  // the one current at construction.
  connect(m_pLastPeak, &CBitButton::command, this, [this](int) {
    OnBandShape(lumora::panels::LastShelfBand(m_services.view.CurrentOutput()), kPeak);
  });
  connect(m_pLastShelf, &CBitButton::command, this, [this](int) {
    OnBandShape(lumora::panels::LastShelfBand(m_services.view.CurrentOutput()), kHighShelf);
  });
  // Three slope lists, for band 0, band index 7 and band index 9, matching the fixed bands in
  // OnFirstShelfSlope, OnBand8ShelfSlope and OnLastShelfSlope.
  m_pShelfFirst = PageControl<CComBoxBtn>(page, 2823);
  m_pShelfBand8 = PageControl<CComBoxBtn>(page, 9578);
  m_pShelfBand10 = PageControl<CComBoxBtn>(page, 2824);
  connect(m_pShelfFirst, &CComBoxBtn::dropListSelect, this,
          [this](unsigned, int n) { OnFirstShelfSlope(n); });
  connect(m_pShelfBand8, &CComBoxBtn::dropListSelect, this,
          [this](unsigned, int n) { OnBand8ShelfSlope(n); });
  connect(m_pShelfBand10, &CComBoxBtn::dropListSelect, this,
          [this](unsigned, int n) { OnLastShelfSlope(n); });

  // The scale spans from the first fader's left edge to the last fader's right edge. Vertically it
  // runs from one fader-cell height below the Q row's top down to the bypass row. It stays hidden
  // until the GEQ layout shows it.
  auto* scale = new CGeqScale(&page, services.data, services.view);
  const QRect first = BandRect(BandRow::kFader, 0);
  const QRect last = BandRect(BandRow::kFader, kBands - 1);
  const int nTop = BandRect(BandRow::kQ, 0).top() + first.height();
  scale->setGeometry(first.left(), nTop, last.right() - first.left() + 1,
                     BandRect(BandRow::kBypass, 0).top() - nTop);
  scale->hide();
  m_pGeqPicture = scale;

  m_pGraph = PageControl<CCFStatic>(page, 4000);
  // The graph posts its band notices to this object; event receives them.
  m_pGraph->SetNotifyWnd(this);
  // Running AfterReload here makes the first layout and thumbs match the current output's mode.
  AfterReload();
}

lumora::model::OutputGroupEdits& CEqEditor::Edits() const { return m_page.GroupEdits(); }

CKTV_OutData& CEqEditor::Current() const {
  return *m_services.data.GetOutput(m_services.view.CurrentOutput());
}

// Returns null for an index outside 0..kBands-1 or for a band the output lacks. Each band handler
// returns early on null.
CFilter* CEqEditor::BandOf(int i) const {
  return i >= 0 && i < kBands ? Current().GetBand(i) : nullptr;
}

bool CEqEditor::event(QEvent* e) {
  // Every posted message is consumed, even one this editor does not handle; all other events go to
  // QObject.
  if (!lumora::platform::PostedMessage::IsPostedMessage(e)) return QObject::event(e);
  const auto* m = static_cast<const lumora::platform::PostedMessage*>(e);
  if (m->Message() == WM_GRAPH_BAND_CHANGED)
    OnGraphBandChanged(static_cast<int>(m->WParam()), static_cast<int>(m->LParam()));
  else if (m->Message() == WM_GRAPH_SELECT_BAND)
    OnGraphSelectBand(static_cast<int>(m->WParam()));
  return true;
}

void CEqEditor::UpdateAllBypassButton() {
  // The all-bypass button takes whatever UpdateAllBypassed returns for the current output.
  ShowChecked(m_pAllBypass, Current().UpdateAllBypassed());
}

void CEqEditor::OnBandFrequency(int i) {
  if (!BandOf(i)) return;
  // The frequency is read from the spin, not the edit. HighlightBandEdit's middle argument picks
  // the row: 0 here, 1 for Q, 2 for gain.
  Edits().SetBandFrequency(m_services.view.CurrentOutput(), i,
                           m_bands[static_cast<std::size_t>(i)].freqSpin->GetPos());
  m_page.RedrawGraph(i);
  m_page.HighlightBandLabel(i, true);
  m_page.HighlightBandEdit(i, 0, true);
}

void CEqEditor::OnBandBandwidth(int i) {
  if (!BandOf(i)) return;
  Edits().SetBandBandwidth(m_services.view.CurrentOutput(), i,
                           m_bands[static_cast<std::size_t>(i)].qSpin->GetPos());
  m_page.RedrawGraph(i);
  m_page.HighlightBandLabel(i, true);
  m_page.HighlightBandEdit(i, 1, true);
}

void CEqEditor::ApplyGain(int i, int g) {
  CFilter* f = BandOf(i);
  if (!f) return;
  // The bypass look and the all-bypass button are refreshed only when SetBandGain returns true;
  // the redraw and highlight happen either way.
  if (Edits().SetBandGain(m_services.view.CurrentOutput(), i, g)) {
    UpdateBandBypassLook(f->IsBypassed(), i);
    UpdateAllBypassButton();
  }
  m_page.RedrawGraph(i);
  m_page.HighlightBandLabel(i, true);
  m_page.HighlightBandEdit(i, 2, true);
}

void CEqEditor::OnBandGain(int i) {
  if (!BandOf(i)) return;
  Band& b = m_bands[static_cast<std::size_t>(i)];
  const int g = b.gainSpin->GetPos();
  // The spin and the fader mirror each other: whichever one moved writes its value into the other
  // before ApplyGain.
  b.fader->SetValue(g);
  ApplyGain(i, g);
}

void CEqEditor::OnBandGainSlider(int i, bool bMoved) {
  if (!BandOf(i)) return;
  Band& b = m_bands[static_cast<std::size_t>(i)];
  const int g = b.fader->GetValue();
  b.gainSpin->SetPos(g);
  ApplyGain(i, g);
  // bMoved moves focus to the gain edit after a fader move.
  if (bMoved) b.gainEdit->setFocus();
}

void CEqEditor::UpdateBandBypassLook(bool bBypassed, int i) {
  Band& b = m_bands[static_cast<std::size_t>(i)];
  ShowChecked(b.bypass, bBypassed);
  // An un-bypassed band's gain is restored by the caller from the model, not here.
  if (!bBypassed) return;
  ShowPos(b.gainSpin, kZeroGain);
  ShowFader(b.fader, kZeroGain);
}

void CEqEditor::OnBandBypass(int i) {
  CFilter* f = BandOf(i);
  if (!f) return;
  Band& b = m_bands[static_cast<std::size_t>(i)];
  // The requested state is the opposite of the button's check. What follows reads IsBypassed
  // afterwards, so the look shows what the group edit actually kept.
  Edits().SetBandBypass(m_services.view.CurrentOutput(), i, !b.bypass->IsChecked());
  if (f->IsBypassed()) {
    UpdateBandBypassLook(true, i);
  } else {
    b.gainSpin->SetPos(f->GetGainCode());
    b.fader->SetValue(f->GetGainCode());
    b.bypass->SetChecked(false);
  }
  UpdateAllBypassButton();
  m_page.RedrawGraph(i);
  m_page.HighlightBandLabel(i, true);
  m_page.HighlightBandEdit(i, 2, true);
  b.gainEdit->setFocus();
}

bool CEqEditor::Ask(const char* pszEn, const char* pszCn) {
  // The UI language picks both the text and the caption; the result is true only for Yes.
  const QString text = QString::fromUtf8(g_bChineseUi ? pszCn : pszEn);
  const int nCaption = g_bChineseUi ? CMessageBox::kCaptionPromptCn : CMessageBox::kCaptionPromptEn;
  return m_services.prompts.MessageBox(text, CMessageBox::kYesNo, nCaption) == CMessageBox::kIdYes;
}

void CEqEditor::OnAllBypass() {
  CKTV_OutData& out = Current();
  // Asked before anything changes: a No leaves the model, the page and the graph as they were.
  const bool b = !m_pAllBypass->IsChecked();
  if (!b && lumora::model::AllBypassedOnRestore(out)) {
    // Every band is at 0.0 dB: there is nothing to restore.
    m_pAllBypass->SetChecked(true);
    return;
  }
  if (!(b ? Ask(g_strAskBypassEqEn, g_strAskBypassEqCn)
          : Ask(g_strAskRestoreEqEn, g_strAskRestoreEqCn))) {
    // On No, the button returns to the state it had when it was read.
    m_pAllBypass->SetChecked(!b);
    return;
  }
  // Band focus is cleared before the whole group's bands change.
  m_page.ClearBandFocus();
  Edits().SetGroupAllBypass(m_services.view.CurrentOutput(), b);
  for (int i = 0; i < kBands; ++i) {
    CFilter* f = out.GetBand(i);
    if (!f) continue;
    Band& band = m_bands[static_cast<std::size_t>(i)];
    // A restore shows the model's gain codes; on a bypass, UpdateBandBypassLook puts kZeroGain on
    // each bypassed band instead.
    if (!b) {
      band.gainSpin->SetPos(f->GetGainCode());
      band.fader->SetValue(f->GetGainCode());
    }
    UpdateBandBypassLook(f->IsBypassed(), i);
  }
  // Every band changed: the output and its group go out whole, in output order.
  for (int n : lumora::model::LinkGroupOf(m_services.view.CurrentOutput()))
    m_services.senders.SendOutputChannel(n);
  m_pAllBypass->SetChecked(b);
  // The whole graph is repainted rather than a single band, because every band changed.
  m_pGraph->update();
}

void CEqEditor::OnBandShape(int nBand, int nShape) {
  const int nLast = lumora::panels::LastShelfBand(m_services.view.CurrentOutput());
  CFilter* f = BandOf(nBand);
  // Only band 0 and the output's last shelf band take a shape, and choosing the shape already set
  // does nothing. The old frequency is kept so a moved frequency can be detected.
  if (!f || (nBand != 0 && nBand != nLast) || f->GetType() == nShape) return;
  const int nOldHz = f->GetFreq();
  Edits().SetBandShape(m_services.view.CurrentOutput(), nBand, nShape);
  Band& b = m_bands[static_cast<std::size_t>(nBand)];
  // Band 0 uses the first list and band 7 the band-8 list; any other last band uses the band-10
  // list.
  CComBoxBtn* list = nBand == 0 ? m_pShelfFirst : nBand == 7 ? m_pShelfBand8 : m_pShelfBand10;
  const bool bShelf = nShape != kPeak;
  (nBand == 0 ? m_pFirstShelf : m_pLastShelf)->SetToggled(bShelf);
  (nBand == 0 ? m_pFirstPeak : m_pLastPeak)->SetToggled(!bShelf);
  list->setVisible(bShelf);
  // The Q spin is never shown (the arrow keys step it): it would lie over the next band.
  b.qEdit->setVisible(!bShelf);
  b.qSpin->hide();
  if (bShelf) {
    list->SetCurSel(f->GetSlope());
    list->setFocus();
    // A low shelf stops at 2000 Hz, a high shelf starts there.
    if (nOldHz != f->GetFreq()) b.freqSpin->SetPos(f->GetFreq());
  } else {
    // Back to a peak, the Q spin takes the bandwidth index the model now holds.
    b.qSpin->SetPos(f->GetBandwidthIndex());
  }
  m_page.RedrawGraph(nBand);
  m_page.HighlightBandLabel(nBand, true);
  // -1 clears any band edit highlight, since no value row was edited.
  m_page.HighlightBandEdit(-1, 0, false);
}

void CEqEditor::ShelfSlope(int nBand, int nSel) {
  CFilter* f = BandOf(nBand);
  // Only slope indices 0 and 1 are accepted.
  if (!f || nSel < 0 || nSel > 1) return;
  Edits().SetShelfSlope(m_services.view.CurrentOutput(), nBand, nSel);
  m_page.RedrawGraph(nBand);
  m_page.HighlightBandLabel(nBand, true);
  m_page.HighlightBandEdit(-1, 0, false);
}

void CEqEditor::OnFirstShelfSlope(int nSel) { ShelfSlope(0, nSel); }
void CEqEditor::OnBand8ShelfSlope(int nSel) { ShelfSlope(7, nSel); }
void CEqEditor::OnLastShelfSlope(int nSel) { ShelfSlope(9, nSel); }

void CEqEditor::OnGraphBandChanged(int nBand, int nChannelCode) {
  // The notice names the output it was dragged on: after a quick switch of outputs that is no
  // longer the shown one, and its link group must still hear the end of the drag.
  const int nOutput = nChannelCode - CCFStatic::kOutputCode;
  // Only outputs 0 through 7 are handled; for example, kOutputCode+3 means output 3.
  if (nOutput < 0 || nOutput >= 8) return;
  OnGraphBandEdited(nBand, nOutput);
}

void CEqEditor::OnGraphBandEdited(int nBand, int nOutput) {
  CKTV_OutData* out = m_services.data.GetOutput(nOutput);
  if (!out) return;
  // m_bReleased is read once per notice and reset here after the release is handled, so later
  // steps are not taken for a release.
  const bool bReleased = m_pGraph->m_bReleased;
  if (nBand == kHighPassBand || nBand == kLowPassBand) {
    m_crossover.OnGraphCrossover(nBand, nOutput, bReleased);
    if (bReleased) m_pGraph->m_bReleased = false;
    return;
  }
  if (nBand < 0 || nBand >= kBands || !out->GetBand(nBand)) return;
  // The band is copied to nOutput's group whether or not that output is shown.
  Edits().CopyBandToGroup(nOutput, nBand);
  // The shown output is the dragged one, or a member of its group after a quick switch.
  if (g_nLinkGroup[m_services.view.CurrentOutput()] != g_nLinkGroup[nOutput] &&
      m_services.view.CurrentOutput() != nOutput)
    return;
  // Past the group test, BandOf reads the current output, which holds the values just copied to
  // its group.
  const CFilter* shown = BandOf(nBand);
  Band& b = m_bands[static_cast<std::size_t>(nBand)];
  ShowPos(b.freqSpin, shown->GetFreq());
  ShowPos(b.qSpin, shown->GetBandwidthIndex());
  ShowPos(b.gainSpin, shown->GetGainCode());
  ShowFader(b.fader, shown->GetGainCode());
  UpdateBandBypassLook(shown->IsBypassed(), nBand);
  m_pGraph->update();
  UpdateAllBypassButton();
  m_page.HighlightBandLabel(nBand, true);
  m_page.HighlightBandEdit(nBand, 2, true);
  // Focus goes to the gain edit only when the drag ends.
  if (bReleased) {
    m_pGraph->m_bReleased = false;
    b.gainEdit->setFocus();
  }
}

void CEqEditor::OnGraphSelectBand(int nBand) {
  if (nBand >= 0 && nBand < kBands) {
    m_page.HighlightBandLabel(nBand, true);
    m_page.HighlightBandEdit(nBand, 2, true);
    m_bands[static_cast<std::size_t>(nBand)].gainEdit->setFocus();
  } else if (nBand == kHighPassBand || nBand == kLowPassBand) {
    m_page.HighlightBandLabel(-1, false);
    // 1004 and 1005 are the crossover frequency edits the CCrossoverEditor binds.
    if (QWidget* w = m_page.Control(nBand == kHighPassBand ? 1004 : 1005)) w->setFocus();
  }
}

void CEqEditor::OnEqModeSwitch() {
  // The new mode is the opposite of the button's check; on No, neither the button nor the model
  // changes.
  const bool bGeq = !m_pGeq->IsChecked();
  if (!(bGeq ? Ask(g_strAskPeqToGeqEn, g_strAskPeqToGeqCn)
             : Ask(g_strAskGeqToPeqEn, g_strAskGeqToPeqCn)))
    return;
  m_pGeq->SetChecked(bGeq);
  // The mode is set on the current output only; ResetLinkedOutputEq then acts on the linked
  // outputs.
  Current().SetGeqMode(bGeq ? 1 : 0);
  // The page lays the bands out afresh for the mode (AfterReload applies the GEQ layout).
  m_page.SelectOutputChannel();
  m_services.senders.ResetLinkedOutputEq(m_services.view.CurrentOutput());
  m_pGraph->update();
}

void CEqEditor::OnEqReset() {
  if (!Ask(g_strAskResetEqEn, g_strAskResetEqCn)) return;
  // Only a Yes resets the linked outputs' EQ.
  m_services.senders.ResetLinkedOutputEq(m_services.view.CurrentOutput());
  m_pGraph->update();
}

// GEQ hides each band's frequency and Q controls and moves gain and fader to the GEQ columns; PEQ
// moves them back to their rows. Each band is shifted by BandOffset for the shown count.
void CEqEditor::ApplyEqModeLayout(bool bGeq) {
  const int nShown = ShownBands(m_services.view.CurrentOutput());
  for (int i = 0; i < kBands; ++i) {
    Band& b = m_bands[static_cast<std::size_t>(i)];
    const QPoint d(lumora::panels::BandOffset(i, nShown), 0);
    if (bGeq) {
      for (QWidget* w : {static_cast<QWidget*>(b.freqEdit), static_cast<QWidget*>(b.freqSpin),
                         static_cast<QWidget*>(b.qEdit), static_cast<QWidget*>(b.qSpin)})
        w->hide();
      const lumora::panels::BandColumns& cols = lumora::panels::OutputBandColumns();
      b.gainEdit->move(cols.GeqGainRect(i).translated(d).topLeft());
      b.gainSpin->move(cols.GeqGainSpinRect(i).translated(d).topLeft());
      b.fader->move(cols.GeqFaderRect(i).translated(d).topLeft());
      // The first band gets its own track bitmap in the GEQ layout.
      b.fader->LoadTrackBitmaps(i == 0 ? kTrackGeqFirst : kTrackGeq, 0);
    } else {
      b.gainEdit->move(BandRect(BandRow::kGain, i).translated(d).topLeft());
      b.gainSpin->move(BandSpinRect(BandRow::kGain, i).translated(d).topLeft());
      b.fader->move(BandRect(BandRow::kFader, i).translated(d).topLeft());
      b.fader->LoadTrackBitmaps(kTrackPeq, 0);
    }
  }
  if (bGeq) {
    for (QWidget* w : {static_cast<QWidget*>(m_pFirstShelf), static_cast<QWidget*>(m_pFirstPeak),
                       static_cast<QWidget*>(m_pLastPeak), static_cast<QWidget*>(m_pLastShelf),
                       static_cast<QWidget*>(m_pShelfFirst), static_cast<QWidget*>(m_pShelfBand8),
                       static_cast<QWidget*>(m_pShelfBand10)})
      w->hide();
  }
  // The frequency picture shows only in GEQ mode, and only while the data is not locked.
  m_pGeqPicture->setVisible(bGeq && !g_bDataLocked);
  m_pGeqPicture->update();
  if (m_bGeqLaidOut != bGeq) m_page.update();  // the row captions follow the layout
  // m_bGeqLaidOut records the layout last applied, which AfterReload and the page repaint test.
  m_bGeqLaidOut = bGeq;
}

// In GEQ mode, a band below the high-pass or above the low-pass frequency gets the outside thumb.
// For example, with the high-pass at 80 Hz, a band at 63 Hz is marked. In PEQ mode every fader
// gets the normal thumbs.
void CEqEditor::UpdateSliderPassBand() {
  CKTV_OutData& out = Current();
  const bool bGeq = out.GetGeqMode() != 0;
  const CFilter* hp = out.GetHighPass();
  const CFilter* lp = out.GetLowPass();
  for (int i = 0; i < kBands; ++i) {
    const CFilter* f = out.GetBand(i);
    CBitmapSlider* fader = m_bands[static_cast<std::size_t>(i)].fader;
    // The band's own frequency: in the 10-band layout the bands are not the 1/3-octave table's.
    const bool bOutside =
        bGeq && f && hp && lp && (f->GetFreq() < hp->GetFreq() || f->GetFreq() > lp->GetFreq());
    if (bOutside)
      fader->LoadThumbBitmaps(kThumbOutside, kThumbOutside, true);
    else
      fader->LoadThumbBitmaps(kThumb, kThumbActive, true);
    fader->update();
  }
}

void CEqEditor::AfterReload() {
  const bool bGeq = Current().GetGeqMode() != 0;
  // The layout runs when entering or staying in GEQ, or when leaving a GEQ layout; a PEQ-to-PEQ
  // reload skips it.
  if (bGeq || m_bGeqLaidOut) ApplyEqModeLayout(bGeq);
  UpdateSliderPassBand();
}
