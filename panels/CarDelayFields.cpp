/*
 * Builds the car's delay fields and applies linked delay steps. MakeCarDelayField chooses the
 * value kind from the unit and ties the edit to its spin and its embedded spin button.
 * StepLinkedDelays moves the linked partners of a stepped output in both the model and their
 * spins.
 */
#include "panels/CarDelayFields.h"

#include <QString>

#include "controls/NumEdit.h"
#include "controls/NumSpin.h"
#include "controls/SharedResources.h"
#include "controls/SpinBtn.h"
#include "model/Globals.h"
#include "model/KTVData.h"
#include "model/OutData.h"
#include "model/SpeakerGroups.h"
#include "model/SpeakerRoles.h"
#include "panels/CarMap.h"

namespace lumora::panels {

NumField MakeCarDelayField(QWidget* pParent, int k, int nUnit) {
  // Unit 2 gives cm, unit 3 gives inch, and any other value gives ms.
  const NumKind nKind = nUnit == 2   ? NumKind::kDelayCm
                        : nUnit == 3 ? NumKind::kDelayInch
                                     : NumKind::kDelayMs;
  NumField fd = MakeNumField(pParent, kDelayEditBase + k, kDelaySpinBase + k, nKind, 1.0, 0.0,
                             QString(), 0, kDelayStepMax);
  fd.spin->SetStepMode(2);
  fd.edit->setFont(g_fontArial12);
  fd.edit->SetLimitText(10);
  fd.edit->CreateSpinButton(static_cast<unsigned>(kDelaySpinButtonBase + k));
  fd.edit->AttachSpin(static_cast<unsigned>(kDelaySpinBase + k), fd.spin);
  // The button is looked up among the edit's children, so CreateSpinButton must run first. If none
  // is found, its pictures stay unset.
  if (auto* pButton = fd.edit->findChild<CSpinBtn*>()) pButton->SetBitmaps(800, 801, 802, 803);
  fd.spin->SetPos(0);
  return fd;
}

void StepLinkedDelays(CKTV_Data& data, int nOutput, int nDir, int nUnit,
                      const std::function<CNumSpin*(int nOutput)>& spinOf) {
  if (nOutput < 0 || nOutput >= kCarOutputs) return;
  const int nRole = OutputRole(nOutput);
  // The stepped output is never in this list, so only the other outputs move here.
  for (int n : LinkedStepPartners(g_SpeakerGroups, nRole, nOutput)) {
    CNumSpin* spin = spinOf(n);
    CKTV_OutData* out = data.GetOutput(n);
    if (!spin || !out) continue;
    // From the delay the output holds: a field that was not shown since may lag behind it.
    const int d = StepDelayInUnit(out->GetDelay(), nDir, nUnit);
    // The model and the spin are written only on a real change, so a step clamped at 0 or 354
    // leaves both alone.
    if (d != out->GetDelay()) {
      out->SetDelay(static_cast<short>(d));
      spin->SetPos(d);
    }
  }
}

}  // namespace lumora::panels
