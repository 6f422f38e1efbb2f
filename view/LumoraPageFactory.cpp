#include "view/LumoraPageFactory.h"

#include "panels/input/InPutDlg.h"
#include "panels/input/Level_Delay_Dlg.h"
#include "panels/output/OutputDlg.h"

// Each page is made in its own function, so the page that replaces its stand-in changes one
// place only.

OutputPage* CLumoraPageFactory::CreateOutputPage(const lumora::PageServices& services,
                                                 QWidget* pParent) {
  return new COutputDlg(services, pParent);
}

InputPage* CLumoraPageFactory::CreateInputPage(const lumora::PageServices& services,
                                               QWidget* pParent) {
  return new CInPutDlg(services, pParent);
}

LevelPage* CLumoraPageFactory::CreateLevelPage(const lumora::PageServices& services,
                                               QWidget* pParent) {
  return new CLevel_Delay_Dlg(services, pParent);
}
