#include "app/LumoraApp.h"

#include <QLocale>

#include "app/MainFrame.h"
#include "controls/SharedResources.h"
#include "model/Globals.h"
#include "model/InitData.h"
#include "model/KTVData.h"
#include "platform/qt/IniSettings.h"
#include "view/LumoraView.h"
#include "view/MessageBox.h"
#include "view/PresetCommands.h"
#include "view/ShellLink.h"
#include "view/core/LumoraDoc.h"

CLumoraApp::CLumoraApp() = default;

CLumoraApp::~CLumoraApp() {
  if (g_pModelPrompts == this) g_pModelPrompts = nullptr;
  m_pMainFrame.reset();  // the view goes with its frames, before the document it borrows
}

unsigned CLumoraApp::SystemLocaleId() {
  const QLocale locale = QLocale::system();
  const bool bSimplifiedChinese =
      locale.language() == QLocale::Chinese &&
      (locale.territory() == QLocale::China || locale.script() == QLocale::SimplifiedChineseScript);
  return bSimplifiedChinese ? 0x804 : 0x409;
}

bool CLumoraApp::InitInstance() {
  // Command-line arguments are not acted on: the program always starts with a new document.
  InitData();
  g_lcidSystem = SystemLocaleId();
  g_bChineseUi = g_lcidSystem == 0x804;  // the view replaces it by the stored choice
  CreateSharedResources();
  g_pModelPrompts = this;

  m_pSettings = std::make_unique<lumora::platform::IniSettings>();
  m_pDoc = std::make_unique<CLumoraDoc>();
  m_pData = std::make_unique<CKTV_Data>();
  m_pMainFrame = std::make_unique<CMainFrame>();
  auto* pChild = new CChildFrame(m_pMainFrame.get());
  m_pView = new CLumoraView(*m_pSettings, m_pData.get(),
                            m_linkFactory ? m_linkFactory() : std::make_unique<CNoLink>(), nullptr,
                            pChild);
  m_pMainFrame->SetView(m_pView);
  QObject::connect(m_pView, &CLumoraView::closeRequested, m_pMainFrame.get(), &QWidget::close);
  m_pMainFrame->CenterOnScreen();
  m_pView->OnInitialUpdate();
  m_pMainFrame->show();
  return true;
}

int CLumoraApp::ExitInstance() {
  if (m_pView) m_pView->StopLink();
  FreeSharedResources();
  return 0;
}

void CLumoraApp::ShowMessage(const std::string& text) {
  AfxMessageBox(QString::fromStdString(text), 0, 0);
}
