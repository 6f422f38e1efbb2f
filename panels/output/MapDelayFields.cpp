/*
 * Builds the page's hidden, disabled delay fields and group-link buttons, and maps each output to
 * the field of its role's place through m_entry. A committed field or a spin step goes through the
 * output stored in the field's spin index, so Bind must run before a field can act on an output;
 * link-button presses flip the shared speaker-group flag and set the group's fields read-only to
 * match.
 */
#include "panels/output/MapDelayFields.h"

#include <QWidget>

#include "controls/BtnPng.h"
#include "controls/NumEdit.h"
#include "controls/NumSpin.h"
#include "model/KTVData.h"
#include "model/OutData.h"
#include "model/SpeakerGroups.h"
#include "panels/CarDelayFields.h"

using lumora::panels::CarGroup;
using lumora::panels::kCarOutputs;
using lumora::panels::kDelayFields;

CMapDelayFields::CMapDelayFields(CKTV_Data& data, QWidget* pPage, int nUnit,
                                 std::function<void(int)> delayChanged)
    : QObject(pPage), m_data(data), m_delayChanged(std::move(delayChanged)), m_nUnit(nUnit) {
  // -1 marks an output with no field; FieldOfOutput hands it back as-is, and every caller checks
  // for a negative value before indexing m_fields.
  m_entry.fill(-1);
  for (int k = 0; k < kDelayFields; ++k) {
    lumora::panels::NumField& fd = m_fields[static_cast<std::size_t>(k)];
    fd = lumora::panels::MakeCarDelayField(pPage, k, m_nUnit);
    // Both the edit and the spin stay hidden and disabled; they exist for the values they hold and
    // for the signals they carry.
    for (QWidget* w : {static_cast<QWidget*>(fd.edit), static_cast<QWidget*>(fd.spin)}) {
      w->hide();
      w->setEnabled(false);
    }
    connect(fd.edit, &CNumEdit::command, this, [this, k](int) { OnDelayField(k); });
    connect(fd.spin, &CNumSpin::command, this, [this, k](int) { OnDelayField(k); });
    // numSpinStep carries the spin's control id rather than k, so OnSpinDelta must turn the id
    // back into a field index.
    connect(fd.spin, &CNumSpin::numSpinStep, this,
            [this](int nId, int nDelta) { OnSpinDelta(nId, nDelta); });
  }
  // Button j has id kGroupLinkFirst + j, and OnDelayLink relies on that same offset to find a
  // button in m_links.
  for (int j = 0; j < 12; ++j) {
    auto* b = new CBtnPng(pPage, lumora::panels::kGroupLinkFirst + j);
    b->hide();
    b->setEnabled(false);
    const int nId = lumora::panels::kGroupLinkFirst + j;
    connect(b, &CBtnPng::command, this, [this, nId](int) { OnDelayLink(nId); });
    m_links[static_cast<std::size_t>(j)] = b;
  }
}

// Outputs outside the car range are ignored; a role without a field stores -1 and leaves every
// spin alone. When two outputs bind to one field, the later Bind owns the spin index.
void CMapDelayFields::Bind(int nRole, int nOutput) {
  if (nOutput < 0 || nOutput >= kCarOutputs) return;
  const int k = lumora::panels::PlaceOfRole(nRole).nDelayField;
  m_entry[static_cast<std::size_t>(nOutput)] = k;
  if (k >= 0) m_fields[static_cast<std::size_t>(k)].spin->SetIndex(nOutput);
}

void CMapDelayFields::ShowDelays() {
  for (int n = 0; n < kCarOutputs; ++n) {
    const int k = FieldOfOutput(n);
    // An output that GetOutput does not give, or that has no field, is skipped; its spin keeps
    // whatever it held.
    if (const CKTV_OutData* out = m_data.GetOutput(n); out && k >= 0)
      m_fields[static_cast<std::size_t>(k)].spin->SetPos(out->GetDelay());
  }
}

int CMapDelayFields::FieldOfOutput(int nOutput) const {
  return nOutput >= 0 && nOutput < kCarOutputs ? m_entry[static_cast<std::size_t>(nOutput)] : -1;
}

void CMapDelayFields::OnDelayField(int k) {
  // The output comes from the field's spin index, set by Bind, and not from m_entry; a field no
  // output was bound to does nothing unless its spin already holds an index in range.
  const int n = m_fields[static_cast<std::size_t>(k)].spin->GetIndex();
  if (n >= 0 && n < kCarOutputs && m_delayChanged) m_delayChanged(n);
}

void CMapDelayFields::OnSpinDelta(int nSpinId, int nDelta) {
  const int k = nSpinId - lumora::panels::kDelaySpinBase;
  if (k < 0 || k >= kDelayFields) return;
  const int n = m_fields[static_cast<std::size_t>(k)].spin->GetIndex();
  // Only the sign of the step counts: a delta of +3 steps the linked delays by +1. The callback
  // maps each output to its field's spin, or null where it has none.
  lumora::panels::StepLinkedDelays(
      m_data, n, nDelta > 0 ? 1 : -1, m_nUnit, [this](int nOut) -> CNumSpin* {
        const int f = FieldOfOutput(nOut);
        return f < 0 ? nullptr : m_fields[static_cast<std::size_t>(f)].spin;
      });
}

void CMapDelayFields::OnDelayLink(int nButton) {
  const CarGroup group = lumora::panels::GroupOfLinkButton(nButton);
  if (group == CarGroup::kNone) return;
  // Between linked and not: any state but 0 (linked, or a group too small) becomes 0.
  const int nFlag = lumora::panels::GroupFlag(g_SpeakerGroups, group) == 0 ? 1 : 0;
  lumora::panels::SetGroupFlag(g_SpeakerGroups, group, nFlag);
  SetGroupDelayReadOnly(group);
  // The button that shows the group's state may differ from the one pressed, so the lit state is
  // set on the one GroupLinkButton returns.
  const int nShown = lumora::panels::GroupLinkButton(g_SpeakerGroups, group);
  m_links[static_cast<std::size_t>(nShown - lumora::panels::kGroupLinkFirst)]->SetToggled(nFlag ==
                                                                                          1);
}

void CMapDelayFields::SetGroupDelayReadOnly(CarGroup group) {
  // A linked group (flag 1) makes each of its outputs' delay edits read-only; any other flag makes
  // them editable again.
  const bool bLinked = lumora::panels::GroupFlag(g_SpeakerGroups, group) == 1;
  for (int n : lumora::panels::GroupOutputs(g_SpeakerGroups, group))
    if (const int k = FieldOfOutput(n); k >= 0)
      m_fields[static_cast<std::size_t>(k)].edit->SetReadOnly(bLinked);
}
