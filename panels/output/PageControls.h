#pragma once
// The output page's editors find the controls they bind to by their template ids, once, when
// they are made.
#include <QWidget>

#include "panels/output/OutputDlg.h"

namespace lumora::panels {

template <class T>
T* PageControl(const COutputDlg& page, int nId) {
  return qobject_cast<T*>(page.Control(nId));
}

}  // namespace lumora::panels
