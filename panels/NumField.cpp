#include "panels/NumField.h"

#include <QString>

#include "controls/NumEdit.h"
#include "controls/NumSpin.h"

namespace lumora::panels {

NumField MakeNumField(QWidget* pParent, int nEditId, int nSpinId, NumKind nKind, double dScale,
                      double dOffset, const QString& strUnit, int nLower, int nUpper) {
  NumField fd;
  fd.edit = new CNumEdit(pParent, nEditId);
  fd.spin = new CNumSpin(pParent, nSpinId);
  fd.spin->SetBuddy(fd.edit);
  fd.edit->SetScale(dScale);
  fd.edit->SetOffset(dOffset);
  // The kind before the range, so the spin steps by that kind.
  fd.edit->SetValueKind(nKind, strUnit);
  fd.spin->SetRange32(nLower, nUpper);
  return fd;
}

}  // namespace lumora::panels
