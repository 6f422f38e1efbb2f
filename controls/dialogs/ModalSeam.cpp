#include "controls/dialogs/ModalSeam.h"

#include <QDialog>

#include "model/Globals.h"

namespace lumora::dialogs {
namespace {
ModalSeam* g_pModalSeam = nullptr;
int g_nModalDepth = 0;
}  // namespace

int DoModal(QDialog& dlg) {
  // A modal loop under the send lock would stall the I/O worker for as long as the user reads.
  lumora::model::AssertSendLockFree("a modal dialog");
  ++g_nModalDepth;
  const int nResult = g_pModalSeam ? g_pModalSeam->RunModal(dlg) : dlg.exec();
  --g_nModalDepth;
  return nResult;
}

void InstallModalSeam(ModalSeam* pSeam) { g_pModalSeam = pSeam; }

bool IsModalRunning() { return g_nModalDepth > 0; }

}  // namespace lumora::dialogs
