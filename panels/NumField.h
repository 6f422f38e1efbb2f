#pragma once
// A numeric edit with its spin, as every page makes them: the spin's buddy is the edit, the
// edit shows the value scaled and offset by its kind, and the spin keeps the range.
#include "controls/core/NumValue.h"

class CNumEdit;
class CNumSpin;
class QString;
class QWidget;

namespace lumora::panels {

struct NumField {
  CNumEdit* edit = nullptr;
  CNumSpin* spin = nullptr;
};

NumField MakeNumField(QWidget* pParent, int nEditId, int nSpinId, NumKind nKind, double dScale,
                      double dOffset, const QString& strUnit, int nLower, int nUpper);

}  // namespace lumora::panels
