/*
 * Reads and writes the numeric id a control is found by. A "ctrlId" property set on the widget
 * takes priority; otherwise the id the skinned control types were built with is used.
 */
#include "controls/ControlIds.h"

#include <QVariant>
#include <QWidget>

#include "controls/BitmapSlider.h"
#include "controls/NumEdit.h"
#include "controls/NumSpin.h"
#include "controls/SkinButtonBase.h"
#include "controls/SpinBtn.h"

namespace lumora::controls {

void SetControlId(QWidget& w, int nId) { w.setProperty("ctrlId", nId); }

int ControlId(const QWidget& w) {
  const QVariant id = w.property("ctrlId");
  // The property is checked first, so SetControlId overrides even a skinned control's own id. A
  // widget that is none of the listed types and has no property yields 0.
  if (id.isValid()) return id.toInt();
  if (const auto* p = qobject_cast<const CSkinButtonBase*>(&w)) return p->GetDlgCtrlID();
  if (const auto* p = qobject_cast<const CBitmapSlider*>(&w)) return p->GetDlgCtrlID();
  if (const auto* p = qobject_cast<const CNumEdit*>(&w)) return p->GetDlgCtrlID();
  if (const auto* p = qobject_cast<const CNumSpin*>(&w)) return p->GetDlgCtrlID();
  if (const auto* p = qobject_cast<const CSpinBtn*>(&w)) return p->GetDlgCtrlID();
  return 0;
}

}  // namespace lumora::controls
