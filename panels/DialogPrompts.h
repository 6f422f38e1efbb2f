#pragma once
// The program's prompts: the message box and the modal seam below the pages.
#include "panels/PageServices.h"

namespace lumora {

class DialogPrompts : public Prompts {
 public:
  int MessageBox(const QString& strText, unsigned nType, int nPromptId) override;
  RemapChoice AskRemap(QWidget* pParent) override;
  int RunModal(QDialog& dlg) override;
};

}  // namespace lumora
