/*
 * Builds and drives the output page. It lays out the response graph, the crossover fields and
 * lists, the master level, the band columns with their shape toggles and shelf lists, and one
 * COutRoute_Dlg strip for each of the eight outputs. Editing logic is handed to the speaker map,
 * the crossover and EQ editors and the master controls, which all call back into the page.
 * SelectOutputChannel reloads every part of the page for the current output. While it runs,
 * clamped-spin notices are only recorded, so one WM_DATA_ERROR is posted at the end. Model events
 * only record how much has to be reloaded, and OnModelEventsDone does that reload once. Only the
 * current output's filters keep a band fader attached.
 */
#include "panels/output/OutputDlg.h"

#include <algorithm>
#include <utility>

#include <QApplication>
#include <QPaintEvent>
#include <QPainter>

#include "controls/BitButton.h"
#include "controls/BitmapSlider.h"
#include "controls/ComBoxBtn.h"
#include "controls/ControlIds.h"
#include "controls/FontStatic.h"
#include "controls/NumEdit.h"
#include "controls/NumSpin.h"
#include "controls/SharedResources.h"
#include "controls/Skin.h"
#include "controls/SkinFont.h"
#include "controls/VirtualKey.h"
#include "controls/XPButton.h"
#include "controls/dialogs/ViewMessages.h"
#include "link/SystemItems.h"
#include "model/DeviceImage.h"
#include "model/Filter.h"
#include "model/Globals.h"
#include "model/KTVData.h"
#include "model/OutData.h"
#include "model/OutputLinks.h"
#include "model/SpeakerGroups.h"
#include "model/SpeakerRoles.h"
#include "model/SystemValues.h"
#include "panels/PageDialog.h"
#include "panels/output/CFStatic.h"
#include "panels/output/Changnal_Line.h"
#include "panels/output/CrossoverEditor.h"
#include "panels/output/EqEditor.h"
#include "panels/output/MasterControls.h"
#include "panels/output/OutRoute_Dlg.h"
#include "panels/output/OutputLayout.h"
#include "panels/output/OutputPageKeys.h"
#include "panels/output/PageControls.h"

using lumora::panels::BandRect;
using lumora::panels::BandRow;
using lumora::panels::BandSpinRect;
using lumora::panels::ItemKind;
using lumora::panels::ItemRect;
using lumora::panels::Place;

// Called at the start of the constructor, before any control of the page is built.
void LinkOutputPageSkins();

namespace {

// Ids of the band controls: band i adds i.
constexpr lumora::panels::BandColumnIds kBandIds{5280, 5200, 5240, 4500, 4540,
                                                 5000, 5040, 5100, 5320};
// Value kinds of the numeric fields.
constexpr NumKind kKindXover = NumKind::kFreq, kKindMaster = NumKind::kLevelDb;
// Index of the "OFF" entry that FillLists appends after the four slope entries (indices 0 to 3, 6
// to 24 dB/Oct).
constexpr int kSlopeOffItem = 4;

// A band label's resting colour; HighlightBandLabel restores it when the lit band changes, and the
// band look built in BuildBands starts labels with it.
const QColor kLabelColour(138, 138, 138);
// The colour of the one band label that HighlightBandLabel lights.
const QColor kLabelLit(218, 152, 35);
// Background fill of the whole page in paintEvent; the caption pen below is drawn over it.
const QColor kPageColour(40, 42, 48);
const QColor kCaptionColour(200, 200, 206);

// Reads the global language flag at call time, so a repaint after a language change picks the
// other caption without any stored state.
QString Text(const char* pszEn, const char* pszCn) {
  return QString::fromUtf8(g_bChineseUi ? pszCn : pszEn);
}

}  // namespace

// m_data and m_groupEdits are both taken from the services, so the page and its group edits work
// on the same data and event hub.
COutputDlg::COutputDlg(const lumora::PageServices& services, QWidget* parent)
    : QWidget(parent),
      m_services(services),
      m_data(services.data),
      m_groupEdits(services.data, services.events, this) {
  LinkOutputPageSkins();
  setFixedSize(lumora::panels::kOutputPageW, lumora::panels::kOutputPageH);
  // BuildBands runs after BuildControls and before BuildStrips: the constructor creates the
  // controls in this order, and LayoutBands already reads the current output from the view.
  BuildControls();
  BuildBands();
  BuildStrips();
  FillLists();
  // The map is created only after every field is bound, which is why the navigation handlers in
  // BindField check m_pMap for null.
  m_pMap = new CSpeakerMap(m_services, *this, this);
  // Subscribed before the first reload, so notices raised while the page fills are handled; the
  // destructor unsubscribes.
  m_services.events.Subscribe(this);
  // Attach: the graph is bound to the parameter set in output mode, output 0 first.
  m_pGraph->SetNotifyWnd(this);
  m_pGraph->LoadBadgeBitmap(709, 0);
  m_pGraph->AttachModel(CCFStatic::kOutput);
  m_pGraph->SelectOutput(0);
  m_pGraph->SetDrawMode(CCFStatic::kOutput);
  // The crossover editor is built first because the EQ editor is given a reference to it.
  m_pCrossover = new CCrossoverEditor(*this, m_services);
  m_pEq = new CEqEditor(*this, m_services, *m_pCrossover);
  // A new crossover pass band moves the EQ sliders' pass band at once, so both editors stay in
  // step.
  m_pCrossover->SetPassBandChanged([this] { m_pEq->UpdateSliderPassBand(); });
  m_pMaster = new CMasterControls(*this, m_services);
  // The master's delay units count from 1 while the strips' value kinds count from 0. For example,
  // unit 2 becomes kind 1, cm, in every strip.
  connect(m_pMaster, &CMasterControls::delayUnitChanged, this, [this](int nUnit) {
    for (COutRoute_Dlg* strip : m_strips) strip->SetDelayKind(nUnit - 1);
  });
  // The language is applied before RefreshAll, so the list entries exist when RefreshCrossover
  // selects in them.
  SetPanelLanguage();
  // The page shows itself whole once; whoever makes it need not reload it again.
  RefreshAll();
}

// Unsubscribing first keeps notices from reaching a page that is being torn down.
COutputDlg::~COutputDlg() {
  m_services.events.Unsubscribe(this);
  // -1 matches no output, so every output's filters drop their fader and none keeps a pointer to a
  // band fader of this page.
  DetachFaders(-1);
}

// Walks the eight outputs and skips nKeep and any index the model has no output for. Each filter
// of the other outputs is given a null slider.
void COutputDlg::DetachFaders(int nKeep) {
  for (int n = 0; n < 8; ++n) {
    if (n == nKeep) continue;
    const CKTV_OutData* out = m_data.GetOutput(n);
    if (!out) continue;
    for (int i = 0; i < lumora::panels::kOutputBands; ++i)
      if (CFilter* f = out->GetBand(i)) f->AttachSlider(nullptr);
  }
}

// The edit and spin come from the shared field factory; the page then sets the edit's font and
// wires its clamp and navigation signals.
COutputDlg::Field COutputDlg::MakeField(int nEditId, int nSpinId, NumKind nKind, double dScale,
                                        double dOffset, int nLower, int nUpper, const QFont& font) {
  Field fd = lumora::panels::MakeNumField(this, nEditId, nSpinId, nKind, dScale, dOffset, QString(),
                                          nLower, nUpper);
  fd.edit->setFont(font);
  BindField(fd);
  return fd;
}

// Every page field goes through here, so a clamp from any spin is reported through OnSpinClamped.
void COutputDlg::BindField(const Field& fd) {
  connect(fd.spin, &CNumSpin::numSpinClamped, this, [this] { OnSpinClamped(); });
  // Enter walks down a band column; Left and Right move along the page's rows.
  connect(fd.edit, &CNumEdit::ctrlNavKey, this, [this](int nId, int nKey) {
    // Fields are bound before the map exists; key presses arriving that early are dropped.
    if (!m_pMap) return;
    if (nKey == VK_RETURN)
      m_pMap->OnEditEnterKey(nId);
    else
      m_pMap->OnCtrlNavKey(nId, nKey);
  });
  // Tab is handled as a Right key press, so it follows the page's row order and not Qt's focus
  // chain.
  fd.edit->installEventFilter(new lumora::panels::TabAsRight(fd.edit, [this](int nId) {
    if (m_pMap) m_pMap->OnCtrlNavKey(nId, VK_RIGHT);
  }));
}

void COutputDlg::BuildControls() {
  // The graph is the control with id 4000 and takes its item rectangle, the same id used for its
  // notify code.
  m_pGraph = new CCFStatic(m_services, this, 4000);
  m_pGraph->setGeometry(ItemRect(4000));

  auto xp = [this](int nId) {
    auto* b = new CXPButton(this, nId);
    Place(b, ItemRect(nId));
    return b;
  };
  auto bit = [this](int nId) {
    auto* b = new CBitButton(this, nId);
    Place(b, ItemRect(nId));
    return b;
  };
  m_pAllBypass = xp(1976);
  m_pGeq = xp(5686);
  m_pEqReset = xp(5687);
  m_pPhase = bit(4001);
  // These buttons are not stored; they are found later by id through Control().
  for (int nId : {4700, 4701, 4702, 4703, 4704, 5689, 5688, 2683, 2684, 2685}) bit(nId);

  // Master level field: range 0 to 66, matching the slider's SetRange below, so the two share one
  // position scale.
  m_master = MakeField(2572, 2573, kKindMaster, 1.0, 60.0, 0, 66, g_fontArial14);
  m_master.edit->SetLimitText(6);
  m_master.edit->setGeometry(ItemRect(2572));
  m_master.spin->setGeometry(ItemRect(2573));
  m_pMasterSlider = new CBitmapSlider(this, 2571);
  m_pMasterSlider->LoadTrackBitmaps(357, 357);
  m_pMasterSlider->LoadThumbBitmaps(358, 282, true);
  m_pMasterSlider->SetRange(0, 66);
  m_pMasterSlider->SetMargins(29, 6, 1, 7);
  // The slider and edit are made each other's buddy, so a change from either side shows on the
  // other.
  m_pMasterSlider->SetBuddyEdit(m_master.edit);
  m_master.edit->SetBuddySlider(m_pMasterSlider);
  Place(m_pMasterSlider, ItemRect(2571));
  m_pMasterMute = bit(2574);
  m_pMasterMute->SetBitmaps(529, 530, 531, 526, 527, 528);

  // Both crossover fields accept 20 to 20000; RefreshCrossover shows these ends when a side is
  // off.
  m_hpFreq = MakeField(1004, 1351, kKindXover, 1.0, 0.0, 20, 20000, g_fontArial14);
  m_lpFreq = MakeField(1005, 1352, kKindXover, 1.0, 0.0, 20, 20000, g_fontArial14);
  // Geometry comes from the controls' own ids, so the layout table alone decides where the four
  // crossover controls sit.
  for (const Field* f : {&m_hpFreq, &m_lpFreq}) {
    f->edit->SetLimitText(7);
    f->edit->setGeometry(ItemRect(f->edit->GetDlgCtrlID()));
    f->spin->setGeometry(ItemRect(f->spin->GetDlgCtrlID()));
  }
  auto list = [this](int nId, unsigned nNotify) {
    auto* l = new CComBoxBtn(this, nId);
    l->SetBitmaps(697, 698);
    l->SetFonts(&g_fontArial14, &g_fontArial14);
    l->CreateDropList(this, nNotify);
    Place(l, ItemRect(nId));
    return l;
  };
  m_pHpType = list(1010, 1014);
  m_pHpSlope = list(1012, 1015);
  m_pLpType = list(1011, 1016);
  m_pLpSlope = list(1013, 1017);
  // A disabled type list shows its own bitmap and no text; RefreshCrossover disables it while the
  // slope entry is 0.
  m_pHpType->SetDisabledBitmap(699);
  m_pLpType->SetDisabledBitmap(699);
  m_pHpType->SetNullWhenDisabled(true);
  m_pLpType->SetNullWhenDisabled(true);
}

// Each strip is bound to output i, placed by its index, and given the page's current delay kind
// (unit minus 1) before the first reload.
void COutputDlg::BuildStrips() {
  for (int i = 0; i < 8; ++i) {
    auto* strip = new COutRoute_Dlg(m_services, this, this);
    strip->LoadSkinBitmaps(g_bChineseUi ? 390 : 844);
    strip->SetOutputIndex(i);
    strip->move(lumora::panels::StripRect(i).topLeft());
    strip->SetDelayKind(m_services.view.DelayUnit() - 1);
    // A strip value out of range is told like a band's: once, after the reload.
    for (int nId : {COutRoute_Dlg::kLevelSpin, COutRoute_Dlg::kDelaySpin})
      if (auto* spin = qobject_cast<CNumSpin*>(strip->Control(nId)))
        connect(spin, &CNumSpin::numSpinClamped, this, [this] { OnSpinClamped(); });
    // m_strips is indexed by output number; Strip(n) and the loops over the strips rely on that.
    m_strips[static_cast<std::size_t>(i)] = strip;
  }
  // The curve bar is created after the strips and sits at the EQ mode toggle's item rectangle.
  m_pCurveBar = new CChangnal_Line(this, this);
  m_pCurveBar->setGeometry(ItemRect(CChangnal_Line::kEqModeToggle));
}

void COutputDlg::BuildBands() {
  // Slightly condensed, so "20000" fits a field one band pitch wide.
  QFont fontBand = g_fontArial12;
  // A stretch of 92 narrows the band font by eight percent without changing its point size.
  fontBand.setStretch(92);
  const lumora::panels::BandColumnLook look{7, kLabelColour, fontBand};
  for (int i = 0; i < lumora::panels::kOutputBands; ++i) {
    Band& b = m_bands[static_cast<std::size_t>(i)];
    // Band i's controls take the ids in kBandIds plus i, so one id table serves every column.
    b = lumora::panels::MakeBandColumn(this, kBandIds, look, i);
    // Only the band edits get the page's bindings; faders and bypass buttons are wired by the band
    // column factory.
    for (const Field* f : {&b.freq, &b.q, &b.gain}) BindField(*f);
  }
  // The shelf and peak buttons for the first band and for the last shelf band share bitmaps in
  // pairs. RefreshShelfShapes toggles each pair so that one button of the pair is lit.
  m_pShapeFirstShelf = new CBitButton(this, 2818);
  m_pShapeFirstShelf->SetBitmaps(2833, 2834, 2835, 2835, 2835, 2835);
  m_pShapeFirstPeak = new CBitButton(this, 2820);
  m_pShapeFirstPeak->SetBitmaps(2830, 2831, 2832, 2832, 2832, 2832);
  m_pShapeLastPeak = new CBitButton(this, 2821);
  m_pShapeLastPeak->SetBitmaps(2830, 2831, 2832, 2832, 2832, 2832);
  m_pShapeLastShelf = new CBitButton(this, 2822);
  m_pShapeLastShelf->SetBitmaps(2836, 2837, 2838, 2838, 2838, 2838);
  // A shelf list is one band pitch wide: "12dB" fits between its margins only a little smaller
  // and condensed.
  static const QFont fontShelf = [] {
    QFont f = SkinFont(QStringLiteral("Arial"), 11);
    f.setStretch(90);
    return f;
  }();
  auto shelf = [this](int nId, unsigned nNotify) {
    auto* l = new CComBoxBtn(this, nId);
    l->SetBitmaps(2827, 2828);
    l->SetTextLayout({2, 10, DT_CENTER});
    l->SetFonts(&fontShelf, &fontShelf);
    l->CreateDropList(this, nNotify);
    // Entry 0 is 6dB and entry 1 is 12dB; RefreshShelfShapes selects the entry by the filter's
    // GetSlope value.
    l->AddString(QStringLiteral("6dB"));
    l->AddString(QStringLiteral("12dB"));
    return l;
  };
  m_pShelfFirst = shelf(2823, 2825);
  // Separate lists stand at bands 8 and 10; RefreshShelfShapes shows only the one for the output's
  // last shelf band.
  m_pShelfBand8 = shelf(9578, 9579);
  m_pShelfBand10 = shelf(2824, 2826);
  // At build time every band column is laid out; the first reload lays them out again for the real
  // band count.
  LayoutBands(lumora::panels::kOutputBands);
}

// Rebuilds the four crossover lists in the current language while keeping each list's selected
// index.
void COutputDlg::FillLists() {
  const bool bCn = g_bChineseUi;
  for (CComBoxBtn* l : {m_pHpType, m_pLpType}) {
    const int nSel = l->GetCurSel();
    l->ResetContent();
    if (bCn) {
      for (const char* s : {"宁克-锐", "巴特沃斯", "贝塞尔"}) l->AddString(QString::fromUtf8(s));
    } else {
      for (const char* s : {"Link_Ril", "Butter_W", "Bessel"}) l->AddString(QString::fromUtf8(s));
    }
    // A type list that had no selection keeps none after the refill.
    if (nSel >= 0) l->SetCurSel(nSel);
  }
  for (CComBoxBtn* l : {m_pHpSlope, m_pLpSlope}) {
    const int nSel = l->GetCurSel();
    l->ResetContent();
    for (const char* s : {"6dB/Oct", "12dB/Oct", "18dB/Oct", "24dB/Oct"})
      l->AddString(QString::fromUtf8(s));
    // OFF is appended last, at index kSlopeOffItem, in both languages.
    l->AddString(bCn ? QString::fromUtf8("关闭") : QStringLiteral("OFF"));
    // A slope the list has no entry for stays without one in the other language.
    if (nSel >= 0)
      l->SetCurSel(nSel);
    else
      l->ClearSel();
  }
}

// There is no null check here; callers rely on the view's current output existing in the model.
CKTV_OutData& COutputDlg::Current() const {
  return *m_data.GetOutput(m_services.view.CurrentOutput());
}

bool COutputDlg::TenBandMode() const {
  // The worker writes the system data when the device reports it: read under the send lock.
  return lumora::model::ReadSystemValue(lumora::model::SystemValue::kEqBandMode) != 0;
}

bool COutputDlg::Locked() const { return g_bDataLocked; }

// During SelectOutputChannel a clamp only sets m_bClamped, so several clamped fields give one
// notice after the reload. Outside a reload each clamp posts the error at once.
void COutputDlg::OnSpinClamped() {
  if (m_bReloading) {
    m_bClamped = true;
    return;
  }
  m_services.host.PostViewMessage(WM_DATA_ERROR, 0, 0);
}

// Moves every band column by BandOffset for nShown bands. Bands past nShown, and every band while
// a preset is locked, are hidden.
void COutputDlg::LayoutBands(int nShown) {
  const bool bLocked = Locked();
  // The last shelf band depends on the current output, so the shelf toggles are placed anew on
  // each reload.
  const int nLast = lumora::panels::LastShelfBand(m_services.view.CurrentOutput());
  for (int i = 0; i < lumora::panels::kOutputBands; ++i) {
    Band& b = m_bands[static_cast<std::size_t>(i)];
    const QPoint d(lumora::panels::BandOffset(i, nShown), 0);
    b.label->setGeometry(BandRect(BandRow::kLabel, i).translated(d));
    b.freq.edit->setGeometry(BandRect(BandRow::kFreq, i).translated(d));
    b.freq.spin->setGeometry(BandSpinRect(BandRow::kFreq, i).translated(d));
    b.q.edit->setGeometry(BandRect(BandRow::kQ, i).translated(d));
    b.q.spin->setGeometry(BandSpinRect(BandRow::kQ, i).translated(d));
    b.gain.edit->setGeometry(BandRect(BandRow::kGain, i).translated(d));
    b.gain.spin->setGeometry(BandSpinRect(BandRow::kGain, i).translated(d));
    b.fader->setGeometry(BandRect(BandRow::kFader, i).translated(d));
    Place(b.bypass, BandRect(BandRow::kBypass, i).translated(d));
    const bool bShow = i < nShown && !bLocked;
    for (QWidget* w : {static_cast<QWidget*>(b.label), static_cast<QWidget*>(b.freq.edit),
                       static_cast<QWidget*>(b.q.edit), static_cast<QWidget*>(b.gain.edit),
                       static_cast<QWidget*>(b.fader), static_cast<QWidget*>(b.bypass)})
      w->setVisible(bShow);
    // The spins always stay hidden; the page still writes values through them, as
    // RefreshBandValues does.
    for (const Field* f : {&b.freq, &b.q, &b.gain}) f->spin->hide();
  }
  // The shape toggles and shelf lists move with their band.
  const QPoint d0(lumora::panels::BandOffset(0, nShown), 0);
  Place(m_pShapeFirstShelf, lumora::panels::ShapeToggleRect(0, 0).translated(d0));
  Place(m_pShapeFirstPeak, lumora::panels::ShapeToggleRect(0, 1).translated(d0));
  Place(m_pShelfFirst, lumora::panels::ShelfListRect(0).translated(d0));
  // The last band's peak and shelf toggles follow the output's last shelf band, whichever of the
  // two lists is shown.
  const QPoint dl(lumora::panels::BandOffset(nLast, nShown), 0);
  Place(m_pShapeLastPeak, lumora::panels::ShapeToggleRect(nLast, 0).translated(dl));
  Place(m_pShapeLastShelf, lumora::panels::ShapeToggleRect(nLast, 1).translated(dl));
  Place(m_pShelfBand8, lumora::panels::ShelfListRect(7).translated(
                           QPoint(lumora::panels::BandOffset(7, nShown), 0)));
  Place(m_pShelfBand10, lumora::panels::ShelfListRect(9).translated(
                            QPoint(lumora::panels::BandOffset(9, nShown), 0)));
  // The shape toggles depend only on the lock, not on nShown. Their selected state is set in
  // RefreshShelfShapes.
  for (QWidget* w :
       {static_cast<QWidget*>(m_pShapeFirstShelf), static_cast<QWidget*>(m_pShapeFirstPeak),
        static_cast<QWidget*>(m_pShapeLastPeak), static_cast<QWidget*>(m_pShapeLastShelf)})
    w->setVisible(!bLocked);
}

// Writes the current output's bands into the spins, faders and bypass buttons, and attaches each
// band filter to its fader.
void COutputDlg::RefreshBandValues() {
  CKTV_OutData& out = Current();
  // Only the shown output's bands move the faders: an edit of another output of the link
  // group must not move them, and no filter keeps a fader past the page.
  DetachFaders(m_services.view.CurrentOutput());
  m_pAllBypass->SetChecked(out.UpdateAllBypassed());
  m_pGeq->SetChecked(out.GetGeqMode() != 0);
  const int nShown = lumora::panels::BandCount(m_services.view.CurrentOutput(), TenBandMode());
  for (int i = 0; i < lumora::panels::kOutputBands; ++i) {
    Band& b = m_bands[static_cast<std::size_t>(i)];
    CFilter* f = out.GetBand(i);
    if (!f) continue;
    // Bands the layout hides are neither shown nor edited: whatever they hold is no data error.
    const auto fit = [i, nShown](const Field& fd, int nValue) {
      if (i < nShown) return nValue;
      int nLower = 0, nUpper = 0;
      fd.spin->GetRange32(nLower, nUpper);
      return std::clamp(nValue, nLower, nUpper);
    };
    b.q.spin->SetPos(fit(b.q, f->GetBandwidthIndex()));
    b.freq.spin->SetPos(fit(b.freq, f->GetFreq()));
    b.gain.spin->SetPos(fit(b.gain, f->GetGainCode()));
    // The fader gets the unclamped gain code before the filter is attached to it.
    b.fader->SetValue(f->GetGainCode());
    f->AttachSlider(b.fader);
    b.bypass->SetChecked(f->IsBypassed());
  }
}

// Sets the first band and the last shelf band to shelf or peak. A shelf shows its slope list and
// hides its Q edit.
void COutputDlg::RefreshShelfShapes(int nShown) {
  CKTV_OutData& out = Current();
  const bool bLocked = Locked();
  // Both last-band lists are hidden first, so at most the one chosen below is shown again.
  m_pShelfBand8->hide();
  m_pShelfBand10->hide();
  const CFilter* first = out.GetBand(0);
  const bool bFirstShelf = first && first->GetType() == CFilter::kLowShelf;
  m_pShapeFirstShelf->SetToggled(bFirstShelf);
  m_pShapeFirstPeak->SetToggled(!bFirstShelf);
  m_pShelfFirst->setVisible(bFirstShelf && !bLocked);
  if (bFirstShelf && first) m_pShelfFirst->SetCurSel(first->GetSlope());
  // Must run after LayoutBands, which makes every shown Q edit visible; this step hides it again
  // for a shelf.
  m_bands[0].q.edit->setVisible(!bFirstShelf && !bLocked);
  const int nLast = lumora::panels::LastShelfBand(m_services.view.CurrentOutput());
  const CFilter* last = out.GetBand(nLast);
  const bool bLastShelf = last && last->GetType() == CFilter::kHighShelf;
  // A last shelf band of index 7 uses the band-8 list; any other index uses the band-10 list.
  CComBoxBtn* pList = nLast == 7 ? m_pShelfBand8 : m_pShelfBand10;
  m_pShapeLastShelf->SetToggled(bLastShelf);
  m_pShapeLastPeak->SetToggled(!bLastShelf);
  pList->setVisible(bLastShelf && !bLocked);
  if (bLastShelf && last) pList->SetCurSel(last->GetSlope());
  // The Q edit also stays hidden when the last shelf band is not among the shown bands.
  m_bands[static_cast<std::size_t>(nLast)].q.edit->setVisible(!bLastShelf && !bLocked &&
                                                              nLast < nShown);
}

// Shows the high-pass and low-pass side of the current output through one loop over a table of
// both sides. Each side carries the frequency its field shows while the side is off.
void COutputDlg::RefreshCrossover() {
  CKTV_OutData& out = Current();
  // The lists are refilled first, so the selections below land in entries of the current language.
  FillLists();
  struct Side {
    CFilter* f;
    Field& fd;
    CComBoxBtn* type;
    CComBoxBtn* slope;
    bool bOff;
    int nOffHz;
    bool* pbShown;
  };
  const int n = m_services.view.CurrentOutput();
  const Side sides[] = {
      {out.GetHighPass(), m_hpFreq, m_pHpType, m_pHpSlope, out.GetHighPassOff() != 0, 20,
       &g_bHpOffShown[n]},
      {out.GetLowPass(), m_lpFreq, m_pLpType, m_pLpSlope, out.GetLowPassOff() != 0, 20000,
       &g_bLpOffShown[n]},
  };
  for (const Side& s : sides) {
    if (!s.f) continue;
    // A crossover that is off shows the end of its range, whatever frequency it keeps.
    s.fd.spin->SetPos(s.bOff ? s.nOffHz : s.f->GetFreq());
    s.type->SetCurSel(s.f->GetCharacteristic());
    int nSel = s.f->GetSlope();
    *s.pbShown = s.bOff;
    if (s.bOff) {
      // An off side selects OFF whatever slope it keeps; the field shows 20 for the high pass or
      // 20000 for the low pass and is disabled.
      nSel = kSlopeOffItem;
      s.fd.edit->SetValue(s.nOffHz);
    }
    s.fd.edit->setEnabled(!s.bOff);
    // 30 to 48 dB/Oct, and a filter off by its own slope, have no entry: the list shows none and
    // the output keeps its slope (the graph draws it) until an entry is chosen.
    if (s.bOff || (nSel >= 0 && nSel < kSlopeOffItem))
      s.slope->SetCurSel(nSel);
    else
      s.slope->ClearSel();
    // With entry 0 (6dB/Oct) the type list is disabled and, set to show nothing when disabled,
    // goes blank. OFF and the other slopes keep it enabled.
    s.type->EnableWindow(nSel != 0);
  }
}

// Reloads the whole page for the current output. m_bReloading holds clamp notices back until the
// end, and m_bClamped is cleared so only this reload's clamps count.
void COutputDlg::SelectOutputChannel() {
  ++m_nReloads;
  m_bReloading = true;
  m_bClamped = false;
  const int nShown = lumora::panels::BandCount(m_services.view.CurrentOutput(), TenBandMode());
  // The layout comes first: the value and shelf steps below then adjust the visibility it sets.
  LayoutBands(nShown);
  // The outputs' mix values are not copied from the image here: the mixer edits them on the
  // channels, and the image only catches up when they are sent, so a copy would undo offline edits.
  RefreshBandValues();
  RefreshShelfShapes(nShown);
  RefreshCrossover();
  RefreshStrips();
  LightLinkedOutputs();
  // The band focus is cleared after the values change, so no label or edit stays lit for the
  // previous output.
  ClearBandFocus();
  m_pPhase->SetToggled(Current().GetPolarity() != 0);
  m_pGraph->SelectOutput(m_services.view.CurrentOutput());
  lumora::panels::ShowInputSourcePicture(*this, g_bChineseUi);
  if (m_pEq) m_pEq->AfterReload();
  if (m_pMaster) m_pMaster->AfterReload();
  m_pCurveBar->RefreshToggles();
  m_pMap->ShowSubLevel();
  // The flag is cleared before the error is posted, so clamps after this point post at once again.
  m_bReloading = false;
  // Data that had to be clamped is told once, after the whole page shows the output.
  if (m_bClamped) m_services.host.PostViewMessage(WM_DATA_ERROR, 0, 0);
  update();
}

// Refreshes every strip's phase and the master's phase display, without a full reload.
void COutputDlg::RefreshPhases() {
  for (COutRoute_Dlg* strip : m_strips) strip->RefreshPhase();
  if (m_pMaster) m_pMaster->ShowPhase();
}

// Marks only the current output's strip as selected, then refreshes each strip's role caption and
// values.
void COutputDlg::RefreshStrips() {
  for (int i = 0; i < 8; ++i) {
    COutRoute_Dlg* strip = m_strips[static_cast<std::size_t>(i)];
    strip->SetSelected(i == m_services.view.CurrentOutput());
    strip->RefreshRoleCaption();
    strip->RefreshStrip();
  }
}

void COutputDlg::LightLinkedOutputs() {
  m_pMap->LightLinkedOutputs(m_services.view.CurrentOutput());
}

void COutputDlg::OnStripSubLevel() { m_pMap->ShowSubLevel(); }

// When the group edit refuses the level, nothing is refreshed and false is returned. Otherwise
// every linked output's strip shows its new level.
bool COutputDlg::SetOutputLevel(int nOutput, int nLevel) {
  if (!m_groupEdits.SetLevel(nOutput, nLevel)) return false;
  for (int i : lumora::model::LinkedOutputs(nOutput))
    m_strips[static_cast<std::size_t>(i)]->RefreshLevel();
  return true;
}

void COutputDlg::OnDelayChanged(int nOutput) {
  if (!m_data.GetOutput(nOutput)) return;
  // An unchanged delay gives the group nothing to send; the field shows what the output holds.
  if (m_groupEdits.SetDelay(nOutput, Strip(nOutput)->DelayPos()))
    for (int i : lumora::model::LinkedOutputs(nOutput))
      m_strips[static_cast<std::size_t>(i)]->RefreshDelay();
  // The edited strip is always refreshed, so an unchanged or refused delay puts the held value
  // back into its field.
  Strip(nOutput)->RefreshDelay();
}

void COutputDlg::EnableStrip(int n, bool bEnable) { Strip(n)->EnableStrip(bEnable); }
void COutputDlg::RefreshStripRole(int n) { Strip(n)->RefreshRoleCaption(); }
void COutputDlg::SetStripSelected(int n, bool bSelected) { Strip(n)->SetSelected(bSelected); }
void COutputDlg::ShowStripLevel(int n) { Strip(n)->RefreshLevel(); }
// A strip counts as enabled when its level edit is.
bool COutputDlg::StripEnabled(int n) const {
  return Strip(n)->Control(COutRoute_Dlg::kLevelEdit)->isEnabled();
}
QWidget* COutputDlg::StripLevelEdit(int n) const {
  return Strip(n)->Control(COutRoute_Dlg::kLevelEdit);
}
QWidget* COutputDlg::StripDelayEdit(int n) const {
  return Strip(n)->Control(COutRoute_Dlg::kDelayEdit);
}
// Returns the index of the strip holding keyboard focus, or -1 when focus lies outside every strip
// or nowhere.
int COutputDlg::FocusStrip() const {
  QWidget* pFocus = QApplication::focusWidget();
  for (int n = 0; n < 8; ++n)
    if (pFocus && Strip(n)->isAncestorOf(pFocus)) return n;
  return -1;
}

void COutputDlg::OnSpeakerRoleSet(int nOutput, int nRole) {
  // Only outputs 0 to 7 and roles 0 to kMaxTableRole pass; anything else is dropped without a
  // message.
  if (nOutput < 0 || nOutput >= 8 || nRole < 0 || nRole > kMaxTableRole) return;
  // The map releases the old role, takes the new one, lights its position, sends the roles and
  // the mix defaults and reloads the current output's crossover.
  m_pMap->OnSpeakerRoleSet(nOutput, nRole);
}

void COutputDlg::OnStripPaste(int nFrom, int nTo) {
  // The source's EQ is pasted first; the flatten below only trims what the target cannot show.
  m_services.senders.PasteOutputEq(nFrom, nTo);
  // A target shown with 10 bands cannot show or edit bands 11-31: they go flat rather than
  // carrying the source's hidden EQ into its curve and onto the device.
  CKTV_OutData* to = m_data.GetOutput(nTo);
  // With the 10-band layout on the target, the bands from index kTenBands on are flattened and the
  // channel is sent again.
  if (to && lumora::panels::BandCount(nTo, TenBandMode()) == lumora::panels::kTenBands) {
    to->FlattenBandsFrom(lumora::panels::kTenBands);
    m_services.senders.SendOutputChannel(nTo);
  }
  // The current output is reloaded, whether or not it was the paste target.
  SelectOutputChannel();
}

// Returns the sub level control when the toggle with id 2836 is on and the control with id 2837
// exists; otherwise it returns the master level edit.
QWidget* COutputDlg::LevelLeftOfStrips() const {
  auto* subToggle = qobject_cast<CBitButton*>(Control(2836));
  if (subToggle && subToggle->IsToggled())
    if (QWidget* sub = Control(2837)) return sub;
  return m_master.edit;
}

void COutputDlg::SelectOutput(int n) {
  // Selecting the current output again, or an index outside 0 to 7, does nothing.
  if (n == m_services.view.CurrentOutput() || n < 0 || n >= 8) return;
  // The car picture follows: the old output's position goes dark, the new one's lights.
  m_pMap->SetPositionLit(OutputRole(m_services.view.CurrentOutput()), false);
  // Both calls still see the old output as current, so the old position is darkened and the old
  // group's link display is refreshed before the view switches.
  RefreshLinkedOutputs(m_services.view.CurrentOutput());
  m_services.view.SelectOutput(n);
  m_pMap->SetPositionLit(OutputRole(n), true);
  SelectOutputChannel();
  m_pGraph->update();
}

void COutputDlg::ShowPanel(int nCmdShow) {
  // The level page shares the delay unit and the master on byte and may have changed them.
  if (nCmdShow != 0 && m_pMaster) {
    m_pMaster->SetDelayUnit(m_services.view.DelayUnit());
    m_pMaster->ShowMasterVolume();
  }
  setVisible(nCmdShow != 0);
}

// A full reload: the channel reload, then the map's positions and its link and lock buttons, then
// the master volume.
void COutputDlg::RefreshAll() {
  SelectOutputChannel();
  m_pMap->RefreshSpeakerPositions();
  m_pMap->SetLinkButton(LeftRightLinkOn());
  m_pMap->SetLockButton(OutputMapLocked());
  ShowMasterVolume();
}

// Strips reload their skin, because the background picture differs by language, before their
// captions are set.
void COutputDlg::SetPanelLanguage() {
  FillLists();
  for (COutRoute_Dlg* strip : m_strips) {
    strip->LoadSkinBitmaps(g_bChineseUi ? 390 : 844);
    strip->ApplyStripLanguage();
  }
  lumora::panels::ApplyOutputKeyLooks(*this, g_bChineseUi);
  update();
}

void COutputDlg::EnsureEditFocus() { m_pMap->EnsureEditFocus(); }

void COutputDlg::ShowMasterVolume() {
  if (m_pMaster) m_pMaster->ShowMasterVolume();
}

// While locked, the crossover controls, bypass, reset, graph and curve bar are hidden, and the
// band columns are hidden through LayoutBands.
void COutputDlg::SetEncryptedView(bool bLocked) {
  const bool bShow = !bLocked;
  for (QWidget* w : {static_cast<QWidget*>(m_pHpType), static_cast<QWidget*>(m_lpFreq.edit),
                     static_cast<QWidget*>(m_lpFreq.spin), static_cast<QWidget*>(m_hpFreq.edit),
                     static_cast<QWidget*>(m_hpFreq.spin), static_cast<QWidget*>(m_pLpType),
                     static_cast<QWidget*>(m_pLpSlope), static_cast<QWidget*>(m_pAllBypass),
                     static_cast<QWidget*>(m_pEqReset), static_cast<QWidget*>(m_pHpSlope),
                     static_cast<QWidget*>(m_pGraph)})
    w->setVisible(bShow);
  m_pCurveBar->setVisible(bShow);
  // Unlocked, the car picture shows the roles' positions again, not a fixed set.
  m_pMap->SetEncryptedView(bLocked);
  // The bands follow the lock in the reload's own layout.
  LayoutBands(lumora::panels::BandCount(m_services.view.CurrentOutput(), TenBandMode()));
  // Must follow LayoutBands, which would otherwise leave the shelf bands' Q edits visible.
  RefreshShelfShapes(lumora::panels::BandCount(m_services.view.CurrentOutput(), TenBandMode()));
  if (m_pEq) m_pEq->AfterReload();
  update();
}

void COutputDlg::RefreshLinkedOutputs(int nOutput) { m_pMap->RefreshLinkedOutputs(nOutput); }

void COutputDlg::ApplyMapLock() { m_pMap->ApplyMapLock(); }

void COutputDlg::SetEqMode(bool bReset) { m_pMap->SetEqMode(bReset); }

// Reloads only the band values, then drops any band highlight.
void COutputDlg::RefreshBands() {
  RefreshBandValues();
  ClearBandFocus();
}

void COutputDlg::ValidateMapLock() { m_pMap->ValidateMapLock(); }
void COutputDlg::LoadSpeakerRoles() { m_pMap->LoadSpeakerRoles(); }
// Kept apart from SetCurveBarEqMode: model events call this one, which then forwards to the curve
// bar.
void COutputDlg::SetEqModeButton(bool bToggled) { SetCurveBarEqMode(bToggled); }
void COutputDlg::SetCurveBarEqMode(bool bToggled) { m_pCurveBar->SetEqModeToggle(bToggled); }
void COutputDlg::SetLinkButton(bool bToggled) { m_pMap->SetLinkButton(bToggled); }

void COutputDlg::RedrawGraph(int nBand) { m_pGraph->RedrawGraph(nBand); }

void COutputDlg::LayoutGraphCurves() { m_pGraph->LayoutForBandMode(); }

QRect COutputDlg::GraphRect() const { return m_pGraph->geometry(); }

// Puts the graph's top-left corner into screen coordinates and keeps its size.
QRect COutputDlg::GraphScreenRect() const {
  return QRect(m_pGraph->mapToGlobal(QPoint(0, 0)), m_pGraph->size());
}

// Lights the band's label, then redraws the graph with that band marked.
void COutputDlg::HighlightBand(int nBand) {
  HighlightBandLabel(nBand, true);
  m_pGraph->RedrawGraph(nBand);
}

// Some notices update their part of the page at once; others only raise m_pendingReload, which
// OnModelEventsDone carries out.
void COutputDlg::OnModelEvent(const lumora::ModelNotice& notice) {
  switch (notice.what) {
    case lumora::ModelEvent::kLockChanged:
      SetEncryptedView(notice.nValue != 0);
      break;
    // The reloads wait for the end of the change: a device read's EQ mode and image reload
    // the page once.
    case lumora::ModelEvent::kImageLoaded:
      m_pendingReload = PendingReload::kAll;
      break;
    case lumora::ModelEvent::kEqMode:
      SetEqModeButton(notice.nValue != 0);
      // std::max never lowers a pending level already set by an earlier notice.
      m_pendingReload = std::max(m_pendingReload, PendingReload::kChannel);
      break;
    case lumora::ModelEvent::kRolesChanged:
      for (COutRoute_Dlg* strip : m_strips) strip->RefreshRoleCaption();
      m_pMap->RefreshSpeakerPositions();
      // A roles change forces a channel reload only when the map says roles are followed while the
      // map is locked.
      if (m_pMap->FollowRolesUnderLock())
        m_pendingReload = std::max(m_pendingReload, PendingReload::kChannel);
      break;
    case lumora::ModelEvent::kMapLock:
      m_pMap->SetLockButton(OutputMapLocked());
      m_pMap->ApplyMapLock();
      break;
    case lumora::ModelEvent::kOutputEqReset:
      RefreshBands();
      break;
    case lumora::ModelEvent::kOutputEdited:
      // The page's own edits show already; another's on the shown output's group reloads it.
      if (notice.pSender != this && ShowsLinkGroupOf(notice.nIndex))
        m_pendingReload = std::max(m_pendingReload, PendingReload::kChannel);
      break;
    case lumora::ModelEvent::kLanguage:
      SetPanelLanguage();
      break;
    case lumora::ModelEvent::kSystemUpdated:
      m_pMap->RefreshSpeakerPositions();
      ShowMasterVolume();
      // The device's source may have changed the selected input with it.
      lumora::panels::ShowInputSourcePicture(*this, g_bChineseUi);
      break;
    case lumora::ModelEvent::kInputType:
      ShowMasterVolume();
      lumora::panels::ShowInputSourcePicture(*this, g_bChineseUi);
      break;
    case lumora::ModelEvent::kMasterVolume:
      ShowMasterVolume();
      break;
    default:
      break;
  }
}

// True when the current output lies in nOutput's link group.
bool COutputDlg::ShowsLinkGroupOf(int nOutput) const {
  const std::vector<int> group = lumora::model::LinkGroupOf(nOutput);
  return std::find(group.begin(), group.end(), m_services.view.CurrentOutput()) != group.end();
}

void COutputDlg::OnModelEventsDone() {
  // The pending level is cleared before the reload, so notices raised during it queue a fresh
  // reload.
  const PendingReload pending = std::exchange(m_pendingReload, PendingReload::kNone);
  if (pending == PendingReload::kAll) {
    RefreshAll();
  } else if (pending == PendingReload::kChannel) {
    SelectOutputChannel();
    m_pMap->RefreshSpeakerPositions();
  }
}

// Turning on the band already lit does nothing. Any other call restores the old label, then lights
// nBand when bOn is set and nBand is a valid band index.
void COutputDlg::HighlightBandLabel(int nBand, bool bOn) {
  if (bOn && nBand == m_nLabelLit) return;
  if (m_nLabelLit >= 0)
    m_bands[static_cast<std::size_t>(m_nLabelLit)].label->SetTextColor(kLabelColour);
  m_nLabelLit = -1;
  if (bOn && nBand >= 0 && nBand < lumora::panels::kOutputBands) {
    m_bands[static_cast<std::size_t>(nBand)].label->SetTextColor(kLabelLit);
    m_nLabelLit = nBand;
  }
}

// nWhich chooses the band's freq, Q or gain edit through Band::Edit. An off call or an
// out-of-range band clears the highlight.
void COutputDlg::HighlightBandEdit(int nBand, int nWhich, bool bOn) {
  CNumEdit* pTarget = nullptr;
  if (bOn && nBand >= 0 && nBand < lumora::panels::kOutputBands) {
    pTarget = m_bands[static_cast<std::size_t>(nBand)].Edit(nWhich);
  }
  // A drag highlights the same edit at every notice: no repaint when nothing changes.
  if (pTarget == m_pEditLit && (!pTarget || pTarget->IsHighlighted())) return;
  if (m_pEditLit) m_pEditLit->SetHighlight(false);
  m_pEditLit = pTarget;
  if (m_pEditLit) m_pEditLit->SetHighlight(true);
}

// Clears the label and edit highlight and redraws the graph with band -1, which marks no band.
void COutputDlg::ClearBandFocus() {
  HighlightBandLabel(-1, false);
  HighlightBandEdit(-1, 0, false);
  m_pGraph->RedrawGraph(-1);
}

// Looks a control up by id among the page's children.
QWidget* COutputDlg::Control(int nId) const { return lumora::panels::FindControl(*this, nId); }

// Paints the page background and the captions from the layout table, then the lock cover.
void COutputDlg::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), kPageColour);
  p.setPen(kCaptionColour);
  p.setFont(g_fontArial12);
  using lumora::panels::BandRect;
  using lumora::panels::BandRow;
  // In the graphic-EQ layout the gain fields stand on the frequency row and the Q row is empty:
  // the row captions say so. A locked preset hides the crossovers, and so their captions.
  const bool bGeq = m_pEq && m_pEq->GeqLaidOut();
  const int nBandsLeft = BandRect(BandRow::kFreq, 0).left();
  const int nXoverLeft = lumora::panels::ItemRect(1004).left();
  for (const auto& item : lumora::panels::OutputPageItems()) {
    if (item.kind != ItemKind::kCaption) continue;
    QRect rc = item.rc;
    // In the GEQ layout, captions left of the band block change: the gain caption moves up to the
    // frequency row, and the frequency and Q captions are skipped.
    if (bGeq && rc.right() < nBandsLeft) {
      if (rc.top() == BandRect(BandRow::kGain, 0).top())
        rc.moveTop(BandRect(BandRow::kFreq, 0).top());
      else if (rc.top() == BandRect(BandRow::kFreq, 0).top() ||
               rc.top() == BandRect(BandRow::kQ, 0).top())
        continue;
    }
    // A locked preset skips every caption from the crossover field's left edge rightwards.
    if (Locked() && rc.left() >= nXoverLeft) continue;
    p.drawText(rc, Qt::AlignLeft | Qt::AlignVCenter, Text(item.pszCaptionEn, item.pszCaptionCn));
  }
  // A locked preset covers the graph and the band block.
  if (Locked()) p.fillRect(lumora::panels::kLockCover, QColor(20, 20, 24));
}
