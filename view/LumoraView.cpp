/*
 * Implements the main window. It owns the settings, the link, the preset commands and the prompts,
 * and on the first OnInitialUpdate it builds the skin buttons, the menus and the three pages.
 * Every button and menu command reaches OnCommand by its id. The view subscribes to the model
 * events before the pages, reacts in OnModelEvent, and leaves the input-type and preset-name
 * refreshes to OnModelEventsDone so that a round of notices shows them once. Messages posted by
 * the pages arrive as events and are handled in OnViewMessage. The view also drags its window
 * itself and filters the key presses of its own widgets.
 */
#include "view/LumoraView.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QMenu>
#include <QPainter>
#include <QUrl>
#include <QWindow>
#include <algorithm>
#include <utility>

#include "controls/BitButton.h"
#include "controls/BitmapSlider.h"
#include "controls/ComBoxBtn.h"
#include "controls/EnTabCtrl.h"
#include "controls/GradientProgressCtrl.h"
#include "controls/NumEdit.h"
#include "controls/NumSpin.h"
#include "controls/SharedResources.h"
#include "controls/Show_Link.h"
#include "controls/Skin.h"
#include "controls/SkinFont.h"
#include "controls/XPButton.h"
#include "controls/dialogs/MessageBox.h"
#include "controls/dialogs/ModalSeam.h"
#include "link/LinkGlobals.h"
#include "model/Conversions.h"
#include "model/CurrentPreset.h"
#include "model/DeviceImage.h"
#include "model/Globals.h"
#include "model/KTVData.h"
#include "model/OutputLinks.h"
#include "model/PresetLock.h"
#include "model/RoleEdits.h"
#include "model/SpeakerGroups.h"
#include "model/SpeakerRoles.h"
#include "model/SystemItems.h"
#include "model/SystemValues.h"
#include "panels/DialogPrompts.h"
#include "panels/input/Adv_Seting.h"
#include "panels/input/CurSYSDlg.h"
#include "panels/input/PopuMixInput.h"
#include "platform/DeviceText.h"
#include "platform/qt/IniSettings.h"
#include "platform/qt/PostedMessage.h"
#include "view/DefSourceDlg.h"
#include "view/DisplayDlg.h"
#include "view/INIT.h"
#include "view/LumoraPageFactory.h"
#include "view/PresetCommands.h"
#include "view/QtTranslations.h"
#include "view/SaveData_Dlg.h"
#include "view/ShellLink.h"
#include "view/UpgradeDlg.h"
#include "view/VersionDlg.h"
#include "view/ViewGlobals.h"
#include "view/ViewPresetCommands.h"
#include "view/ViewSettings.h"

Q_LOGGING_CATEGORY(lcView, "lumora.view", QtWarningMsg)

using lumora::platform::PostedMessage;
using namespace viewcmd;
using lumora::model::kLockEqModeOffset;
using lumora::model::SystemValue;

namespace {

constexpr int kWidth = 1284, kHeight = 724;
constexpr int kPageAreaWidth = 1270, kPageAreaHeight = 656;
constexpr int kBackCn = 285, kBackEn = 284;
// These are the page numbers kept in g_nCurPage: input 0, output 1, level 2.
constexpr int kOutputPage = 0 + 1, kInputPage = 0, kLevelPage = 2;

// Input types shown by the entries of the input-type list.
constexpr int kEntryType[4] = {1, 3, 2, 5};
// Maps an input type to its list entry: type 3 gives entry 1 and type 5 gives entry 3. A type not
// in kEntryType gives -1, which callers treat as "select nothing".
int EntryOfType(int nType) {
  for (int i = 0; i < 4; ++i)
    if (kEntryType[i] == nType) return i;
  return -1;
}

int CurrentInputType() { return lumora::model::ReadSystemValue(SystemValue::kInputType); }

bool IsTenBandMode() { return lumora::model::ReadSystemValue(SystemValue::kEqBandMode) != 0; }

// The command id is stored in the action's data. The text is filled in later by SetCommandText, so
// a language switch only rewrites texts and never rebuilds the menus.
QAction* AddCommand(QMenu& menu, int nId) {
  QAction* pAction = menu.addAction(QString());
  pAction->setData(nId);
  return pAction;
}

// Searches submenus depth-first and skips separators. Returns null when no action carries the id.
QAction* FindCommand(QMenu& menu, int nId) {
  for (QAction* pAction : menu.actions()) {
    if (pAction->data().toInt() == nId && !pAction->isSeparator()) return pAction;
    if (pAction->menu())
      if (QAction* pSub = FindCommand(*pAction->menu(), nId)) return pSub;
  }
  return nullptr;
}

void SetCommandText(QMenu& menu, int nId, const char* pszCn, const char* pszEn) {
  if (QAction* pAction = FindCommand(menu, nId)) pAction->setText(UiText(pszCn, pszEn));
}

}  // namespace

// A null link or null preset commands is replaced by CNoLink or CViewPresetCommands, so m_pLink
// and m_pPresets are never null after construction. No controls are built here; OnInitialUpdate
// builds them.
CLumoraView::CLumoraView(lumora::platform::IniSettings& settings, CKTV_Data* pData,
                         lumora::ModelEvents& events, std::unique_ptr<ShellLink> pLink,
                         std::unique_ptr<PresetCommands> pPresets, QWidget* parent)
    : QWidget(parent),
      m_pSettings(std::make_unique<CViewSettings>(settings)),
      m_pQtTexts(std::make_unique<CQtTranslations>()),
      m_pData(pData),
      m_events(events),
      m_pLink(pLink ? std::move(pLink) : std::make_unique<CNoLink>()),
      m_pPresets(pPresets ? std::move(pPresets) : std::make_unique<CViewPresetCommands>(*this)),
      m_pPrompts(std::make_unique<lumora::DialogPrompts>()) {
  setFixedSize(kWidth, kHeight);
  setAttribute(Qt::WA_OpaquePaintEvent);
  // The link is given the view at once, before any control exists.
  m_pLink->AttachView(this);
  setFocusPolicy(Qt::StrongFocus);
}

CLumoraView::~CLumoraView() {
  // Closed some other way than by the exit button: the link still stops, once.
  if (!m_bShuttingDown) StopLink();
  // Each global is cleared only while it still points at this view or its display window, so a
  // pointer set by some other object is left alone.
  if (g_pModelView.load() == this) g_pModelView = nullptr;
  if (g_pDisplayDlg == m_pDisplayDlg) g_pDisplayDlg = nullptr;
  qApp->removeEventFilter(this);
  // The pages unsubscribe from the model events in their destructors: they go before the hub.
  delete m_tab;
  m_tab = nullptr;
  // These pages were children of m_tab and went with it; nulling the pointers keeps the members
  // from pointing at deleted pages.
  m_OutputDlg = nullptr;
  m_InputDlg = nullptr;
  m_LevelDlg = nullptr;
  m_events.Unsubscribe(this);
}

void CLumoraView::SetPageFactory(std::unique_ptr<PageFactory> pFactory) {
  m_pPageFactory = std::move(pFactory);
}

// Bundles the data, the link's senders, the view itself, the prompts, the event hub and the view
// state that every page and dialog is constructed with.
lumora::PageServices CLumoraView::Services() {
  return lumora::PageServices{
      *m_pData, m_pLink->Senders(), *this, *m_pPrompts, m_events, m_viewState,
  };
}

// Notices raised by the view go through the hub like any other; the view is itself a subscriber of
// that hub.
void CLumoraView::OnModelNotice(const lumora::ModelNotice& notice) { m_events.Dispatch(notice); }

void CLumoraView::OnModelEvent(const lumora::ModelNotice& notice) {
  using lumora::ModelEvent;
  // Only an image notice with an index of 0 or more asks for the preset name to be shown again. A
  // negative index keeps whatever request is already pending.
  const bool bDeviceRead = notice.what == ModelEvent::kImageLoaded && notice.nIndex >= 0;
  switch (notice.what) {
    case ModelEvent::kLockChanged:
      m_btnLock->SetToggled(notice.nValue != 0);
      break;
    case ModelEvent::kEqMode:
      // The graph lays the curves out on its own plot when it hears of the mode.
      ShowEqModeCommand();
      break;
    case ModelEvent::kImageLoaded:
      g_SpeakerGroups.Resolve(nullptr);
      // Only flags are set here. OnModelEventsDone does the work after the round of notices, so
      // several image loads select the input type once.
      m_bShowInputType = true;
      m_bShowPresetName = m_bShowPresetName || bDeviceRead;
      break;
    case ModelEvent::kSystemUpdated:
      // The input page's input is view state: the link only says which type the device plays.
      ShowInputOfType(notice.nValue);
      break;
    case ModelEvent::kDeviceInputType:
      SelectInputType(notice.nValue, false);
      break;
    case ModelEvent::kDeviceGone:
      LoadDefaultData();
      break;
    default:
      break;
  }
}

void CLumoraView::OnModelEventsDone() {
  // std::exchange clears each flag as it is tested, so each refresh runs at most once per round.
  if (std::exchange(m_bShowInputType, false)) SelectInputType(CurrentInputType(), false);
  if (std::exchange(m_bShowPresetName, false)) {
    ShowPresetName();
    update();
  }
}

bool CLumoraView::LoadOutputMapFile() { return m_pPresets->LoadOutputMapFile(); }
bool CLumoraView::SaveOutputMapFile() { return m_pPresets->SaveOutputMapFile(); }

// Runs only once; later calls return at once. The language is settled from the settings before the
// controls exist, the input is chosen before the pages are made, and the start-up connection is
// queued last.
void CLumoraView::OnInitialUpdate() {
  if (m_bInitDone) return;
  m_bInitDone = true;
  SetMessageBoxOwner(this);
  BindDocument(m_pData);
  m_szStartDir = QDir::currentPath();
  m_pSettings->m_szFolder[4] = CViewSettings::DocumentsFolder();
  m_pSettings->ReadDspMcuSettings();
  // An empty language setting is filled from the current UI flag and saved. Otherwise the stored
  // setting decides the flag.
  if (g_strLanguage.empty()) {
    g_strLanguage = g_bChineseUi ? "Chinese" : "English";
    m_pSettings->SaveDspMcuSettings();
  } else {
    g_bChineseUi = g_strLanguage == "Chinese";
  }
  // The pages are made on the input the program starts with: shown once, not made on the first
  // input and moved at once.
  ShowInputOfType(CurrentInputType());
  CreateControls();
  ApplyLanguage(false);
  SetCurrentSource(0, false);
  ClearOutputLinks();
  ShowPage(g_nCurPage, false);
  SelectInputType(CurrentInputType(), false);
  // Every output hears the sources its role calls for before any device or file says otherwise.
  if (m_pData) lumora::model::WriteRoleMixDefaults(*m_pData);
  UpdateTitle();
  g_pModelView = this;
  m_pSettings->ReadDspMcuSettings();
  m_pSettings->CreateUsbGroup();
  m_pSettings->WriteFolderSetting(0);
  m_pSettings->ReadLineSetting();
  m_pSettings->ReadNetworkSettings();
  // The whole view is the drag area, so any left press that reaches the view itself, rather than a
  // child control, moves the window.
  m_rcDrag = rect();
  m_bDragging = false;
  qApp->installEventFilter(this);
  // Queued, so the start-up connection runs once the window exists.
  QMetaObject::invokeMethod(
      this, [this] { m_pLink->StartupConnect(); }, Qt::QueuedConnection);
}

// Builds every control at fixed pixel places inside the 1284 by 724 view. The page keys, the
// source keys, the lock, the mixer, the presets and settings keys, and the title get their
// pictures and texts in SetLanguageTexts. Until ApplyLanguage runs they have none.
void CLumoraView::CreateControls() {
  // Hidden controls are created all the same: their handlers belong to the view.
  m_progress = new CGradientProgressCtrl(this);
  m_progress->setGeometry(24, 690, 400, 14);
  m_progress->SetBkColor(QColor(128, 128, 128));
  m_progress->hide();
  m_pDisplayDlg = new CDisplayDlg(this);
  g_pDisplayDlg = m_pDisplayDlg;
  // With no dialog flag, the window it enables is the owner, so this call also leaves the view
  // enabled and the timer stopped.
  m_pDisplayDlg->HideProgress();

  m_fontText = SkinFont("Arial", 16, 400);
  m_fontBig = SkinFont("Arial", 20, 500);
  m_btnPresetName = new CBitButton(this, 2770);
  m_btnPresetName->setGeometry(600, 8, 216, 28);
  m_btnPresetName->SetDisabledBitmaps(718, 716);
  m_btnPresetName->SetDisabledTextColor(Qt::white);
  m_btnPresetName->SetDisabledTextFormat(0);
  m_btnPresetName->SetDisabledTextOffsetX(75);
  m_btnPresetName->SetDisabledTextOffsetY(2);
  m_btnPresetName->SetDisabledFont(&m_fontText);
  m_btnPresetName->setText(QString());
  // Shown: the name of the preset the device plays is worth seeing at a glance.
  m_btnPresetName->setEnabled(false);

  m_ShowLink = new CShow_Link(this, 2776);
  m_ShowLink->setGeometry(600, 48, 200, 20);
  m_ShowLink->SetTextFont(&m_fontText);
  m_ShowLink->StartBlink();
  m_ShowLink->hide();

  m_spinVolume = new CNumSpin(this, 2842);
  m_editVolume = new CNumEdit(this, 2840);
  m_sliderVolume = new CBitmapSlider(this, kVolumeSlider);
  m_spinVolume->SetBuddy(m_editVolume);
  // The volume runs from 0 to 40 in whole steps, on the spin, the edit and the slider alike.
  m_spinVolume->SetRange32(0, 40);
  m_editVolume->SetScale(1.0);
  m_editVolume->SetValueKind(NumKind::kClampedInteger, QString());
  m_editVolume->SetBuddySlider(m_sliderVolume);
  m_sliderVolume->LoadTrackBitmaps(832);
  m_sliderVolume->LoadThumbBitmaps(833, 0, true);
  m_sliderVolume->SetRange(0, 40);
  m_sliderVolume->EnableMouseMoveNotify(true);
  m_sliderVolume->SetMargins(1, 5, 1, -1);
  m_sliderVolume->SetBuddyEdit(m_editVolume);
  for (QWidget* p : std::initializer_list<QWidget*>{m_spinVolume, m_editVolume, m_sliderVolume})
    p->hide();
  // Both the moving and the moved signals reach OnVolumeSlider, so the level is sent while
  // dragging as well as on release.
  connect(m_sliderVolume, &CBitmapSlider::sliderMoving, this,
          [this](int nCtrlId, int) { OnVolumeSlider(nCtrlId); });
  connect(m_sliderVolume, &CBitmapSlider::sliderMoved, this,
          [this](int nCtrlId, int) { OnVolumeSlider(nCtrlId); });

  m_btnInputType = new CComBoxBtn(this, 2830);
  m_btnInputType->move(374, 7);
  m_btnInputType->SetBitmaps(836, 837);
  m_btnInputType->CreateDropList(this, kInputTypeNotify);
  m_btnInputType->ResetContent();
  m_btnInputType->EnableMouseMoveNotify(true);
  m_btnInputType->SetFonts(&m_fontText, &m_fontText);
  connect(m_btnInputType, &CComBoxBtn::dropListSelect, this, &CLumoraView::OnDropListSelect);

  m_btnMinimize = new CBitButton(this, kMinimize);
  // Both window keys hang from the right edge: 1284 - 76 = 1208 and 1284 - 42 = 1242.
  m_btnMinimize->move(kWidth - 76, 8);
  m_btnMinimize->SetBitmaps(4946, 4947, 4947, 0, 0, 0);
  m_btnExit = new CBitButton(this, kExit);
  m_btnExit->move(kWidth - 42, 8);
  m_btnExit->SetBitmaps(4948, 4949, 4949, 0, 0, 0);
  // Shown beside the preset name: the lock acts on the current preset.
  m_btnLock = new CBitButton(this, kLock);
  m_btnLock->move(822, 8);
  m_btnMixer = new CBitButton(this, kMixer);
  m_btnMixer->move(504, 7);

  m_stcTitle = new QLabel(this);
  m_stcTitle->setGeometry(24, 8, 260, 40);
  m_stcTitle->hide();
  m_btnHiLevel = new CBitButton(this, kHiLevel);
  m_btnAux = new CBitButton(this, kAux);
  m_btnPhone = new CBitButton(this, kPhone);
  m_btnPageOutput = new CBitButton(this, kPageOutput);
  m_btnPageInput = new CBitButton(this, kPageInput);
  m_btnPageLevel = new CBitButton(this, kPageLevel);
  // The three source keys sit hidden in a row from x 700, 20 pixels apart.
  int x = 700;
  for (CBitButton* p : {m_btnHiLevel, m_btnAux, m_btnPhone}) {
    p->move(x, 60);
    x += 20;
    p->hide();
  }
  // The page keys, in page order: every page has a way in, and none leaves the user without a
  // way out.
  m_btnPageInput->move(904, 6);
  m_btnPageOutput->move(1004, 6);
  m_btnPageLevel->move(1088, 6);
  for (int i = 0; i < 4; ++i) {
    // The four sound-field keys take the ids kField0 to kField0 + 3. OnCommand turns an id back
    // into its field by subtracting kField0.
    m_btnField[i] = new CXPButton(this, kField0 + i);
    m_btnField[i]->hide();
  }
  m_editSpare = new QLineEdit(this);
  m_editSpare->setFont(m_fontText);
  m_editSpare->hide();

  m_btnConnect = new CXPButton(this, kConnect);
  m_btnConnect->move(12, 6);
  m_btnPresets = new CXPButton(this, kPresets);
  m_btnPresets->move(154, 6);
  m_btnSettings = new CXPButton(this, kSettings);
  m_btnSettings->move(264, 6);
  // These keys stay "on": their first picture is the resting one, the second the hover.
  for (CXPButton* p : {m_btnConnect, m_btnPresets, m_btnSettings}) p->SetChecked(true);
  m_btnSystem = new CXPButton(this, kSystem);
  m_btnSystem->hide();
  m_btnReport = new CXPButton(this, kReport);
  m_btnReport->hide();

  m_tab = new CEnTabCtrl(this);
  // The page area: the output page's curve toggles end at x 1268 and its strips at y 655.
  m_tab->setGeometry((kWidth - kPageAreaWidth) / 2, 52, kPageAreaWidth, kPageAreaHeight);
  m_tab->SetBkColor(QColor(0xE3, 0xE4, 0xEE));
  m_tab->SetDrawMode(CBaseTabCtrl::kSelfPainted);
  CEnTabCtrl::EnableCustomLook(true, 0x1F);
  m_tab->SetItemSize(QSize(-1, -20));

  // A factory may already have been set through SetPageFactory. Only when none was set is the
  // program's own factory used.
  if (!m_pPageFactory) m_pPageFactory = std::make_unique<CLumoraPageFactory>();
  // Before the pages: the view hears every change first.
  m_events.Subscribe(this);
  const lumora::PageServices services = Services();
  m_OutputDlg = m_pPageFactory->CreateOutputPage(services, m_tab);
  m_InputDlg = m_pPageFactory->CreateInputPage(services, m_tab);
  // This plain widget is kept hidden and given its own fixed 1196 by 411 size instead of the page
  // rectangle.
  m_EncryptedDlg = new QWidget(m_tab);
  m_LevelDlg = m_pPageFactory->CreateLevelPage(services, m_tab);
  m_OutputDlg->ShowPanel(0);
  m_InputDlg->Widget()->hide();
  m_EncryptedDlg->hide();
  m_LevelDlg->Widget()->hide();
  const QRect rcPages = m_tab->rect();
  for (QWidget* p : {m_OutputDlg->Widget(), m_InputDlg->Widget(), m_LevelDlg->Widget()})
    p->setGeometry(rcPages);
  m_EncryptedDlg->setGeometry(0, 0, 1196, 411);
  m_OutputDlg->ShowPanel(0);

  BuildMenus();
  ConnectButtons();
}

void CLumoraView::BuildMenus() {
  m_menuPresets = std::make_unique<QMenu>();
  // Each 0 in the list marks a separator, not a command.
  for (int nId : {kLoadDevicePreset, kSaveDevicePreset, kDeleteDevicePreset, 0, kLoadPresetFile,
                  kSavePresetFile, 0, kLoadAllPresets, kSaveAllPresets}) {
    if (nId)
      AddCommand(*m_menuPresets, nId);
    else
      m_menuPresets->addSeparator();
  }
  m_menuSettings = std::make_unique<QMenu>();
  // kAdvanced is second in this list, so actions().at(1) below is the entry removed. Reordering
  // the list changes which command disappears.
  for (int nId : {kFirmware, kAdvanced, kLanguage, kHelp, kAbout, kBootSource, kFactoryReset})
    AddCommand(*m_menuSettings, nId);
  // No way in to the advanced settings from the main window.
  m_menuSettings->removeAction(m_menuSettings->actions().at(1));
  m_menuLink = std::make_unique<QMenu>();
  QMenu* pLinkSub = m_menuLink->addMenu(QString());
  AddCommand(*pLinkSub, kLinkUsb)->setText("USB");
  AddCommand(*pLinkSub, kLinkNetwork)->setText("Network");
  m_menuSource = std::make_unique<QMenu>();
  m_menuMixer = std::make_unique<QMenu>();
  AddCommand(*m_menuMixer, kMixerMenu);
  AddCommand(*m_menuMixer, kEqMode);
  // Each of these menus sends the id of the triggered action to OnCommand, the same route the
  // buttons take. The source menu gets no commands and no connection.
  for (QMenu* pMenu :
       {m_menuPresets.get(), m_menuSettings.get(), m_menuLink.get(), m_menuMixer.get()}) {
    pMenu->setFont(SkinFont("Arial", 14));
    connect(pMenu, &QMenu::triggered, this,
            [this](QAction* pAction) { OnCommand(pAction->data().toInt()); });
  }
}

void CLumoraView::ConnectButtons() {
  const auto route = [this](int nId) { OnCommand(nId); };
  // Each skin button emits its own id through command, so one lambda serves them all. m_btnReport
  // is not in the list.
  for (CSkinButtonBase* p : std::initializer_list<CSkinButtonBase*>{
           m_btnMixer, m_btnHiLevel, m_btnAux, m_btnPhone, m_btnMinimize, m_btnExit,
           m_btnPageOutput, m_btnPageInput, m_btnPageLevel, m_btnPresets, m_btnSystem,
           m_btnSettings, m_btnConnect, m_btnLock, m_btnField[0], m_btnField[1], m_btnField[2],
           m_btnField[3]})
    connect(p, &CSkinButtonBase::command, this, route);
}

// With bSwitch, the current page is released first: its key is untoggled, and its widget is
// hidden, or for the output page set to panel 0. Then g_nCurPage moves. Without bSwitch, only the
// stored page is shown. An unknown page number shows nothing. For example, going from output to
// level sets the output page to panel 0, makes g_nCurPage 2, toggles the level key and shows the
// level page.
void CLumoraView::ShowPage(int nPage, bool bSwitch) {
  const auto pageWidgets = [this](int n) -> std::pair<CBitButton*, QWidget*> {
    switch (n) {
      case kInputPage:
        return {m_btnPageInput, m_InputDlg->Widget()};
      case kOutputPage:
        return {m_btnPageOutput, m_OutputDlg->Widget()};
      case kLevelPage:
        return {m_btnPageLevel, m_LevelDlg->Widget()};
      default:
        return {nullptr, nullptr};
    }
  };
  if (bSwitch) {
    auto [pButton, pPage] = pageWidgets(g_nCurPage);
    if (pButton) pButton->SetToggled(false);
    if (g_nCurPage == kOutputPage)
      m_OutputDlg->ShowPanel(0);
    else if (pPage)
      pPage->hide();
    g_nCurPage = nPage;
  }
  auto [pButton, pPage] = pageWidgets(g_nCurPage);
  if (!pButton) return;
  pButton->SetToggled(true);
  if (g_nCurPage == kOutputPage) {
    m_OutputDlg->ShowPanel(5);
    // A page switched to shows its output again; the first page shown was just made, whole.
    if (bSwitch) m_OutputDlg->SelectOutputChannel();
  } else {
    pPage->show();
  }
}

// Asks every subscriber to reload, exactly as if a new image had been loaded.
void CLumoraView::RefreshPanels() { OnModelNotice({lumora::ModelEvent::kImageLoaded}); }

// The language notice goes out only once the output page exists; before that there is no page to
// tell.
void CLumoraView::ApplyLanguage(bool bToggle) {
  if (bToggle) g_bChineseUi = !g_bChineseUi;
  SetLanguageTexts();
  LoadRoleMenu(g_bChineseUi);
  update();
  if (m_OutputDlg) OnModelNotice({lumora::ModelEvent::kLanguage, -1, g_bChineseUi ? 1 : 0});
}

void CLumoraView::SetLanguageTexts() {
  const bool bCn = g_bChineseUi;
  g_strLanguage = bCn ? "Chinese" : "English";
  m_pQtTexts->Apply(bCn);
  m_stcTitle->setPixmap(CSkin::Pixmap(bCn ? 757 : 756));
  if (bCn) {
    m_btnPageOutput->SetBitmaps(4310, 4311, 4312, 4312, 4312, 4312);
    m_btnPageInput->SetBitmaps(4313, 4314, 4315, 4315, 4315, 4315);
    m_btnPageLevel->SetBitmaps(4316, 4317, 4318, 4318, 4318, 4318);
    m_btnHiLevel->SetBitmaps(8131, 8141, 8151, 8151, 8151, 8151);
    m_btnAux->SetBitmaps(8133, 8143, 8153, 8153, 8153, 8153);
    m_btnPhone->SetBitmaps(8132, 8142, 8152, 8152, 8152, 8152);
    m_btnLock->SetBitmaps(773, 774, 774, 780, 779, 779);
    m_btnMixer->SetBitmaps(870, 869, 869, 0, 0, 0);
  } else {
    m_btnPageOutput->SetBitmaps(4300, 4301, 4302, 4302, 4302, 4302);
    m_btnPageInput->SetBitmaps(4303, 4304, 4305, 4305, 4305, 4305);
    m_btnPageLevel->SetBitmaps(4306, 4307, 4308, 4308, 4308, 4308);
    m_btnHiLevel->SetBitmaps(8101, 8111, 8121, 8121, 8121, 8121);
    m_btnAux->SetBitmaps(8103, 8113, 8123, 8123, 8123, 8123);
    m_btnPhone->SetBitmaps(8102, 8112, 8122, 8122, 8122, 8122);
    m_btnLock->SetBitmaps(775, 776, 776, 782, 781, 781);
    m_btnMixer->SetBitmaps(873, 872, 872, 0, 0, 0);
  }
  m_btnInputType->ResetContent();
  const char* const kEntriesCn[4] = {"高电平", "AUX", "蓝牙", "播放器"};
  const char* const kEntriesEn[4] = {"Hi_Level", "AUX", "Phone", "Player"};
  for (int i = 0; i < 4; ++i) m_btnInputType->AddString(UiText(kEntriesCn[i], kEntriesEn[i]));
  // The list is refilled in the new language, and the entry of the stored input type is selected
  // again. An unknown type leaves the list unselected.
  const int nEntry = EntryOfType(CurrentInputType());
  if (nEntry >= 0) m_btnInputType->SetCurSel(nEntry);

  if (bCn) {
    m_btnPresets->SetBitmaps(8701, 8710, 8710, 8710, 8710, 8710);
    m_btnSettings->SetBitmaps(8702, 8711, 8711, 8711, 8711, 8711);
  } else {
    m_btnPresets->SetBitmaps(8720, 8730, 8730, 8730, 8730, 8730);
    m_btnSettings->SetBitmaps(8721, 8731, 8731, 8731, 8731, 8731);
  }
  const bool bOnline = g_bOnline;
  ShowLinkState(bOnline);
  SetMenuTexts();

  // Only when online and the first password byte is zero is the custom name swapped into the new
  // language. Any other name stays as shown.
  if (bOnline && g_DevSys.cur_password_data[0] == 0) {
    const QString name = m_btnPresetName->text();
    if (bCn && name == QString::fromUtf8(g_strCustom))
      m_btnPresetName->setText(QString::fromUtf8("自定义"));
    else if (!bCn && name == QString::fromUtf8("自定义"))
      m_btnPresetName->setText(QString::fromUtf8(g_strCustom));
  }
  m_pSettings->SaveDspMcuSettings();
  m_OutputDlg->SetPanelLanguage();
}

void CLumoraView::ShowLinkState(bool bOnline) {
  const bool bCn = g_bChineseUi;
  const int nFirst = bOnline ? (bCn ? 8741 : 8743) : (bCn ? 8751 : 8753);
  const int nSecond = bOnline ? (bCn ? 8750 : 8752) : (bCn ? 8740 : 8742);
  m_btnConnect->SetBitmaps(nFirst, nSecond, nSecond, 0, 0, 0);
  m_ShowLink->SetText(bOnline ? UiText(g_strConnectedCn, g_strConnectedEn)
                              : UiText(g_strNotConnectedCn, g_strNotConnectedEn));
}

void CLumoraView::SetMenuTexts() {
  QMenu& presets = *m_menuPresets;
  SetCommandText(presets, kLoadDevicePreset, "加载 机器预置场景(&E)", "Load Machine Preset(&E)");
  SetCommandText(presets, kSaveDevicePreset, "另存为 机器预置场景(&I)",
                 "Save As Machine Preset(&I)");
  SetCommandText(presets, kDeleteDevicePreset, "删除 机器预置场景(&D)",
                 "Delete Machine Preset(&D)");
  SetCommandText(presets, kLoadPresetFile, "加载 电脑上场景文件(&O)", "Load PC Presets File(&O)");
  SetCommandText(presets, kLoadAllPresets, "加载 整机场景", "Load All Presets");
  SetCommandText(presets, kSavePresetFile, "另存为 电脑上场景文件(&S)",
                 "Save As PC Presets File(&S)");
  SetCommandText(presets, kSaveAllPresets, "保存 整机场景", "Save All Presets");
  QMenu& settings = *m_menuSettings;
  SetCommandText(settings, kFirmware, "固件更新", "Firmware Update");
  // The command names the other language. In Chinese it reads "English"; in English it reads "中文"
  // when g_lcidSystem is 0x804, and "Chinese" otherwise.
  SetCommandText(settings, kLanguage, "English", g_lcidSystem == 0x804 ? "中文" : "Chinese");
  SetCommandText(settings, kHelp, "帮助(&F)", "Help(&F)");
  SetCommandText(settings, kAbout, "关于(&A)...", "About(&A)");
  SetCommandText(settings, kFactoryReset, "恢复出厂设置", "Restore factory settings");
  SetCommandText(settings, kBootSource, "开机默认音源", "Boot default source");
  SetCommandText(*m_menuMixer, kMixerMenu, "混音设置", "Mixer");
  ShowEqModeCommand();
}

void CLumoraView::ShowEqModeCommand() {
  // The command offers the mode that is not on.
  const bool bTenBands = IsTenBandMode();
  SetCommandText(*m_menuMixer, kEqMode, bTenBands ? "31EQ模式" : "10EQ模式",
                 bTenBands ? "31EQ Mode" : "10EQ Mode");
}

void CLumoraView::UpdateTitle() { window()->setWindowTitle(QString::fromUtf8(g_strProductTag)); }

QString CLumoraView::HelpFile() const {
  // The help file is looked for beside the start directory recorded in OnInitialUpdate, not beside
  // the current directory.
  return m_szStartDir + "/" + (g_bChineseUi ? "CH_Help.chm" : "EN_Help.chm");
}

int CLumoraView::BackgroundId() const { return g_bChineseUi ? kBackCn : kBackEn; }

void CLumoraView::TrackMenu(QMenu& menu, QWidget& button) {
  // Opens two pixels below the button's bottom edge and returns without waiting for a choice.
  menu.popup(button.mapToGlobal(QPoint(0, button.height() + 2)));
}

// Ids handled by name return from inside the switch. The rest are tested as ranges: the four sound
// fields, the device menu ids passed to the link, and anything else is logged as unknown.
void CLumoraView::OnCommand(int nId) {
  switch (nId) {
    case kPresets: {
      const bool bLinked = m_pLink->IsLinked();
      // The device preset commands are enabled only while linked. The file commands stay available
      // without a link.
      for (int nCmd : {kLoadDevicePreset, kSaveDevicePreset, kDeleteDevicePreset, kLoadAllPresets,
                       kSaveAllPresets})
        FindCommand(*m_menuPresets, nCmd)->setEnabled(bLinked);
      TrackMenu(*m_menuPresets, *m_btnPresets);
      return;
    }
    case kSettings:
      TrackMenu(*m_menuSettings, *m_btnSettings);
      return;
    case kLoadDevicePreset:
    case kSaveDevicePreset:
    case kDeleteDevicePreset:
    case kLoadPresetFile:
    case kLoadAllPresets:
    case kSaveAllPresets:
      m_pPresets->OnCommand(nId);
      return;
    case kSavePresetFile:
      m_pPresets->SavePresetFile();
      return;
    case kLanguage:
      ApplyLanguage(true);
      return;
    case kHelp:
      OnHelp();
      return;
    case kFirmware:
      // A link without firmware update has no update window; its command does nothing.
      if (UpgradeHost* pHost = m_pLink->FirmwareHost())
        RunUpgradeDialog(*pHost, this);
      else
        qCInfo(lcView) << "no firmware update on this link";
      return;
    case kAbout: {
      CCVersionDlg dlg(this);
      lumora::dialogs::DoModal(dlg);
      return;
    }
    case kBootSource: {
      // The dialog sends each changed item through the link with value 0 itself. Nothing is sent
      // here after it closes.
      CDefSourceDlg dlg([this](int nItem) { m_pLink->Senders().SendCommand(nItem, 0); }, this);
      lumora::dialogs::DoModal(dlg);
      return;
    }
    case kSystem:
      OnSystemDialog();
      return;
    case kFactoryReset:
      OnFactoryReset();
      return;
    case kEqMode:
      OnEqModeSwitch();
      return;
    case kMixer:
      OnMixer(true);
      return;
    case kMixerMenu:
      OnMixer(false);
      return;
    case kAdvanced:
      OnAdvancedSettings();
      return;
    case kHiLevel:
    case kAux:
    case kPhone: {
      // kHiLevel means type 1, kAux type 3 and kPhone type 2. Choosing the type already stored
      // does nothing.
      const int nType = nId == kHiLevel ? 1 : nId == kAux ? 3 : 2;
      if (nType != CurrentInputType()) SelectInputType(nType, true);
      return;
    }
    case kPageOutput:
    case kPageInput:
    case kPageLevel: {
      const int nPage = nId == kPageOutput  ? kOutputPage
                        : nId == kPageInput ? kInputPage
                                            : kLevelPage;
      if (g_nCurPage != nPage) ShowPage(nPage, true);
      return;
    }
    case kMinimize:
      // Queued, so the window minimizes only after this handler has returned; the signal goes out
      // at once.
      QMetaObject::invokeMethod(window(), &QWidget::showMinimized, Qt::QueuedConnection);
      emit minimizeRequested();
      return;
    case kExit:
      OnExitButton();
      return;
    case kLock:
      g_bLockCmd = true;
      // The request is the inverse of the key's state: a toggled key asks to unlock, an untoggled
      // one asks to lock.
      m_pPresets->LockOrUnlockPreset(!m_btnLock->IsToggled());
      return;
    case kConnect:
    case kLinkUsb:
    case kLinkNetwork:
      m_pLink->OnLinkCommand(nId);
      return;
    default:
      break;
  }
  if (nId >= kField0 && nId < kField0 + 4) {
    OnSoundField(nId - kField0);
  } else if (nId >= kDeviceMenuFirst && nId <= kDeviceMenuLast) {
    m_pLink->OnLinkCommand(nId);
  } else {
    OnUnknownCommand(nId);
  }
}

void CLumoraView::OnSystemDialog() {
  // Every edit goes into the parameter set at once; nothing is read back afterwards.
  if (!m_pData) return;
  CCurSYSDlg dlg(Services(), this);
  m_pPrompts->RunModal(dlg);
}

void CLumoraView::OnUnknownCommand(int nId) { qCInfo(lcView) << "unknown command" << nId; }

// Updates the list and sends the type when bSend is set. It announces kInputType only when the
// shown input really changed. The master volume is shown again in every case.
void CLumoraView::SelectInputType(int nType, bool bSend) {
  const int nEntry = EntryOfType(nType);
  if (nEntry >= 0) m_btnInputType->SetCurSel(nEntry);
  if (bSend) m_pLink->Senders().SetSystemValue(SystemValue::kInputType, nType);
  // The input page edits the shown input: it never disagrees with the source byte the device has.
  if (ShowInputOfType(nType)) m_events.Dispatch({lumora::ModelEvent::kInputType, -1, nType});
  m_OutputDlg->ShowMasterVolume();
}

bool CLumoraView::ShowInputOfType(int nType) {
  // Every type above kLastInput shows the last input. The function returns false when that input
  // is already shown, so the event is not sent twice.
  const int nInput = std::min(nType, lumora::ViewState::kLastInput);
  if (nInput == m_viewState.CurrentInput()) return false;
  return m_viewState.SelectInput(nInput);
}

void CLumoraView::OnDropListSelect(unsigned nNotifyId, int nIndex) {
  if (nNotifyId != kInputTypeNotify) return;
  // Entry 2 means type 2 and entry 3 means type 5. The source switch is begun before the new type
  // is sent.
  const int nType = (nIndex >= 0 && nIndex < 4) ? kEntryType[nIndex] : nIndex;
  if (nType == CurrentInputType()) return;
  m_pLink->Senders().BeginSourceSwitch();
  SelectInputType(nType, true);
}

void CLumoraView::SetCurrentSource(int n, bool bSelect) {
  // Without bSelect only the look of the current button is released; the byte stays.
  const int nField = lumora::model::ReadSystemValue(SystemValue::kSoundField);
  if (bSelect && n == nField) return;
  if (nField < 4) m_btnField[nField]->SetChecked(false);
  if (!bSelect) return;
  m_btnField[n]->SetChecked(true);
  m_pLink->Senders().SetSystemValue(SystemValue::kSoundField, n);
}

void CLumoraView::OnSoundField(int n) { SetCurrentSource(n, true); }

void CLumoraView::OnVolumeSlider(int nCtrlId) {
  if (nCtrlId != kVolumeSlider) return;
  const int nPos = m_sliderVolume->GetPos();
  // The slider sends only for input type 2, the Phone entry, and only after the link reports that
  // reading everything is done. Otherwise the controls keep their own positions.
  if (CurrentInputType() != 2 || !m_pLink->IsReadAllDone()) return;
  if (!m_pLink->Senders().SetSystemValue(SystemValue::kMasterLevel, nPos)) return;
  // The edit, the spin and the slider are set to the position only after the link accepts the
  // value.
  m_editVolume->SetValue(nPos);
  m_spinVolume->SetPos(nPos);
  m_sliderVolume->SetPos(nPos);
}

void CLumoraView::OnHelp() {
  const QString path = HelpFile();
  // The file must exist and the desktop must open it; if either fails, the message is shown.
  const bool bOpened =
      QFileInfo(path).isFile() && QDesktopServices::openUrl(QUrl::fromLocalFile(path));
  if (bOpened) return;
  CMessageBox box(UiText("没有发现帮助文件!", "Not find help file!"), CMessageBox::kQuit,
                  UiText("帮助", "Help"), 0, this);
  lumora::dialogs::DoModal(box);
}

void CLumoraView::OnFactoryReset() {
  CINIT dlg(this);
  // Only OK sends the reset item. It is sent even when unlinked, and in that case the user is then
  // told that no connection is open.
  if (lumora::dialogs::DoModal(dlg) != QDialog::Accepted) return;
  m_pLink->Senders().SendCommand(lumora::kItemFactoryReset, 0);
  if (!m_pLink->IsLinked())
    TimedMessageBox(this, UiText("没有连接可以打开", "No connection can be opened"), QString(), 0,
                    0, CMessageBox::kTimedPrompt);
}

void CLumoraView::OnEqModeSwitch() {
  const bool bTenBands = IsTenBandMode();
  // For example, in ten-band mode the text reports the 10 EQ mode and asks the question; Yes then
  // writes 0.
  const QString strText = UiText(bTenBands ? "当前是10段EQ模式\n" : "当前是31段EQ模式\n",
                                 bTenBands ? "This is 10 EQ Mode\n" : "This is 31 EQ Mode\n") +
                          UiText(g_strAskEqModeCn, g_strAskEqModeEn);
  if (AfxMessageBox(strText, CMessageBox::kYesNo, 0) != CMessageBox::kIdYes) return;
  // After Yes, the new mode is written, the menu text flips to the other mode, and the defaults
  // are loaded and sent.
  m_pLink->Senders().SetSystemValue(SystemValue::kEqBandMode, bTenBands ? 0 : 1);
  ShowEqModeCommand();
  LoadDefaultData();
  m_OutputDlg->SetEqMode(true);
}

void CLumoraView::OnMixer(bool bCheckSwitch) {
  // From the toolbar key, the mixer waits out a running source switch. From the menu it opens at
  // once.
  if (bCheckSwitch && m_pLink->IsSourceSwitching()) {
    TimedMessageBox(
        this, UiText("音源切换中，请稍等！", "In the audio source switch, please wait a moment!"),
        QString(), 0, 0, CMessageBox::kTimedPrompt);
    return;
  }
  if (!m_pData) return;
  CPopuMixInput dlg(Services(), this);
  m_pPrompts->RunModal(dlg);
}

void CLumoraView::OnAdvancedSettings() {
  if (!m_pData) return;
  CAdv_Seting dlg(Services(), this);
  // Set for the dialog's lifetime so that the fixed progress display can disable it. It is cleared
  // once the modal run returns.
  g_pAdvDlg = &dlg;
  m_pPrompts->RunModal(dlg);
  g_pAdvDlg = nullptr;
}

void CLumoraView::ClearOutputLinks() {
  // The outputs linked to the current one are redrawn while the links still exist. Then the links,
  // the flag, the link button and the graph are reset.
  m_OutputDlg->RefreshLinkedOutputs(m_viewState.CurrentOutput());
  if (m_pData) m_pData->ResetOutputLinks();
  g_bLinkOn = false;
  m_OutputDlg->SetLinkButton(false);
  m_OutputDlg->RedrawGraph(-1);
}

bool CLumoraView::ApplyLinkPairs(int nDirection) { return m_pLink->LinkOutputPairs(nDirection); }

void CLumoraView::LoadDefaultData() {
  // The image and the lock state are one change: every page reloads once.
  lumora::ModelEvents::Batch change(m_events);
  BindDocument(m_pData);
  g_bOutMapDirty = false;
  lumora::model::ResetOutputsToDefaults(m_pData);
  // A master volume out of range would make the page report the data as bad once more.
  lumora::model::ResetMasterVolumesOutOfRange();
  ClearOutputLinks();
  // The defaults bring roles of their own and leave the map's lock as it stands: the pages apply
  // the lock to them.
  OnModelNotice({lumora::ModelEvent::kRolesChanged, -1});
  RefreshPanels();
  // Everything is sent to the device only while linked. The unlocked-state notice follows inside
  // the same batch.
  if (m_pLink->IsLinked()) m_pLink->SendAllToDevice(0, true);
  OnModelNotice({lumora::ModelEvent::kLockChanged, -1, 0});
  update();
}

void CLumoraView::OnLockStateChanged() {
  lumora::ModelEvents::Batch change(m_events);
  // The EQ mode stored in the loaded data is adopted first, so the notice below carries it.
  const bool bTenBands = lumora::model::AdoptLoadedEqMode();
  // The lock state, the EQ mode (the curves are laid out for it), then the whole image.
  OnModelNotice({lumora::ModelEvent::kLockChanged, -1, g_bDataLocked ? 1 : 0});
  OnModelNotice({lumora::ModelEvent::kEqMode, -1, bTenBands ? 1 : 0});
  RefreshPanels();
  update();
}

void CLumoraView::OnDataError() {
  const int nAnswer = AfxMessageBox(
      UiText("文件数据错误!\n点击 '是' ,清空当前数据。点击 '否' ,退出程序!",
             "File Data Error!\n Click 'Yes', clear the current data. Click on 'No' to exit the "
             "program!"),
      CMessageBox::kYesNo, 0);
  // Reports that came while the question was open were about the data it answers for; what
  // the defaults still report afterwards is asked about again.
  m_bDataErrorPending = false;
  // Yes loads the defaults. No stops the link and asks for the window to close.
  if (nAnswer == CMessageBox::kIdYes)
    LoadDefaultData();
  else
    StopAndClose();
}

void CLumoraView::OnExitButton() {
  CSaveData_Dlg dlg(this);
  lumora::dialogs::DoModal(dlg);
  // Result 2 cancels the exit. Result 6 saves the preset file first. Any other result quits
  // without saving.
  if (dlg.m_nResult == 2) return;
  const SaveOutcome outcome =
      dlg.m_nResult == 6 ? m_pPresets->SavePresetFile() : SaveOutcome::Saved;
  // Cancelling the file dialog after "Yes" means the user is not done: the program stays.
  if (outcome == SaveOutcome::Cancelled) return;
  if (outcome == SaveOutcome::Failed) {
    // The settings would be lost with the window: ask before quitting without them.
    const int nAnswer = AfxMessageBox(UiText("场景文件没有保存，是否仍然退出程序?",
                                             "The presets file was not saved. Exit anyway?"),
                                      CMessageBox::kYesNo, 0);
    if (nAnswer != CMessageBox::kIdYes) return;
  }
  StopAndClose();
}

void CLumoraView::StopLink() {
  // m_bStopped makes the stop run once, whether it comes from StopAndClose or from the destructor.
  if (m_bStopped) return;
  m_bStopped = true;
  m_pLink->StopTransferThread(false);
  m_pLink->ReleaseUsbDevicePath();
  m_pLink->StopPing(false);
}

void CLumoraView::StopAndClose() {
  StopLink();
  // Once this is set, the destructor no longer calls StopLink.
  m_bShuttingDown = true;
  emit closeRequested();
}

void CLumoraView::ShowPresetName() {
  const QString name = QString::fromStdString(lumora::model::ReadPresetName());
  // The key shows toggled only while a name is present.
  m_btnPresetName->SetToggled(!name.isEmpty());
  // The custom name is shown in Chinese only when the first password byte is zero and the UI is
  // Chinese.
  const bool bCustom = g_DevSys.cur_password_data[0] == 0 && name == g_strCustom;
  m_btnPresetName->setText(bCustom && g_bChineseUi ? QString::fromUtf8("自定义") : name);
}

void CLumoraView::OnPresetNameCustom() {
  // Handles WM_PRESET_NAME: the shown name becomes "custom" in the current language, and the name
  // is marked dirty.
  PresetNameNoticeHandled();
  m_btnPresetName->SetToggled(true);
  m_btnPresetName->setText(UiText("自定义", g_strCustom));
  g_bPresetNameDirty = true;
}

void CLumoraView::SaveLineSetting() {
  m_pSettings->SaveLineSetting();
  m_OutputDlg->RedrawGraph(-1);
}

void CLumoraView::SaveNetworkSetting() {
  m_pSettings->SaveNetworkSettings();
  m_pLink->SetNetworkTarget();
}

void CLumoraView::SetTransferProgress(int nPos) {
  if (m_pDisplayDlg) m_pDisplayDlg->m_progress.SetPos(nPos);
}

void CLumoraView::PostModelMessage(unsigned nMessage, std::uintptr_t, std::intptr_t) {
  // wParam and lParam are dropped. Only the message number reaches OnViewMessage, once
  // m_modelMessages runs the posted call.
  m_modelMessages.Post([this, nMessage] { OnViewMessage(nMessage); });
}

void CLumoraView::PostViewMessage(unsigned nMessage, std::uintptr_t wParam, std::intptr_t lParam) {
  // One reload can report bad data from several controls: it is asked about once.
  if (nMessage == WM_DATA_ERROR) {
    // The flag stays set until OnDataError has its answer, so every further report in between is
    // dropped.
    if (m_bDataErrorPending) return;
    m_bDataErrorPending = true;
  }
  lumora::platform::PostMessageTo(this, nMessage, wParam, lParam);
}

void CLumoraView::PostSourceChanged(int nInputBefore, int nFlag, const void* pSender) {
  // Queued behind what the view was posted before, as the page's own change finishes first.
  QMetaObject::invokeMethod(
      this,
      [this, notice = lumora::ModelNotice{lumora::ModelEvent::kSourceChanged, nInputBefore, nFlag,
                                          pSender}] {
        // The other input-choosing page follows; the input-type list shows the new input.
        m_events.Dispatch(notice);
        SelectInputType(CurrentInputType(), false);
      },
      Qt::QueuedConnection);
}

bool CLumoraView::event(QEvent* e) {
  // Only user-range events are tried as posted messages. A user event of any other class goes on
  // to QWidget.
  if (e->type() >= QEvent::User && e->type() <= QEvent::MaxUser) {
    if (auto* pMsg = dynamic_cast<PostedMessage*>(e)) {
      OnViewMessage(pMsg->Message());
      return true;
    }
  }
  return QWidget::event(e);
}

// Unknown messages are ignored.
void CLumoraView::OnViewMessage(unsigned nMessage) {
  switch (nMessage) {
    case WM_SHOW_LEVEL_PAGE:
      ShowPage(kLevelPage, true);
      return;
    case WM_DATA_ERROR:
      OnDataError();
      return;
    case WM_PRESET_NAME:
      OnPresetNameCustom();
      return;
    default:
      break;
  }
}

void CLumoraView::paintEvent(QPaintEvent*) {
  QPainter p(this);
  // The background picture is chosen by language and drawn at the origin. With the opaque-paint
  // attribute set, nothing is erased first.
  p.drawPixmap(0, 0, CSkin::Pixmap(BackgroundId()));
}

void CLumoraView::mousePressEvent(QMouseEvent* e) {
  // Only a left press inside m_rcDrag starts a drag.
  if (e->button() == Qt::LeftButton && m_rcDrag.contains(e->position().toPoint())) {
    QWindow* pWindow = window()->windowHandle();
    // A Wayland client cannot place its window: the compositor moves it for us.
    if (pWindow && QGuiApplication::platformName().startsWith("wayland") &&
        pWindow->startSystemMove()) {
      QWidget::mousePressEvent(e);
      return;
    }
    // The press point is kept relative to the top-level window, so the move below keeps that same
    // point under the cursor.
    m_ptDragStart = mapTo(window(), e->position().toPoint());
    m_bDragging = true;
    // Grabbing the mouse keeps move events arriving even when a fast drag leaves the view.
    grabMouse();
  }
  QWidget::mousePressEvent(e);
}

void CLumoraView::mouseMoveEvent(QMouseEvent* e) {
  if (m_bDragging) {
    // move() places the frame; keep the grabbed client point under the cursor.
    QWidget* pWindow = window();
    // For example, with the cursor at (900, 500), the grab point at (100, 20) and a frame offset
    // of (1, 30), the window is moved to (799, 450).
    const QPoint frameOffset = pWindow->geometry().topLeft() - pWindow->pos();
    pWindow->move(e->globalPosition().toPoint() - m_ptDragStart - frameOffset);
  }
  QWidget::mouseMoveEvent(e);
}

void CLumoraView::mouseReleaseEvent(QMouseEvent* e) {
  if (m_bDragging) {
    m_bDragging = false;
    releaseMouse();
  }
  QWidget::mouseReleaseEvent(e);
}

// Installed on the whole application, so it sees every key press. Only presses for this view or
// its descendants are handled, and whether the widget lies in the page area decides how Tab and
// the arrow keys are treated.
bool CLumoraView::eventFilter(QObject* pWatched, QEvent* e) {
  if (e->type() == QEvent::KeyPress) {
    auto* pWidget = qobject_cast<QWidget*>(pWatched);
    if (pWidget && (pWidget == this || isAncestorOf(pWidget)))
      return HandleKey(static_cast<QKeyEvent*>(e), m_tab && m_tab->isAncestorOf(pWidget));
  }
  return QWidget::eventFilter(pWatched, e);
}

// Returning true swallows the key. Enter and Escape return false, so they only move the focus and
// still reach the widget.
bool CLumoraView::HandleKey(QKeyEvent* e, bool bOnPage) {
  switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
      // Neither key closes or presses anything in the main window.
      setFocus();
      return false;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
      if (g_nCurPage == kOutputPage) m_OutputDlg->EnsureEditFocus();
      // A page runs its own Tab ring; among the view's own keys there is no navigation.
      return !bOnPage;
    case Qt::Key_Up:
    case Qt::Key_Down:
      // The pages' numeric fields step with them; the view's own controls never see them.
      return !bOnPage;
    default:
      return false;
  }
}
