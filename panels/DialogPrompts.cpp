/*
 * Implements the program's Prompts by forwarding to the program's message box and modal runner.
 * AskRemap runs the remap dialog and turns its integer result into a RemapChoice.
 */
#include "panels/DialogPrompts.h"

#include "controls/dialogs/MessageBox.h"
#include "controls/dialogs/ModalSeam.h"
#include "panels/output/ReMap_Dlg.h"

namespace lumora {

int DialogPrompts::MessageBox(const QString& strText, unsigned nType, int nPromptId) {
  return AfxMessageBox(strText, nType, nPromptId);
}

RemapChoice DialogPrompts::AskRemap(QWidget* pParent) {
  CReMap_Dlg dlg(pParent);
  dialogs::DoModal(dlg);
  // Any m_nResult other than 1 or 2 answers kNothing, so an unexpected result never resets the
  // map.
  switch (dlg.m_nResult) {
    case 1:
      return RemapChoice::kEmptyMap;
    case 2:
      return RemapChoice::kDefaultMap;
    default:
      return RemapChoice::kNothing;
  }
}

int DialogPrompts::RunModal(QDialog& dlg) { return dialogs::DoModal(dlg); }

}  // namespace lumora
