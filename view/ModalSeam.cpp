/*
 * Runs each dialog through the installed modal seam or exec(), counting nested runs so
 * IsModalRunning reports any open one.
 */
#include "view/ModalSeam.h"

#include <QDialog>

namespace lumora::view {
namespace {
ModalSeam* g_pModalSeam = nullptr;
int g_nModalDepth = 0;
}  // namespace

int DoModal(QDialog& dlg) {
  ++g_nModalDepth;
  const int nResult = g_pModalSeam ? g_pModalSeam->RunModal(dlg) : dlg.exec();
  --g_nModalDepth;
  return nResult;
}

void InstallModalSeam(ModalSeam* pSeam) { g_pModalSeam = pSeam; }

bool IsModalRunning() { return g_nModalDepth > 0; }

}  // namespace lumora::view
