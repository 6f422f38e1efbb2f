#include "panels/output/MasterControls.h"

#include <QLabel>
#include <algorithm>

#include "controls/BitButton.h"
#include "controls/BitmapSlider.h"
#include "controls/ControlIds.h"
#include "controls/NumEdit.h"
#include "controls/NumSpin.h"
#include "controls/SharedResources.h"
#include "controls/Skin.h"
#include "controls/dialogs/ViewMessages.h"
#include "model/DeviceImage.h"
#include "model/Globals.h"
#include "model/KTVData.h"
#include "model/OutData.h"
#include "model/SpeakerRoles.h"
#include "model/SystemItems.h"
#include "model/SystemValues.h"
#include "panels/output/OutputLayout.h"
#include "panels/output/PageControls.h"

using lumora::model::ReadSystemValue;
using lumora::model::SourceVolumeValue;
using lumora::model::SystemValue;
using lumora::model::WriteSystemValue;
using lumora::panels::ItemRect;
using lumora::panels::PageControl;

namespace {
int SourceType() { return ReadSystemValue(SystemValue::kInputType); }
}  // namespace

CMasterControls::CMasterControls(COutputDlg& page, const lumora::PageServices& services)
    : QObject(&page), m_page(page), m_services(services) {
  m_pMasterEdit = PageControl<CNumEdit>(page, 2572);
  m_pMasterSpin = PageControl<CNumSpin>(page, 2573);
  m_pMasterSlider = PageControl<CBitmapSlider>(page, 2571);
  m_pMasterOn = PageControl<CBitButton>(page, 2574);
  // A source without a volume byte turns the fader off, and it keeps showing the last volume the
  // field shows: an off fader draws the greyed cap, not none.
  m_pMasterSlider->SetThumbMaskBitmap(4410);
  m_pPhase = PageControl<CBitButton>(page, 4001);
  connect(m_pMasterEdit, &CNumEdit::command, this, [this](int) { OnMasterVolume(); });
  connect(m_pMasterSpin, &CNumSpin::command, this, [this](int) { OnMasterVolume(); });
  connect(m_pMasterSlider, &CBitmapSlider::sliderMoving, this,
          [this](int, int) { OnMasterSlider(false); });
  connect(m_pMasterSlider, &CBitmapSlider::sliderMoved, this,
          [this](int, int) { OnMasterSlider(true); });
  connect(m_pMasterOn, &CBitButton::command, this, [this](int) { OnMasterMute(); });
  connect(m_pPhase, &CBitButton::command, this, [this](int) { OnPhase(); });
  for (int u = 0; u < 3; ++u) {
    m_units[u] = PageControl<CBitButton>(page, 2683 + u);
    connect(m_units[u], &CBitButton::command, this, [this, u](int) { SetDelayUnit(u + 1); });
  }
  m_units[m_services.view.DelayUnit() - 1]->SetToggled(true);
  if (auto* b = PageControl<CBitButton>(page, 5689))
    connect(b, &CBitButton::command, this, [this](int) { OnLevelPageButton(); });

  // The phase labels share one place beside the phase key; one of them shows.
  for (int nId : {5084, 5085}) {
    auto* s = new QLabel(&page);
    lumora::controls::SetControlId(*s, nId);
    s->setPixmap(CSkin::Pixmap(nId == 5084 ? 712 : 713));
    s->setGeometry(ItemRect(5084));
    (nId == 5084 ? m_pPhaseNormal : m_pPhaseInverted) = s;
  }
  AfterReload();
  ShowMasterVolume();
}

void CMasterControls::StoreVolume(int nValue) {
  const auto value = SourceVolumeValue(SourceType());
  if (!value || ReadSystemValue(*value) == nValue) return;
  if (ReadSystemValue(SystemValue::kMasterOn) == 0) {
    // A volume change while muted brings the sound back.
    WriteSystemValue(SystemValue::kMasterOn, 1);
    m_pMasterOn->SetToggled(true);
  }
  // Both items wait for the change walk's master place, which builds them from the bytes as
  // they stand then: a drag marks them again at every move, and the channels keep their turns.
  m_services.senders.SetSystemValue(*value, nValue);
  m_services.senders.SetMasterDirty(true);
}

void CMasterControls::OnMasterVolume() {
  if (!SourceVolumeValue(SourceType())) return;
  m_services.senders.BeginSourceSwitch();
  const int v = m_pMasterSpin->GetPos();
  m_pMasterSlider->SetValue(v);
  StoreVolume(v);
}

void CMasterControls::OnMasterSlider(bool bMoved) {
  if (!SourceVolumeValue(SourceType())) return;
  m_services.senders.BeginSourceSwitch();
  const int v = m_pMasterSlider->GetValue();
  m_pMasterSpin->SetPos(v);
  StoreVolume(v);
  if (bMoved) m_pMasterEdit->setFocus();
}

void CMasterControls::OnMasterMute() {
  m_services.senders.BeginSourceSwitch();
  const bool bOn = ReadSystemValue(SystemValue::kMasterOn) == 0;
  WriteSystemValue(SystemValue::kMasterOn, bOn ? 1 : 0);
  m_services.senders.SetMasterDirty(true);
  m_pMasterOn->SetToggled(bOn);
}

void CMasterControls::ShowMasterVolume() {
  const auto value = SourceVolumeValue(SourceType());
  // The source types with no volume byte would store nothing: their control is off.
  for (QWidget* w : {static_cast<QWidget*>(m_pMasterEdit), static_cast<QWidget*>(m_pMasterSpin)})
    w->setEnabled(value.has_value());
  m_pMasterSlider->Enable(value.has_value());
  if (value) {
    const int v = ReadSystemValue(*value);
    m_pMasterSpin->SetPos(v);
    m_pMasterSlider->SetValue(v);
  }
  m_pMasterOn->SetToggled(ReadSystemValue(SystemValue::kMasterOn) != 0);
}

void CMasterControls::SetDelayUnit(int nUnit) {
  if (nUnit < 1 || nUnit > 3) return;
  if (nUnit == m_services.view.DelayUnit() && m_units[nUnit - 1]->IsToggled()) return;
  // The level page shares the unit, so the key lit here need not be the old unit's.
  for (int u = 1; u <= 3; ++u) m_units[u - 1]->SetToggled(u == nUnit);
  m_services.view.SetDelayUnit(nUnit);
  emit delayUnitChanged(nUnit);
}

void CMasterControls::ShowPhaseLabel(bool bInverted) {
  m_pPhaseInverted->setVisible(bInverted);
  m_pPhaseNormal->setVisible(!bInverted);
}

void CMasterControls::OnPhase() {
  CKTV_OutData* out = m_services.data.GetOutput(m_services.view.CurrentOutput());
  const bool bInverted = out->GetPolarity() == 0;
  m_pPhase->SetToggled(bInverted);
  ShowPhaseLabel(bInverted);
  out->SetPolarity(bInverted ? 1 : 0);
  // The output's strip (and a linked partner's, which the model turns too) shows it at once.
  m_page.RefreshPhases();
}

void CMasterControls::ShowPhase() {
  const bool bInverted =
      m_services.data.GetOutput(m_services.view.CurrentOutput())->GetPolarity() != 0;
  m_pPhase->SetToggled(bInverted);
  ShowPhaseLabel(bInverted);
}

void CMasterControls::OnLevelPageButton() {
  m_services.host.PostViewMessage(WM_SHOW_LEVEL_PAGE, 0, 0);
}

void CMasterControls::AfterReload() { ShowPhase(); }
