/*
 * Start-up sets the process-wide state first (model defaults, system locale and interface
 * language, shared resources, this object as the target of model prompts), then the settings,
 * document, parameter set and main frame. Next comes the device link: from the factory if one was
 * set, otherwise a link controller over a hidapi backend and the system probe, both owned here.
 * The view is built inside a child frame and handed to the main frame, so closing the window stops
 * the link, and the view's close request closes the frame. ExitInstance stops the link again and
 * frees the shared resources.
 */
#include "app/LumoraApp.h"

#include <QIcon>
#include <QLocale>

#include "app/MainFrame.h"
#include "controls/SharedResources.h"
#include "controls/Skin.h"
#include "controls/dialogs/MessageBox.h"
#include "link/HidApiBackend.h"
#include "link/NetProbe.h"
#include "model/Globals.h"
#include "model/InitData.h"
#include "model/KTVData.h"
#include "platform/qt/IniSettings.h"
#include "view/LumoraView.h"
#include "view/PresetCommands.h"
#include "view/ShellLink.h"
#include "view/ViewLink.h"
#include "view/core/LumoraDoc.h"

namespace {
constexpr int kIconId = 273;
}  // namespace

CLumoraApp::CLumoraApp() = default;

CLumoraApp::~CLumoraApp() {
  // Cleared only while it still points here, so no prompt can reach this object once it is gone.
  if (g_pModelPrompts == this) g_pModelPrompts = nullptr;
  // The view (and its link) goes with its frames, before the document, backend and probe.
  m_pMainFrame.reset();
}

unsigned CLumoraApp::SystemLocaleId() {
  const QLocale locale = QLocale::system();
  // Chinese counts as simplified for the territory China or the Simplified script; zh_TW with
  // Traditional script gives 0x409.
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
  // Parented to the main frame, which deletes it and, with it, the view that is its child.
  auto* pChild = new CChildFrame(m_pMainFrame.get());
  std::unique_ptr<ShellLink> pLink;
  if (m_linkFactory) {
    pLink = m_linkFactory(*m_pData, m_events);
  } else {
    // Kept as members because the link built next holds references to them; they are declared
    // before the main frame, so they are destroyed after it.
    m_pHidBackend = std::make_unique<lumora::link::HidApiBackend>();
    m_pProbe = std::make_unique<lumora::link::SystemNetProbe>();
    pLink = std::make_unique<CViewLink>(*m_pData, m_events, *m_pHidBackend, *m_pProbe);
  }
  m_pView =
      new CLumoraView(*m_pSettings, m_pData.get(), m_events, std::move(pLink), nullptr, pChild);
  m_pMainFrame->SetView(m_pView);
  QObject::connect(m_pView, &CLumoraView::closeRequested, m_pMainFrame.get(), &QWidget::close);
  m_pMainFrame->setWindowIcon(QIcon(CSkin::Pixmap(kIconId)));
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
