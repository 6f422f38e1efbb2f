/*
 * Builds and runs one mixer strip: six rows of level edit, fader, on/off button and a hidden
 * input-enable button, of which the first two or six are shown, depending on the layout source
 * type. Levels reach the controls from the output object through RefreshStrip and ShowLevel. They
 * go back through the handlers, which all end in WriteRow and so in WriteMix, under whichever
 * source plays at that moment. m_anRemembered holds each row's last applied level: the edit
 * handler compares against it and the on/off button restores from it. SetupStrip creates the rows,
 * so it has to run before any handler or refresh touches them.
 */
#include "panels/input/RouteMixCom.h"

#include <QEvent>
#include <QKeyEvent>
#include <QPainter>

#include "controls/BitButton.h"
#include "controls/BitmapSlider.h"
#include "controls/ControlIds.h"
#include "controls/NumEdit.h"
#include "controls/NumSpin.h"
#include "controls/Skin.h"
#include "controls/VirtualKey.h"
#include "controls/dialogs/DialogUnits.h"
#include "model/Globals.h"
#include "model/OutData.h"
#include "model/SystemValues.h"
#include "panels/PageDialog.h"
#include "panels/input/PopuMixInput.h"

namespace lumora::panels {

// Read anew at every call, so reads and writes follow a source change made while the mixer is
// open.
int ActiveSourceType() { return model::ReadSystemValue(model::SystemValue::kActiveSource); }

// Type 1 or 3 gives 6; any other value, unknown ones included, gives 2.
int MixRowsOf(int nSourceType) { return nSourceType == 1 || nSourceType == 3 ? 6 : 2; }

// Type 4 or an unknown type gives false: its two rows are laid out but keep no value.
bool MixRowsStore(int nSourceType) {
  return nSourceType == 1 || nSourceType == 2 || nSourceType == 3 || nSourceType == 5;
}

int ReadMix(const CKTV_OutData& out, int nSourceType, int nRow) {
  // Rows outside 1..6, such as 0 or 7, read as 0.
  if (nRow < 1 || nRow > 6) return 0;
  switch (nSourceType) {
    case 1:
      return out.GetHiLevelMix(nRow - 1);
    case 3:
      return out.GetAuxMix(nRow - 1);
    case 2:
    case 5:
      // Bluetooth and AUX3 share one left/right pair: row 1 is left, row 2 is right, and rows 3-6
      // read 0.
      return nRow == 1 ? out.GetBluetoothMixL() : nRow == 2 ? out.GetBluetoothMixR() : 0;
    default:
      return 0;
  }
}

bool WriteMix(CKTV_OutData& out, int nSourceType, int nRow, int nLevel) {
  if (nRow < 1 || nRow > 6) return false;
  // The level is pinned before the byte cast, so 150 writes 100 and -5 writes 0 instead of
  // wrapping.
  const auto v = static_cast<std::uint8_t>(std::clamp(nLevel, 0, 100));
  using Setter = void (CKTV_OutData::*)(std::uint8_t);
  // Row r uses entry r-1; the range check above keeps the index within 0..5.
  static constexpr Setter kHiLevel[6] = {
      &CKTV_OutData::SetHiLevelMix1, &CKTV_OutData::SetHiLevelMix2, &CKTV_OutData::SetHiLevelMix3,
      &CKTV_OutData::SetHiLevelMix4, &CKTV_OutData::SetHiLevelMix5, &CKTV_OutData::SetHiLevelMix6};
  static constexpr Setter kAux[6] = {&CKTV_OutData::SetAuxMix1, &CKTV_OutData::SetAuxMix2,
                                     &CKTV_OutData::SetAuxMix3, &CKTV_OutData::SetAuxMix4,
                                     &CKTV_OutData::SetAuxMix5, &CKTV_OutData::SetAuxMix6};
  switch (nSourceType) {
    case 1:
      (out.*kHiLevel[nRow - 1])(v);
      return true;
    case 3:
      (out.*kAux[nRow - 1])(v);
      return true;
    case 2:
    case 5:
      // Rows 3-6 of these types write nothing and report false.
      if (nRow == 1) out.SetBluetoothMixL(v);
      if (nRow == 2) out.SetBluetoothMixR(v);
      return nRow <= 2;
    default:
      return false;
  }
}

}  // namespace lumora::panels

namespace {

using lumora::dialogs::DluRect;
using lumora::dialogs::kArial7;

// Tops of row k's edit, slider, on/off and input-enable button, in dialog units.
constexpr int kRowTops[CRouteMixCom::kRows][4] = {{14, 3, 30, 36},      {71, 60, 87, 93},
                                                  {128, 118, 144, 150}, {186, 176, 202, 208},
                                                  {244, 233, 259, 265}, {301, 290, 316, 322}};
// Edit and button placement in dialog units, turned into pixels per row through DluRect with the
// kArial7 metrics.
constexpr int kEditX = 18, kEditW = 24, kEditH = 9, kSliderX = 58, kButtonX = 13, kButtonW = 16,
              kButtonH = 8;
// The fader's track picture fixes its size; it fits between two rows.
constexpr int kFaderW = 30, kFaderH = 62;
constexpr NumKind kMixLevelKind = NumKind::kClampedInteger;

}  // namespace

CRouteMixCom::CRouteMixCom(CPopuMixInput& owner, int nOutput, CKTV_OutData* pOut, int nSourceType)
    : QWidget(&owner),
      m_owner(owner),
      m_nOutput(nOutput),
      m_pOut(pOut),
      m_nLayoutType(nSourceType) {
  QFont f(QStringLiteral("Arial"));
  f.setPixelSize(9);
  setFont(f);
}

// Only the high level and AUX layouts are tall, matching the six rows MixRowsOf gives them.
bool CRouteMixCom::Tall() const { return m_nLayoutType == 1 || m_nLayoutType == 3; }

void CRouteMixCom::SetupStrip() {
  // Both come from the layout type fixed at construction, not from the source now playing, so the
  // strip keeps its shape while the mixer is open.
  const bool bStores = lumora::panels::MixRowsStore(m_nLayoutType);
  const int nRows = lumora::panels::MixRowsOf(m_nLayoutType);
  for (int k = 0; k < kRows; ++k) {
    Row& r = m_rows[static_cast<std::size_t>(k)];
    const int* tops = kRowTops[k];
    // The field is limited to 0..100 with step 1; its spin is hidden below, but the spin position
    // stays the value every handler reads and writes.
    r.field = lumora::panels::MakeNumField(this, kEditIds[k], kSpinIds[k], kMixLevelKind, 1.0, 0,
                                           QString(), 0, 100);
    r.field.edit->setGeometry(DluRect(kEditX, tops[0], kEditW, kEditH, kArial7));
    r.field.edit->SetLimitText(3);
    // The strip filters the edit's keys so that Tab, Escape and Enter are handled in eventFilter.
    r.field.edit->installEventFilter(this);
    r.field.spin->hide();
    r.slider = new CBitmapSlider(this, kSliderIds[k]);
    const QRect rcSlider = DluRect(kSliderX, tops[1], 0, 0, kArial7);
    // Only the top-left corner comes from dialog units; the size is fixed in pixels.
    r.slider->setGeometry(rcSlider.left(), rcSlider.top(), kFaderW, kFaderH);
    r.slider->LoadTrackBitmaps(863, 863);
    r.slider->LoadThumbBitmaps(868, 867, true);
    r.slider->SetRange(0, 100);
    r.slider->SetMargins(6, 7, 1, 6);
    r.slider->EnableMouseMoveNotify(true);
    r.slider->SetBuddyEdit(r.field.edit);
    r.field.edit->SetBuddySlider(r.slider);
    r.onOff = new CBitButton(this, kOnOffIds[k]);
    r.onOff->setGeometry(DluRect(kButtonX, tops[2], kButtonW, kButtonH, kArial7));
    r.onOff->SetBitmaps(865, 864, 866, 866, 866, 865);
    r.onOff->SetDisabledBitmaps(865, 865);
    r.enable = new CBitButton(this, kEnableIds[k]);
    r.enable->setGeometry(DluRect(kButtonX, tops[3], kButtonW, kButtonH, kArial7));
    r.enable->hide();  // the template keeps the input-enable buttons hidden

    // The live move and the final move both go to the same handler, so the model follows the fader
    // during the drag, not only on release.
    connect(r.slider, &CBitmapSlider::sliderMoving, this, [this](int nId) { OnSliderMoved(nId); });
    connect(r.slider, &CBitmapSlider::sliderMoved, this, [this](int nId) { OnSliderMoved(nId); });
    // k is captured by value, so each lambda acts on its own row.
    connect(r.field.edit, &CNumEdit::command, this, [this, k] { OnMixLevelEdit(k); });
    connect(r.field.spin, &CNumSpin::command, this, [this, k] { OnMixLevelEdit(k); });
    connect(r.field.edit, &CNumEdit::ctrlNavKey, this,
            [this](int nId, int nKey) { OnCtrlNavKey(nId, nKey); });
    connect(r.onOff, &CBitButton::command, this, [this, k] { OnMixRowOnOff(k); });
    connect(r.enable, &CBitButton::command, this, [this, k] { OnMixInputEnable(k); });

    // Rows past the layout lie below the strip; rows of a source without mix values show 0 and
    // take no edit, since nothing would keep it.
    const bool bShown = k < nRows;
    for (QWidget* w : {static_cast<QWidget*>(r.field.edit), static_cast<QWidget*>(r.slider),
                       static_cast<QWidget*>(r.onOff)}) {
      w->setVisible(bShown);
      w->setEnabled(bShown && bStores);
    }
    r.slider->Enable(bShown && bStores);
  }
  // Bitmaps, values and size are set last, once every row exists, since each of these steps walks
  // all six rows.
  SkinEnableButtons();
  RefreshStrip();
  // Uses the strip's own constants, not the dialog's: type 1 gives 124 by 510, type 2 gives 124 by
  // 164.
  resize(kWidth, Tall() ? kTallHeight : kShortHeight);
}

void CRouteMixCom::SkinEnableButtons() {
  const int* ids = nullptr;
  static constexpr int kChinese[6] = {855, 854, 857, 857, 856, 855};
  static constexpr int kEnglish[6] = {859, 858, 862, 862, 860, 859};
  // The choice follows g_bChineseUi at the time of the call, so calling this again picks up a
  // language change.
  ids = g_bChineseUi ? kChinese : kEnglish;
  for (Row& r : m_rows) r.enable->SetBitmaps(ids[0], ids[1], ids[2], ids[3], ids[4], ids[5]);
}

void CRouteMixCom::Bind(CKTV_OutData* pOut) {
  // The pointer is borrowed and may be null; RefreshStrip then shows 0 in every row.
  m_pOut = pOut;
  RefreshStrip();
}

void CRouteMixCom::ShowLevel(int k, int v) {
  Row& r = m_rows[static_cast<std::size_t>(k)];
  r.field.spin->SetPos(v);
  r.slider->SetValue(v);
  r.onOff->SetToggled(v != 0);
}

void CRouteMixCom::RefreshStrip() {
  const int nRows = lumora::panels::MixRowsOf(m_nLayoutType);
  // Which rows are shown comes from the layout type, but values are read under the source playing
  // now: a Bluetooth layout with the AUX source playing shows AUX mixes 1 and 2 in rows 1 and 2.
  const int nSource = lumora::panels::ActiveSourceType();
  for (int k = 0; k < kRows; ++k) {
    const int v = k < nRows && m_pOut ? lumora::panels::ReadMix(*m_pOut, nSource, k + 1) : 0;
    // The remembered level is reset to what is shown, so the next edit and on/off compare against
    // the reloaded value.
    m_anRemembered[static_cast<std::size_t>(k)] = v;
    ShowLevel(k, v);
  }
  update();
}

void CRouteMixCom::WriteRow(int k, int v) {
  // Under the source the device plays now, whatever the rows were laid out for.
  if (m_pOut) lumora::panels::WriteMix(*m_pOut, lumora::panels::ActiveSourceType(), k + 1, v);
}

void CRouteMixCom::ApplyLevel(int k, int v) {
  // Remembers, writes, then lights the button when v is above 0; the caller sets the other
  // controls.
  m_anRemembered[static_cast<std::size_t>(k)] = v;
  WriteRow(k, v);
  m_rows[static_cast<std::size_t>(k)].onOff->SetToggled(v != 0);
}

void CRouteMixCom::OnSliderMoved(int nSliderId) {
  for (int k = 0; k < kRows; ++k) {
    // A slider id that matches no row is ignored.
    if (kSliderIds[k] != nSliderId) continue;
    Row& r = m_rows[static_cast<std::size_t>(k)];
    const int v = r.slider->GetValue();
    // The hidden spin is kept equal to the fader, so the edit handler and the on/off button read
    // the same level.
    r.field.spin->SetPos(v);
    ApplyLevel(k, v);
    return;
  }
}

void CRouteMixCom::OnMixLevelEdit(int k) {
  Row& r = m_rows[static_cast<std::size_t>(k)];
  // The spin position is the level the field holds after the edit.
  const int v = r.field.spin->GetPos();
  // Typing the level the row already has is no edit.
  if (v == m_anRemembered[static_cast<std::size_t>(k)]) return;
  r.field.spin->SetPos(v);
  r.slider->SetValue(v);
  ApplyLevel(k, v);
}

void CRouteMixCom::OnMixRowOnOff(int k) {
  Row& r = m_rows[static_cast<std::size_t>(k)];
  int& nRemembered = m_anRemembered[static_cast<std::size_t>(k)];
  // Switching off saves the current level, then shows and writes 0: a row at 40 drops to 0 and
  // keeps 40 for later.
  if (r.onOff->IsToggled()) {
    nRemembered = r.field.spin->GetPos();
    ShowLevel(k, 0);
    WriteRow(k, 0);
    r.onOff->SetToggled(false);
    return;
  }
  // Switching on restores the saved level, or 100 when it was 0: a row dragged down to 0 and then
  // switched on comes back at 100.
  if (nRemembered == 0) nRemembered = 100;
  ShowLevel(k, nRemembered);
  WriteRow(k, nRemembered);
  r.onOff->SetToggled(true);
}

void CRouteMixCom::OnMixInputEnable(int k) {
  if (!m_pOut) return;
  Row& r = m_rows[static_cast<std::size_t>(k)];
  // Bit k of the output's mask belongs to row k, so row 2 uses 0x04.
  std::uint8_t byMask = m_pOut->GetMixInputMask();
  const auto bit = static_cast<std::uint8_t>(1u << k);
  // A lit button clears the bit and an unlit one sets it; the button is flipped only after the
  // mask has been computed from its old state.
  byMask = r.enable->IsToggled() ? static_cast<std::uint8_t>(byMask & ~bit)
                                 : static_cast<std::uint8_t>(byMask | bit);
  r.enable->SetToggled(!r.enable->IsToggled());
  m_pOut->SetMixInputMask(byMask);
}

void CRouteMixCom::OnCtrlNavKey(int nEditId, int nKey) {
  // Only the edits of rows 1-4 navigate; r is the 1-based row, and the edits of rows 5 and 6
  // return at once.
  int r = -1;
  for (int k = 0; k < 4; ++k)
    if (kEditIds[k] == nEditId) r = k + 1;
  if (r < 0) return;
  // Only source type 1 uses the six-row wrap tables; any other type, AUX included, uses the
  // two-row ones.
  const bool bSix = m_owner.SourceType() == 1;
  int nStrip = m_nOutput, nRow = r;
  if (nKey == VK_RIGHT || nKey == VK_RETURN || nKey == VK_TAB) {
    // Moving right from strip 7 wraps to strip 0 and steps the row by the table: with six rows
    // 1→2→3→4→1, with two rows 1↔2 and 3→4→1.
    if (m_nOutput < 7) {
      ++nStrip;
    } else {
      nStrip = 0;
      static constexpr int kNextSix[5] = {0, 2, 3, 4, 1}, kNextTwo[5] = {0, 2, 1, 4, 1};
      nRow = bSix ? kNextSix[r] : kNextTwo[r];
    }
  } else if (nKey == VK_LEFT) {
    if (m_nOutput > 0) {
      --nStrip;
    } else {
      // Moving left from strip 0 wraps to strip 7 and steps the row back: with six rows 1→4, 2→1,
      // 3→2, 4→3; with two rows 1↔2, 3→2, 4→3.
      nStrip = 7;
      static constexpr int kPrevSix[5] = {0, 4, 1, 2, 3}, kPrevTwo[5] = {0, 2, 1, 2, 3};
      nRow = bSix ? kPrevSix[r] : kPrevTwo[r];
    }
  } else {
    // Up, Down and any other key leave the focus alone.
    return;
  }
  CNumEdit* e = m_owner.Strip(nStrip).Edit(nRow - 1);
  // A target row that is hidden or disabled, such as row 3 in a two-row layout, leaves the focus
  // where it is.
  if (e->isVisible() && e->isEnabled()) e->setFocus(Qt::TabFocusReason);
}

bool CRouteMixCom::eventFilter(QObject* pWatched, QEvent* e) {
  if (e->type() == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(e);
    auto* edit = qobject_cast<CNumEdit*>(pWatched);
    if (edit && k->key() == Qt::Key_Tab) {
      // Tab moves on like Right, not along Qt's focus chain.
      const int nId = edit->GetDlgCtrlID();
      // Queued, so the focus moves only after the filter has finished with the key event.
      QMetaObject::invokeMethod(
          this, [this, nId] { OnCtrlNavKey(nId, VK_RIGHT); }, Qt::QueuedConnection);
      return true;
    }
    const bool bEnter = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
    const bool bLowRow =
        edit && (edit->GetDlgCtrlID() == kEditIds[4] || edit->GetDlgCtrlID() == kEditIds[5]);
    // Escape, and Enter in the rows no key leads out of, take the level and leave the field.
    if (edit && (k->key() == Qt::Key_Escape || (bEnter && bLowRow))) {
      // The focus goes to the strip itself, and returning true keeps the key from the edit.
      setFocus(Qt::OtherFocusReason);
      return true;
    }
  }
  return QWidget::eventFilter(pWatched, e);
}

QWidget* CRouteMixCom::Control(int nId) const { return lumora::panels::FindControl(*this, nId); }

void CRouteMixCom::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing, true);
  // A half-pixel inset puts the 1-pixel edge on whole pixels while antialiasing is on.
  const QRectF body = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  p.setPen(QPen(CSkin::Rgb(skincolor::kEdge), 1));
  p.setBrush(CSkin::Rgb(skincolor::kPanelLight));
  p.drawRoundedRect(body, 6, 6);
  // A thin rule between the rows in use.
  const int nRows = lumora::panels::MixRowsOf(m_nLayoutType);
  p.setPen(QPen(CSkin::Rgb(skincolor::kPanelDeep), 1));
  for (int k = 1; k < nRows; ++k) {
    // Each rule sits 4 pixels above row k's fader top, so six rows give five rules and two rows
    // give one.
    const int y = DluRect(0, kRowTops[k][1], 0, 0, kArial7).top() - 4;
    p.drawLine(QPointF(6, y + 0.5), QPointF(width() - 6, y + 0.5));
  }
}
