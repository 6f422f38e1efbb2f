#pragma once
// The program's page factory: the real pages where they are built, stand-ins elsewhere.
#include "panels/PageInterfaces.h"

class CLumoraPageFactory : public PageFactory {
 public:
  OutputPage* CreateOutputPage(const lumora::PageServices& services, QWidget* pParent) override;
  InputPage* CreateInputPage(const lumora::PageServices& services, QWidget* pParent) override;
  LevelPage* CreateLevelPage(const lumora::PageServices& services, QWidget* pParent) override;
};
