/*
 * Edits the equaliser of the shown music input: frequency, Q, gain, fader and bypass for each band
 * in PEQ mode, or only the gains in GEQ mode, with a curve graph and the input, variant and source
 * selectors. Band edits write straight into the input's CFilter objects; page-wide actions ask
 * first, then change the model and send. Model events only queue a page or data reload, which runs
 * once in OnModelEventsDone. Messages posted by the strip, the graph and the key handling come in
 * through event(). RefreshPage redoes the selectors and then calls RefreshFromData, which rebinds
 * m_pInput and refills the bands.
 */
#include "panels/input/InPutDlg.h"

#include <QAction>
#include <QCursor>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>

#include "controls/BitButton.h"
#include "controls/BitmapSlider.h"
#include "controls/BtnPng.h"
#include "controls/ControlIds.h"
#include "controls/FontStatic.h"
#include "controls/NumEdit.h"
#include "controls/NumSpin.h"
#include "controls/SharedResources.h"
#include "controls/Skin.h"
#include "controls/VirtualKey.h"
#include "controls/XPButton.h"
#include "controls/dialogs/MessageBox.h"
#include "model/BypassAll.h"
#include "model/Filter.h"
#include "model/Globals.h"
#include "model/InputSourceTable.h"
#include "model/KTVData.h"
#include "model/MusicInData.h"
#include "model/SystemItems.h"
#include "model/SystemValues.h"
#include "panels/PageDialog.h"
#include "panels/input/InMode_Dlg.h"
#include "panels/output/CFStatic.h"
#include "platform/qt/PostedMessage.h"

namespace in = lumora::panels::input;

// Defined next to the page's skin table.
void LinkInputPageSkins();
using in::BandRect;
using in::BandRow;
using in::BandSpinRect;
using in::ItemRect;
using lumora::model::SystemValue;
using lumora::panels::Place;

namespace {

// Ids of the band controls: band n adds n.
constexpr int kFreqEdit = 3550;
// Band n's control is a column's base id plus n. RingOf reads an edit id back in steps of 50 from
// kFreqEdit: for example 3603 gives field 1 (Q), band 3.
constexpr lumora::panels::BandColumnIds kBandIds{3500, kFreqEdit, 3700, 3600, 3750,
                                                 3650, 3800,      3850, 3900};
constexpr int kInputButton = 3960, kVariantButton = 3956;
// The gain code that spins and faders show for a bypassed or missing band; ShowBandBypass pairs it
// with the text 0.0.
constexpr int kGainZero = 200;
// Each menu action carries kMenuFirst + its source index. For example AUX1, source 3, carries 177,
// and OnSourcePopup subtracts kMenuFirst again.
constexpr int kMenuFirst = 174;
// Both messages are posted to this page itself and read back in event(): navigation with the
// control id and a virtual key, Enter with the control id.
constexpr int kNavMessage = 0x0400 + 700;    // WM_CTRL_NAVKEY
constexpr int kEnterMessage = 0x0400 + 701;  // WM_EDIT_ENTER_KEY

const QColor kLabelColour(200, 200, 206);
const QColor kLabelLit(255, 0, 0);
const QColor kCaptionColour(200, 200, 206);
const QColor kSectionColour(56, 212, 208);

// Reads g_bChineseUi at each call, so a text must be built again after a language change;
// PrepareSourceMenu does this on every pop-up.
QString Text(const char* pszEn, const char* pszCn) {
  return QString::fromUtf8(g_bChineseUi ? pszCn : pszEn);
}

// The source menu's texts in the interface language; AUX1-3 read the same in both.
const char* const kSourceEn[] = {"S/PDIF", "Hi.Level", "Phone", "AUX1", "AUX2", "AUX3", "OFF"};
// Indexed by source number, in the same order as the menu's actions and g_InputSources.bEnable.
const char* const kSourceCn[] = {"数字", "高电平", "蓝牙", "AUX1", "AUX2", "AUX3", "关闭"};

}  // namespace

CInPutDlg::CInPutDlg(const lumora::PageServices& services, QWidget* parent)
    : QWidget(parent), m_services(services), m_data(services.data) {
  LinkInputPageSkins();
  // The view gives every page its whole page area; the background covers 1248 x 652 of it.
  resize(in::kInputPageW, in::kInputPageH);
  setFocusPolicy(Qt::ClickFocus);
  BuildControls();
  BuildBands();
  // Model events reach OnModelEvent from here on; the destructor unsubscribes first.
  m_services.events.Subscribe(this);
  // Attach: the graph is bound to the parameter set in music mode, input 0 first.
  m_pGraph->SetNotifyWnd(this);
  m_pGraph->AttachModel(CCFStatic::kMusic);
  m_pGraph->SelectMusicInput(0);
  m_pGraph->SetDrawMode(CCFStatic::kMusic);
  // ApplyLanguage sets the button images and the enable states, then RefreshPage fills the values,
  // so buttons already have looks when their toggled states are set.
  ApplyInputButtonLayout();
  ApplyLanguage();
  RefreshPage();
}

CInPutDlg::~CInPutDlg() {
  m_services.events.Unsubscribe(this);
  // With -1 no input is kept, so no filter keeps a pointer to a fader of this page after it is
  // gone.
  DetachFaders(-1);
}

CBitButton* CInPutDlg::MakeButton(int nId, const QRect& rc) {
  auto* b = new CBitButton(this, nId);
  Place(b, rc);
  return b;
}

void CInPutDlg::BuildControls() {
  m_pGraph = new CCFStatic(m_services, this, 3952);
  m_pGraph->setGeometry(ItemRect(3952));

  for (int n = 0; n < in::kInputs; ++n) {
    // The rectangles are reordered at once by ApplyInputButtonLayout, which hides inputs 0 and 2.
    m_pInputBtn[n] = MakeButton(kInputButton + n, in::InputButtonRect(n));
    connect(m_pInputBtn[n], &CBitButton::command, this, [this, n] { OnInputButton(n); });
  }
  for (int v = 0; v < in::kVariants; ++v) {
    m_pVariantBtn[v] = MakeButton(kVariantButton + v, ItemRect(kVariantButton + v));
    connect(m_pVariantBtn[v], &CBitButton::command, this, [this, v] { SelectVariant(v); });
  }
  m_pSource = MakeButton(3967, ItemRect(3967));
  m_pSource->SetFonts(&g_fontArial16b, &g_fontArial16b, &g_fontArial16b, &g_fontArial16b,
                      &g_fontArial16b, &g_fontArial16b);
  m_pSource->SetBitmaps(722, 723, 723, 723, 723, 723);
  connect(m_pSource, &CBitButton::command, this, [this] { OnSourcePopup(); });
  // The high-level mode has no setting behind it: its buttons only show.
  m_pOneWay = MakeButton(3980, ItemRect(3980));
  m_pTwoWay = MakeButton(3981, ItemRect(3981));
  m_pEqMode = MakeButton(3940, ItemRect(3940));
  connect(m_pEqMode, &CBitButton::command, this, [this] { OnEqModeSwitch(); });
  m_pBypassAll = MakeButton(3950, ItemRect(3950));
  connect(m_pBypassAll, &CBitButton::command, this, [this] { OnBypassAll(); });
  m_pReset = MakeButton(3951, ItemRect(3951));
  connect(m_pReset, &CBitButton::command, this, [this] { OnResetAll(); });
  m_pName = MakeButton(3953, ItemRect(3953));
  // Stays disabled: ShowInputName shows the input's name only through its disabled images.
  m_pName->setEnabled(false);
  m_pGeqLabel = MakeButton(3881, ItemRect(3881));
  m_pGeqLabel->SetDisabledBitmaps(797, 796);
  m_pGeqLabel->setEnabled(false);
  // Shown only in GEQ mode, by ApplyEqModeLayout.
  m_pGeqLabel->hide();

  // The menu has no parent and is owned by the page; its texts and enable states are filled on
  // each pop-up.
  m_menuSource = std::make_unique<QMenu>();
  for (int k = 0; k < CInputSourceTable::kSources; ++k)
    m_menuSource->addAction(QString())->setData(kMenuFirst + k);

  // The strip posts WM_INPUT_SELECTED to this page; event() passes it on to OnInputSelected.
  m_pStrip = new CInMode_Dlg(m_services.view, this);
  m_pStrip->SetOwner(this);
  m_pStrip->move(in::kStripRect.topLeft());
  m_pStrip->show();
}

void CInPutDlg::BuildBands() {
  const lumora::panels::BandColumnLook look{9, kLabelColour, g_fontArial12};
  const lumora::panels::BandColumnHandlers on{
      [this](int n) { OnBandFreqChanged(n); },
      [this](int n) { OnBandQChanged(n); },
      [this](int n) { OnBandGainChanged(n); },
      [this](int n, bool bMoved) { OnBandSliderMoved(n, bMoved); },
      [this](int n) { OnBandBypass(n); },
  };
  for (int n = 0; n < in::kPageBands; ++n) {
    Band& b = m_bands[static_cast<std::size_t>(n)];
    b = lumora::panels::MakeBandColumn(this, kBandIds, look, n);
    for (const Field* f : {&b.freq, &b.q, &b.gain}) {
      f->edit->SetLimitText(5);
      // The filter turns Tab in these edits into ring navigation (see eventFilter).
      f->edit->installEventFilter(this);
    }
    b.freq.edit->setGeometry(BandRect(BandRow::kFreq, n));
    b.freq.spin->setGeometry(BandSpinRect(BandRow::kFreq, n));
    b.q.edit->setGeometry(BandRect(BandRow::kQ, n));
    b.q.spin->setGeometry(BandSpinRect(BandRow::kQ, n));
    b.label->setGeometry(BandRect(BandRow::kLabel, n));
    Place(b.bypass, BandRect(BandRow::kBypass, n));
    lumora::panels::ConnectBandColumn(b, n, this, on);
    for (CNumEdit* e : {b.freq.edit, b.q.edit, b.gain.edit})
      connect(e, &CNumEdit::ctrlNavKey, this, [this](int nId, int nVk) { OnCtrlNavKey(nId, nVk); });
  }
  // Starts in the PEQ layout; RefreshFromData switches it once the input's mode is known.
  ApplyEqModeLayout(false);
}

void CInPutDlg::ApplyInputButtonLayout() {
  // S/PDIF and Bluetooth are chosen on the level page or by the device only.
  m_pInputBtn[0]->hide();
  m_pInputBtn[2]->hide();
  m_pStrip->ShowPhoneButton(false);
  m_pStrip->ShowDigitalButton(false);
  // The four remaining buttons close ranks: button 1 takes slot 0, 3 takes slot 1, 4 takes slot 2
  // and 5 takes slot 3.
  const int moved[] = {1, 3, 4, 5};
  for (int i = 0; i < 4; ++i) Place(m_pInputBtn[moved[i]], in::InputButtonRect(i));
}

// ---------------------------------------------------------------- state and refresh

bool CInPutDlg::SystemFlag() const {
  // While nonzero, the page edits nothing; NotifySourceChanged clears it through the senders.
  return lumora::model::ReadSystemValue(SystemValue::kSystemFlag) != 0;
}

bool CInPutDlg::Editable() const { return m_pInput && !SystemFlag(); }

CFilter* CInPutDlg::BandOf(int n) const {
  // Null without an input or for a band off the page; every band handler checks this before
  // anything else.
  return m_pInput && n >= 0 && n < in::kPageBands ? m_pInput->GetBand(n) : nullptr;
}

// Filters keep a pointer to a fader through AttachSlider. Detaching every other input leaves only
// the shown input's filters tied to the page's faders.
void CInPutDlg::DetachFaders(int nKeep) {
  for (int i = 0; i < in::kInputs; ++i) {
    if (i == nKeep) continue;
    if (const CMusic_InData* pIn = m_data.GetMusicInput(i))
      for (int n = 0; n < CMusic_InData::kBands; ++n)
        if (CFilter* f = pIn->GetBand(n)) f->AttachSlider(nullptr);
  }
}

void CInPutDlg::RefreshPage() {
  ++m_nRefreshes;
  ShowInputName();
  // All variant buttons are cleared before one is lit; a variant outside 0..kVariants-1 lights
  // none.
  for (CBitButton* b : m_pVariantBtn) b->SetToggled(false);
  m_pStrip->ShowVariantButtons();
  if (g_nDeviceVariant >= 0 && g_nDeviceVariant < in::kVariants)
    m_pVariantBtn[static_cast<std::size_t>(g_nDeviceVariant)]->SetToggled(true);
  // Input 4 hides for variant 2, and input 5 shows only for variant 0: variant 1, for example,
  // shows 4 and hides 5.
  m_pInputBtn[4]->setVisible(g_nDeviceVariant != 2);
  m_pInputBtn[5]->setVisible(g_nDeviceVariant == 0);
  m_pStrip->HighlightInput();
  for (int n = 0; n < in::kInputs; ++n)
    m_pInputBtn[n]->SetToggled(n == m_services.view.CurrentInput());
  // The pop-up offers what the shown input may take, also after a device read or a load.
  g_InputSources.SelectSourceRow(m_services.view.CurrentInput(), g_nDeviceVariant);
  RefreshFromData();
}

void CInPutDlg::RefreshFromData() {
  // Null when the shown input has no music data; then the bands are blanked and the graph loses
  // its curve below.
  m_pInput = m_data.GetMusicInput(m_services.view.CurrentInput());
  // Keeps the shown input's filters attached and detaches all others, or all of them when there is
  // no input.
  DetachFaders(m_pInput ? m_services.view.CurrentInput() : -1);
  m_pBand = nullptr;
  if (m_pInput) {
    m_bAllBypass = m_pInput->UpdateAllBypassed();
    m_bGeqMode = m_pInput->GetGeqMode() != 0;
  } else {
    m_bAllBypass = m_bGeqMode = false;
  }
  m_pBypassAll->SetToggled(m_bAllBypass);
  m_pEqMode->SetToggled(m_bGeqMode);
  ApplyEqModeLayout(m_bGeqMode);
  for (int n = 0; n < in::kPageBands; ++n) {
    Band& b = m_bands[static_cast<std::size_t>(n)];
    CFilter* f = BandOf(n);
    if (!f) {
      // No input: the fields show nothing rather than another input's values.
      for (CNumEdit* e : {b.freq.edit, b.q.edit, b.gain.edit}) e->setText(QString());
      b.fader->SetValue(kGainZero);
      b.bypass->SetChecked(false);
      continue;
    }
    b.freq.spin->SetPos(f->GetFreq());
    b.q.spin->SetPos(f->GetBandwidthIndex());
    b.gain.spin->SetPos(f->GetGainCode());
    b.fader->SetValue(f->GetGainCode());
    // The filter is attached only after the fader already shows its gain code.
    f->AttachSlider(b.fader);
    ShowBandBypass(f->IsBypassed(), n);
  }
  // A lit band or edit could belong to the input shown before.
  ClearBandFocus();
  ShowInputName();
  ShowInputTitle();
  if (m_pInput) {
    m_pGraph->SelectMusicInput(m_services.view.CurrentInput());
    m_pGraph->SetDrawMode(CCFStatic::kMusic);
  } else {
    // The grid alone: there is no curve to show or drag.
    m_pGraph->SetDrawMode(CCFStatic::kUnbound);
  }
  UpdateEditEnable();
  update();
}

void CInPutDlg::UpdateEditEnable() {
  // Reads the input and its mode again, so the function also works when called on its own, as
  // NotifySourceChanged, OnSourceChanged and ApplyLanguage do.
  m_pInput = m_data.GetMusicInput(m_services.view.CurrentInput());
  m_bGeqMode = m_pInput && m_pInput->GetGeqMode() != 0;
  const bool bFlag = SystemFlag();
  const bool bEdit = m_pInput && !bFlag;
  for (CBitButton* b : {m_pBypassAll, m_pEqMode, m_pReset}) b->setEnabled(bEdit);
  for (Band& b : m_bands) {
    for (const Field* f : {&b.freq, &b.q, &b.gain}) {
      f->edit->EnableWindow(bEdit);
      f->spin->setEnabled(bEdit);
    }
    b.fader->Enable(bEdit);
    b.bypass->setEnabled(bEdit);
  }
  const bool bCn = g_bChineseUi;
  for (int n = 0; n < in::kInputs; ++n) {
    const int nNormal = (bCn ? 8130 : 8100) + n, nHover = (bCn ? 8140 : 8110) + n;
    const int nDown = (bCn ? 8150 : 8120) + n;
    // While the system flag is set, a toggled input button uses its own images; otherwise toggled
    // looks the same as pressed.
    const int nToggled = bFlag ? (bCn ? 8200 : 8210) + n : nDown;
    m_pInputBtn[n]->SetBitmaps(nNormal, nHover, nDown, nToggled, nToggled, nToggled);
  }
  if (!bEdit) ClearBandFocus();
  m_pGraph->EnableAndRepaint(bEdit);
}

void CInPutDlg::ShowInputName() {
  const int nShown = m_services.view.CurrentInput();
  // An input the page does not edit shows the name of kInputOff.
  const int n = in::IsEditableInput(nShown) ? nShown : in::kInputOff;
  const int nId = (g_bChineseUi ? 459 : 452) + n;
  m_pName->SetDisabledBitmaps(nId, nId);
}

void CInPutDlg::ShowInputTitle() {
  int n = g_InputSources.nCurrent;
  // A current source outside the table falls back to the OFF title.
  if (n < 0 || n >= CInputSourceTable::kSources) n = CInputSourceTable::kSourceOff;
  const int nNormal = (g_bChineseUi ? 3100 : 3120) + n;
  const int nHover = (g_bChineseUi ? 3110 : 3130) + n;
  m_pSource->SetBitmaps(nNormal, nHover, nHover, nNormal, nHover, nHover);
}

void CInPutDlg::RefreshInputSelection() {
  ShowInputTitle();
  m_pOneWay->SetToggled(false);
  m_pTwoWay->SetToggled(false);
  ApplyInputButtonLayout();
  // Inputs 4 and 5 show whatever the variant; the next RefreshPage applies the variant rule again.
  m_pInputBtn[4]->show();
  m_pInputBtn[5]->show();
  ReleaseShownInputButton();
}

void CInPutDlg::ReleaseShownInputButton() {
  const int n = m_services.view.CurrentInput();
  if (in::IsEditableInput(n)) m_pInputBtn[static_cast<std::size_t>(n)]->SetToggled(false);
}

void CInPutDlg::ApplySourceRow(int nInput, int nVariant) {
  // The title is redrawn here only when SelectSourceRow returns false.
  if (!g_InputSources.SelectSourceRow(nInput, nVariant)) ShowInputTitle();
}

void CInPutDlg::SetCurrentInput(int nInput) {
  if (nInput == m_services.view.CurrentInput()) return;
  ReleaseShownInputButton();
  // Unlike ChangeInput, this sends nothing to the device and starts no source switch.
  m_services.view.SelectInput(nInput);
  lumora::model::WriteSystemValue(SystemValue::kInputType, nInput);
  RefreshPage();
}

void CInPutDlg::SelectInputAndVariant(int nVariant, int nInput) {
  // Sets variant and input without comparing them to the shown ones and without a source-switch
  // guard, then sends the source once.
  g_nDeviceVariant = nVariant;
  m_services.view.SelectInput(nInput);
  lumora::model::WriteSystemValue(SystemValue::kInputType, nInput);
  m_services.senders.SendCommand(lumora::kItemSourceSet, 0);
  RefreshPage();
}

void CInPutDlg::OnModelEvent(const lumora::ModelNotice& notice) {
  using lumora::ModelEvent;
  switch (notice.what) {
    // The reloads wait for the end of the change: a load's image and input reload once.
    case ModelEvent::kImageLoaded:
    case ModelEvent::kSystemUpdated:
    case ModelEvent::kInputType:
      m_reload.Ask(Reload::kPage);
      break;
    case ModelEvent::kInputEqReset:
      // A reset of some other input leaves this page alone; kData refills the bands without
      // redoing the selectors.
      if (notice.nIndex == m_services.view.CurrentInput()) m_reload.Ask(Reload::kData);
      break;
    case ModelEvent::kInputTitle:
      // A hidden page redraws its title later, in RefreshPage or ApplyLanguage.
      if (isVisible()) ShowInputTitle();
      break;
    case ModelEvent::kLanguage:
      ApplyLanguage();
      break;
    case ModelEvent::kSourceChanged:
      // This page made its own change already.
      if (notice.pSender != this) OnSourceChanged(notice.nValue, notice.nIndex);
      break;
    default:
      break;
  }
}

void CInPutDlg::OnModelEventsDone() {
  // Runs the one reload asked for during the events just delivered.
  switch (m_reload.Take()) {
    case Reload::kPage:
      RefreshPage();
      break;
    case Reload::kData:
      RefreshFromData();
      break;
    case Reload::kNone:
      break;
  }
}

// ---------------------------------------------------------------- input, variant, source

void CInPutDlg::NotifySourceChanged() {
  const bool bFlag = SystemFlag();
  // Every input or variant click passes through here first, even one that keeps the same
  // selection.
  m_services.host.PostSourceChanged(m_services.view.CurrentInput(), bFlag ? 1 : 0, this);
  if (!bFlag) return;
  // Clearing the flag lets the page edit again, so the source button is released and the enable
  // states are worked out again.
  m_services.senders.SetSystemValue(SystemValue::kSystemFlag, 0);
  m_pSource->SetToggled(false);
  UpdateEditEnable();
}

void CInPutDlg::OnSourceChanged(int nFlag, int nInput) {
  // A set flag from another sender releases the source button and recomputes the enable states
  // here too.
  if (nFlag) {
    m_pSource->SetToggled(false);
    UpdateEditEnable();
  }
  if (nInput != m_services.view.CurrentInput()) {
    // The button of the sender's input is released, and the whole page is redrawn for the input
    // the view now shows.
    if (in::IsEditableInput(nInput))
      m_pInputBtn[static_cast<std::size_t>(nInput)]->SetToggled(false);
    RefreshPage();
  }
}

void CInPutDlg::OnInputButton(int nInput) {
  NotifySourceChanged();
  // The same input is not applied again, but the notice above has already gone out.
  if (nInput == m_services.view.CurrentInput()) return;
  ChangeInput(nInput);
}

void CInPutDlg::OnInputSelected(int nInput) {
  // The strip can name inputs that the page does not edit; those are dropped before anything is
  // sent.
  if (!in::IsEditableInput(nInput)) return;
  NotifySourceChanged();
  ChangeInput(nInput);
}

void CInPutDlg::ChangeInput(int nInput) {
  ReleaseShownInputButton();
  m_services.view.SelectInput(nInput);
  lumora::model::WriteSystemValue(SystemValue::kInputType, nInput);
  // The source row is chosen for the new input and the current variant before the command goes
  // out.
  ApplySourceRow(m_services.view.CurrentInput(), g_nDeviceVariant);
  // The guard keeps the device's status replies from switching the source back meanwhile.
  m_services.senders.BeginSourceSwitch();
  m_services.senders.SendCommand(lumora::kItemSourceSet, 0);
  RefreshPage();
}

void CInPutDlg::SelectVariant(int nVariant) {
  NotifySourceChanged();
  if (nVariant == g_nDeviceVariant) return;
  for (CBitButton* b : m_pVariantBtn) b->SetToggled(false);
  // Worked out from the input still shown, before the view changes below.
  const int nInput = in::InputAfterVariant(m_services.view.CurrentInput(), nVariant);
  ReleaseShownInputButton();
  // Set before ApplySourceRow and RefreshPage, which both read it.
  g_nDeviceVariant = nVariant;
  m_services.view.SelectInput(nInput);
  lumora::model::WriteSystemValue(SystemValue::kInputType, nInput);
  ApplySourceRow(nInput, nVariant);
  m_services.senders.BeginSourceSwitch();
  m_services.senders.SendCommand(lumora::kItemSourceSet, 0);
  RefreshPage();
}

QMenu& CInPutDlg::PrepareSourceMenu() {
  const auto actions = m_menuSource->actions();
  // Bounded by both the table's count and the menu's action count.
  for (int k = 0; k < CInputSourceTable::kSources && k < actions.size(); ++k) {
    actions[k]->setText(Text(kSourceEn[k], kSourceCn[k]));
    // A disabled entry cannot be picked; exec returns null when the menu is dismissed, and nothing
    // happens then.
    actions[k]->setEnabled(g_InputSources.bEnable[k]);
  }
  return *m_menuSource;
}

void CInPutDlg::OnSourcePopup() {
  QMenu& menu = PrepareSourceMenu();
  // Pops up just under the source button, with a 2-pixel gap.
  const QPoint at = m_pSource->mapToGlobal(QPoint(0, m_pSource->height() + 2));
  if (QAction* a = menu.exec(at)) SelectSource(a->data().toInt() - kMenuFirst);
}

void CInPutDlg::SelectSource(int nSource) {
  // The menu offers only the sources the table does.
  if (!g_InputSources.SelectSource(nSource)) return;
  ShowInputTitle();
  // The source command goes out only when the table accepted the choice.
  m_services.senders.SendCommand(lumora::kItemSourceSet, 0);
}

// ---------------------------------------------------------------- bands

void CInPutDlg::BandTouched(int n, int nField) {
  // Makes band n the current one for the graph and lights its label and its edit: 0 frequency, 1
  // Q, 2 gain.
  m_pBand = BandOf(n);
  m_pGraph->RedrawGraph(n);
  HighlightBandLabel(n, true);
  HighlightBandEdit(n, nField, true);
}

void CInPutDlg::OnBandFreqChanged(int n) {
  CFilter* f = BandOf(n);
  if (!f || !Editable()) return;
  m_nFreq = m_bands[static_cast<std::size_t>(n)].freq.spin->GetPos();
  // The model is written only on a real change, but the band is touched either way, so the
  // highlight follows the key.
  if (m_nFreq != f->GetFreq()) f->SetFreq(m_nFreq, true);
  BandTouched(n, 0);
}

void CInPutDlg::OnBandQChanged(int n) {
  CFilter* f = BandOf(n);
  if (!f || !Editable()) return;
  m_nQIndex = m_bands[static_cast<std::size_t>(n)].q.spin->GetPos();
  if (m_nQIndex != f->GetBandwidthIndex()) f->SetBandwidthIndex(m_nQIndex);
  BandTouched(n, 1);
}

void CInPutDlg::OnBandGainChanged(int n) {
  CFilter* f = BandOf(n);
  if (!f || !Editable()) return;
  Band& b = m_bands[static_cast<std::size_t>(n)];
  m_nGainCode = b.gain.spin->GetPos();
  // The fader follows the spin before the model check, so both always show the same code.
  b.fader->SetValue(m_nGainCode);
  if (m_nGainCode != f->GetGainCode()) {
    f->SetGainIndex(m_nGainCode);
    // A gain change can change the band's bypass state in the model, so the box and the page-wide
    // button are read back.
    ShowBandBypass(f->IsBypassed(), n);
    UpdateBypassAllButton();
  }
  BandTouched(n, 2);
}

void CInPutDlg::OnBandSliderMoved(int n, bool bMoved) {
  CFilter* f = BandOf(n);
  if (!f || !Editable()) return;
  Band& b = m_bands[static_cast<std::size_t>(n)];
  m_nGainCode = b.fader->GetValue();
  if (m_nGainCode != f->GetGainCode()) {
    // A fader move drives the spin, the reverse of OnBandGainChanged.
    b.gain.spin->SetPos(m_nGainCode);
    f->SetGainIndex(m_nGainCode);
    ShowBandBypass(f->IsBypassed(), n);
    UpdateBypassAllButton();
  }
  BandTouched(n, 2);
  // After a drag, keyboard focus goes back to the highlighted edit.
  if (bMoved && m_pLitEdit) m_pLitEdit->setFocus();
}

void CInPutDlg::OnBandBypass(int n) {
  CFilter* f = BandOf(n);
  if (!f || !Editable()) return;
  Band& b = m_bands[static_cast<std::size_t>(n)];
  // The new state is the opposite of the box; the box then follows what the model reports, not
  // what was asked.
  m_bBandBypass = !b.bypass->IsChecked();
  f->SetBypass(m_bBandBypass);
  if (f->IsBypassed()) {
    ShowBandBypass(true, n);
  } else {
    // On un-bypass the stored gain shows again; ShowBandBypass had only changed what was shown.
    b.gain.spin->SetPos(f->GetGainCode());
    b.fader->SetValue(f->GetGainCode());
    b.bypass->SetChecked(false);
  }
  UpdateBypassAllButton();
  BandTouched(n, 2);
  if (m_pLitEdit) m_pLitEdit->setFocus();
}

void CInPutDlg::ShowBandBypass(bool bBypassed, int n) {
  Band& b = m_bands[static_cast<std::size_t>(n)];
  b.bypass->SetChecked(bBypassed);
  if (!bBypassed) return;
  // The stored gain stays: clearing the bypass shows it again.
  b.gain.spin->SetPos(kGainZero);
  b.fader->SetValue(kGainZero);
  b.gain.edit->setText(QStringLiteral("0.0"));
}

void CInPutDlg::UpdateBypassAllButton() {
  // False without an input.
  m_bAllBypass = m_pInput && m_pInput->UpdateAllBypassed();
  m_pBypassAll->SetToggled(m_bAllBypass);
}

// Runs when the graph reports a band change: every field of the band is read back from its filter,
// and the gain edit is lit.
void CInPutDlg::ReloadBand(int n) {
  CFilter* f = BandOf(n);
  if (!f) return;
  Band& b = m_bands[static_cast<std::size_t>(n)];
  b.freq.spin->SetPos(f->GetFreq());
  b.q.spin->SetPos(f->GetBandwidthIndex());
  b.gain.spin->SetPos(f->GetGainCode());
  b.fader->SetValue(f->GetGainCode());
  ShowBandBypass(f->IsBypassed(), n);
  UpdateBypassAllButton();
  HighlightBandLabel(n, true);
  HighlightBandEdit(n, 2, true);
  // The graph's released flag is taken and reset here, so focus returns to the lit edit once for
  // each release.
  if (m_pGraph->m_bReleased) {
    m_pGraph->m_bReleased = false;
    if (m_pLitEdit) m_pLitEdit->setFocus();
  }
}

// ---------------------------------------------------------------- page-wide buttons

int CInPutDlg::Ask(const char* pszEn, const char* pszCn) {
  // Returns the message box's answer; callers compare it with kIdYes.
  return m_services.prompts.MessageBox(
      Text(pszEn, pszCn), CMessageBox::kYesNo,
      g_bChineseUi ? CMessageBox::kCaptionPromptCn : CMessageBox::kCaptionPromptEn);
}

void CInPutDlg::OnBypassAll() {
  if (!Editable()) return;
  // Asked before anything changes: a No leaves the model, the page and the graph as they were.
  const bool bNew = !m_pBypassAll->IsToggled();
  // A restore where every band sits at 0 dB would still leave them all bypassed: refused.
  if (!bNew && lumora::model::AllBypassedOnRestore(*m_pInput)) {
    // The button is put back to its bypassed look.
    m_pBypassAll->SetToggled(true);
    return;
  }
  const int nAnswer = bNew ? Ask("Whether ByPass All EQ?", "是否直通全部EQ?")
                           : Ask("Whether Restore All EQ?", "是否恢复全部EQ?");
  if (nAnswer != CMessageBox::kIdYes) {
    // On No, the button shows its previous state again.
    m_pBypassAll->SetToggled(!bNew);
    return;
  }
  ClearBandFocus();
  m_pInput->SetAllBandsBypass(bNew);
  // Read back from the model instead of taking bNew, so the button shows what the bands actually
  // ended up as.
  m_bAllBypass = m_pInput->UpdateAllBypassed();
  for (int n = 0; n < in::kPageBands; ++n) {
    CFilter* f = BandOf(n);
    if (!f) continue;
    // On a restore, spins and faders show the stored gains first; ShowBandBypass then shows zero
    // for any band still bypassed.
    if (!m_bAllBypass) {
      m_bands[static_cast<std::size_t>(n)].gain.spin->SetPos(f->GetGainCode());
      m_bands[static_cast<std::size_t>(n)].fader->SetValue(f->GetGainCode());
    }
    ShowBandBypass(f->IsBypassed(), n);
  }
  // The whole input channel is sent once, after every band has changed.
  m_services.senders.SendInputChannel(m_services.view.CurrentInput());
  m_pBypassAll->SetToggled(m_bAllBypass);
  m_pGraph->RedrawGraph(-1);
}

void CInPutDlg::OnResetAll() {
  if (!Editable()) return;
  if (Ask("Whether the reset All EQ?", "是否复位全部EQ?") != CMessageBox::kIdYes) return;
  // The reset's event reloads the page.
  m_services.senders.ResetInputEq(m_services.view.CurrentInput());
}

void CInPutDlg::OnEqModeSwitch() {
  if (!Editable()) return;
  const bool bGeq = !m_pEqMode->IsToggled();
  const int nAnswer =
      bGeq ? Ask("Whether the PEQ Mode convert to GEQ Mode?", "是否将PEQ模式转换为GEQ模式?")
           : Ask("Whether the GEQ Mode convert to PEQ Mode?", "是否将GEQ模式转换为PEQ模式?");
  if (nAnswer != CMessageBox::kIdYes) return;
  m_bGeqMode = bGeq;
  m_pEqMode->SetToggled(m_bGeqMode);
  // Layout first, then the model, then the reset. The reset's event reloads the bands in the new
  // mode.
  ApplyEqModeLayout(m_bGeqMode);
  m_pInput->SetGeqMode(m_bGeqMode ? 1 : 0);
  m_services.senders.ResetInputEq(m_services.view.CurrentInput());
  m_pGraph->RedrawGraph(-1);
}

void CInPutDlg::ApplyEqModeLayout(bool bGeq) {
  for (int n = 0; n < in::kPageBands; ++n) {
    Band& b = m_bands[static_cast<std::size_t>(n)];
    for (const Field* f : {&b.freq, &b.q}) {
      f->edit->ShowWindow(bGeq ? 0 : 5);
      f->spin->setVisible(!bGeq);
    }
    const int nLast = in::kPageBands - 1;
    if (bGeq) {
      b.gain.edit->setGeometry(in::GeqGainRect(n));
      b.gain.spin->setGeometry(in::GeqGainSpinRect(n));
      b.fader->move(in::GeqFaderRect(n).topLeft());
      b.fader->LoadThumbBitmaps(626, 627, true);
      // The first and the last band get their own track images; the bands between share one.
      b.fader->LoadTrackBitmaps(n == 0 ? 621 : n == nLast ? 622 : 620);
    } else {
      b.gain.edit->setGeometry(BandRect(BandRow::kGain, n));
      b.gain.spin->setGeometry(BandSpinRect(BandRow::kGain, n));
      b.fader->move(BandRect(BandRow::kFader, n).topLeft());
      b.fader->LoadTrackBitmaps(n == 0 ? 624 : n == nLast ? 625 : 623);
    }
  }
  m_pGeqLabel->setVisible(bGeq);
  update();
}

// ---------------------------------------------------------------- highlights and keys

void CInPutDlg::HighlightBandLabel(int n, bool bOn) {
  // At most one label is lit: the old one goes back to normal first. -1 means no label is lit.
  if (m_nLitLabel >= 0)
    m_bands[static_cast<std::size_t>(m_nLitLabel)].label->SetTextColor(kLabelColour);
  m_nLitLabel = -1;
  if (bOn && n >= 0 && n < in::kPageBands) {
    m_bands[static_cast<std::size_t>(n)].label->SetTextColor(kLabelLit);
    m_nLitLabel = n;
  }
}

void CInPutDlg::HighlightBandEdit(int n, int nField, bool bOn) {
  // As with the labels, at most one edit is highlighted; m_pLitEdit is where focus returns after
  // faders and bypass.
  if (m_pLitEdit) m_pLitEdit->SetHighlight(false);
  m_pLitEdit = nullptr;
  if (!bOn || n < 0 || n >= in::kPageBands) return;
  m_pLitEdit = m_bands[static_cast<std::size_t>(n)].Edit(nField);
  m_pLitEdit->SetHighlight(true);
}

void CInPutDlg::SelectBand(int n) {
  HighlightBandLabel(n, true);
  m_pGraph->RedrawGraph(n);
}

void CInPutDlg::ClearBandFocus() {
  HighlightBandLabel(-1, false);
  HighlightBandEdit(-1, 0, false);
  m_pGraph->RedrawGraph(-1);
}

// A ring index is field × kPageBands + band. PEQ steps through frequencies, then Qs, then gains,
// and GEQ only through gains.
int CInPutDlg::RingSize() const { return m_bGeqMode ? in::kPageBands : 3 * in::kPageBands; }

CNumEdit* CInPutDlg::FieldEdit(int nRing) const {
  // The band is ring % kPageBands; in GEQ mode the ring holds only gains, so the field is ignored.
  const Band& b = m_bands[static_cast<std::size_t>(nRing % in::kPageBands)];
  if (m_bGeqMode) return b.gain.edit;
  return b.Edit(nRing / in::kPageBands);
}

int CInPutDlg::RingOf(int nCtrlId) const {
  // For example, id 3652 gives band 2 and field 2, which is ring 2 × kPageBands + 2 in PEQ and
  // ring 2 in GEQ. Frequency and Q ids (fields 0 and 1) give -1 in GEQ mode.
  const int nBand = (nCtrlId - kFreqEdit) % 50;
  const int nField = (nCtrlId - kFreqEdit) / 50;
  // Ids below kFreqEdit, fields above 2 (such as 3700 and above) and bands off the page are not
  // ring fields.
  if (nCtrlId < kFreqEdit || nField > 2 || nBand >= in::kPageBands) return -1;
  if (m_bGeqMode) return nField == 2 ? nBand : -1;
  return nField * in::kPageBands + nBand;
}

void CInPutDlg::FocusRing(int nRing) {
  CNumEdit* e = FieldEdit(nRing);
  e->setFocus(Qt::TabFocusReason);
  SelectBand(nRing % in::kPageBands);
  // The pointer leaves the graph, so a band under it is not picked up instead.
  const QRect rcGraph(m_pGraph->mapToGlobal(QPoint(0, 0)), m_pGraph->size());
  if (rcGraph.contains(QCursor::pos()))
    QCursor::setPos(rcGraph.left(), rcGraph.top() + m_pGraph->height());
}

void CInPutDlg::OnCtrlNavKey(int nCtrlId, int nVirtualKey) {
  const int nRing = RingOf(nCtrlId);
  if (nRing < 0) return;
  const int nSize = RingSize();
  switch (nVirtualKey) {
    case VK_LEFT:
      // Wraps around: from ring 0, Left goes to nSize - 1.
      FocusRing((nRing + nSize - 1) % nSize);
      break;
    case VK_RIGHT:
    case VK_TAB:
      FocusRing((nRing + 1) % nSize);
      break;
    case VK_RETURN:
      // In GEQ mode Return only steps to the next gain; in PEQ it moves through the band's fields,
      // as OnEditEnterKey does.
      if (m_bGeqMode)
        FocusRing((nRing + 1) % nSize);
      else
        OnEditEnterKey(nCtrlId);
      break;
    case VK_ESCAPE:
      // Focus goes to the page itself, which leaves the ring.
      setFocus();
      break;
    default:
      break;
  }
}

void CInPutDlg::OnEditEnterKey(int nCtrlId) {
  const int nRing = RingOf(nCtrlId);
  if (nRing < 0) return;
  const int nBand = nRing % in::kPageBands, nField = nRing / in::kPageBands;
  // Frequency -> Q -> gain of the band, then the next band's frequency.
  if (nField < 2)
    FocusRing(nRing + in::kPageBands);
  else
    FocusRing((nBand + 1) % in::kPageBands);
}

// Does nothing while any band edit already has focus.
void CInPutDlg::FocusFirstField() {
  for (const Band& b : m_bands)
    for (const Field* f : {&b.freq, &b.q, &b.gain})
      if (f->edit->hasFocus()) return;
  FocusRing(0);
}

bool CInPutDlg::eventFilter(QObject* pWatched, QEvent* e) {
  // Tab never leaves the ring: it steps to the next field as Right does.
  if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Tab) {
    if (auto* pEdit = qobject_cast<CNumEdit*>(pWatched)) {
      const int nId = pEdit->GetDlgCtrlID();
      // Posted rather than handled at once, so the move runs after this key event is finished.
      // Returning true stops Qt's own Tab focus chain.
      lumora::platform::PostMessageTo(this, kNavMessage, static_cast<std::uintptr_t>(nId),
                                      VK_RIGHT);
      return true;
    }
  }
  return QWidget::eventFilter(pWatched, e);
}

bool CInPutDlg::event(QEvent* e) {
  // Every posted message is taken here, including unknown ones; all other events go to QWidget.
  if (!lumora::platform::PostedMessage::IsPostedMessage(e)) return QWidget::event(e);
  const auto* pMsg = static_cast<lumora::platform::PostedMessage*>(e);
  const auto wParam = static_cast<int>(pMsg->WParam());
  const auto lParam = static_cast<int>(pMsg->LParam());
  switch (pMsg->Message()) {
    case WM_INPUT_SELECTED:
      OnInputSelected(lParam);
      break;
    case WM_GRAPH_BAND_CHANGED:
      // Only the bands this page shows, of the input it shows.
      if (lParam == m_services.view.CurrentInput() && wParam >= 0 && wParam < in::kPageBands &&
          Editable())
        ReloadBand(wParam);
      break;
    case kNavMessage:
      // The control id and the virtual key, as eventFilter posts them.
      OnCtrlNavKey(wParam, lParam);
      break;
    case kEnterMessage:
      OnEditEnterKey(wParam);
      break;
    default:
      break;
  }
  return true;
}

// ---------------------------------------------------------------- language and painting

void CInPutDlg::ApplyLanguage() {
  const bool bCn = g_bChineseUi;
  if (bCn) {
    m_pReset->SetBitmaps(7004, 7003, 7003, 7004, 7003, 7003);
    m_pReset->SetDisabledBitmaps(7012, 7013);
    m_pBypassAll->SetBitmaps(7000, 7005, 7005, 7002, 7001, 7001);
    m_pBypassAll->SetDisabledBitmaps(7010, 7011);
    m_pEqMode->SetBitmaps(744, 747, 747, 746, 745, 745);
    m_pEqMode->SetDisabledBitmaps(753, 755);
  } else {
    m_pReset->SetBitmaps(359, 360, 360, 359, 360, 360);
    m_pReset->SetDisabledBitmaps(7022, 7023);
    m_pBypassAll->SetBitmaps(8820, 8821, 8821, 8822, 8823, 8823);
    m_pBypassAll->SetDisabledBitmaps(7020, 7021);
    m_pEqMode->SetBitmaps(740, 743, 743, 742, 741, 741);
    m_pEqMode->SetDisabledBitmaps(749, 751);
  }
  for (int v = 0; v < in::kVariants; ++v) {
    // Each variant button takes three images in a row from its language's base: variant 1 in
    // English uses 682, 683 and 684.
    const int b = (bCn ? 4420 : 679) + 3 * v;
    m_pVariantBtn[static_cast<std::size_t>(v)]->SetBitmaps(b, b + 1, b + 2, b + 2, b + 2, b + 2);
  }
  const int nWay = bCn ? 3140 : 3150;
  m_pOneWay->SetBitmaps(nWay, nWay + 1, nWay + 2, nWay + 2, nWay + 2, nWay + 2);
  m_pTwoWay->SetBitmaps(nWay + 3, nWay + 4, nWay + 5, nWay + 5, nWay + 5, nWay + 5);
  // The GEQ label's toggled state follows the language.
  m_pGeqLabel->SetToggled(bCn);
  ShowInputTitle();
  ShowInputName();
  // Also picks the input buttons' images again for the new language.
  UpdateEditEnable();
  m_pStrip->LoadSkins();
  update();
}

QWidget* CInPutDlg::Control(int nId) const { return lumora::panels::FindControl(*this, nId); }

void CInPutDlg::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), CSkin::Rgb(skincolor::kPanel));
  p.drawPixmap(0, 0, CSkin::Pixmap(g_bChineseUi ? 389 : 383));
  p.setFont(g_fontArial12);
  for (const auto& item : in::InputPageItems()) {
    // In GEQ mode the PEQ row captions are skipped; other items are not captions and are not drawn
    // here.
    if (item.kind == in::ItemKind::kPeqCaption && m_bGeqMode) continue;
    if (item.kind != in::ItemKind::kCaption && item.kind != in::ItemKind::kPeqCaption) continue;
    // Section headings of the left column and the strip's side stand out from row captions.
    const bool bSection = item.rc.left() < 220 || item.rc.top() >= 462;
    p.setPen(bSection ? kSectionColour : kCaptionColour);
    p.drawText(item.rc, Qt::AlignLeft | Qt::AlignVCenter,
               Text(item.pszCaptionEn, item.pszCaptionCn));
  }
}
