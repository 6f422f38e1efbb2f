#pragma once
// The main view: every control of the main window, the pages, the settings and the link. It
// routes the commands of its buttons and menus and the private messages of its pages and of the
// model. The link handles its own reports (LinkController), announces what changed on the
// model-event hub, which the view hears first (its own keys and labels) and the pages after, and
// tells the view through LinkViewOps what else to show.
#include <QFont>
#include <QPoint>
#include <QRect>
#include <QWidget>
#include <array>
#include <cstdint>
#include <memory>

#include "controls/dialogs/ViewMessages.h"
#include "model/ModelEvents.h"
#include "model/ModelView.h"
#include "panels/PageInterfaces.h"
#include "platform/qt/ThreadMailbox.h"

class CBitButton;
class CComBoxBtn;
class CEnTabCtrl;
class CGradientProgressCtrl;
class CKTV_Data;
class CShow_Link;
class CViewSettings;
class CQtTranslations;
class CXPButton;
class QLineEdit;
class QMenu;
class CBitmapSlider;
class CNumEdit;
class CNumSpin;
class QLabel;
class ShellLink;
class PresetCommands;
namespace lumora::platform {
class IniSettings;
}

// Command ids of the buttons and menus.
namespace viewcmd {
inline constexpr int kPresets = 8801, kSettings = 8802, kSystem = 8803, kReport = 8804;
inline constexpr int kLoadDevicePreset = 720, kSaveDevicePreset = 721, kDeleteDevicePreset = 722,
                     kLoadPresetFile = 723, kLoadAllPresets = 724, kSavePresetFile = 725,
                     kSaveAllPresets = 726;
inline constexpr int kFirmware = 727, kAdvanced = 728, kLanguage = 729, kHelp = 730, kAbout = 731;
inline constexpr int kBootSource = 32776, kFactoryReset = 32771;
inline constexpr int kConnect = 1413, kLinkUsb = 732, kLinkNetwork = 733;
inline constexpr int kDeviceMenuFirst = 6600, kDeviceMenuLast = 6700;
inline constexpr int kEqMode = 32775, kMixerMenu = 32774, kMixer = 2854;
inline constexpr int kHiLevel = 2826, kAux = 2818, kPhone = 2827, kLock = 2829;
inline constexpr int kField0 = 2066;
inline constexpr int kPageOutput = 2561, kPageInput = 2562, kPageLevel = 2563;
inline constexpr int kMinimize = 2772, kExit = 2773;
inline constexpr int kInputTypeNotify = 3501;
inline constexpr int kVolumeSlider = 2841;
}  // namespace viewcmd

class CDisplayDlg;

class CLumoraView : public QWidget,
                    public ModelView,
                    public lumora::PageHost,
                    public lumora::ModelEventSink {
  Q_OBJECT
 public:
  // Borrows the settings file, the parameter set and the model-event hub (the link announces on
  // the same hub; it outlives the view); owns the link and the preset commands (the view's own,
  // CViewPresetCommands, when none is given).
  CLumoraView(lumora::platform::IniSettings& settings, CKTV_Data* pData,
              lumora::ModelEvents& events, std::unique_ptr<ShellLink> pLink,
              std::unique_ptr<PresetCommands> pPresets, QWidget* parent = nullptr);
  ~CLumoraView() override;

  // The pages' maker; before the first update (the stand-ins when none is set).
  void SetPageFactory(std::unique_ptr<PageFactory> pFactory);
  // A change the view's commands made, announced on the hub: the view's own part, then every
  // page and page dialog. GUI thread, send lock free (asserted).
  void OnModelNotice(const lumora::ModelNotice& notice);
  // The notices of one change: each page hears them all, then reloads once.
  // The view hears every change first (it subscribes before its pages): the lock key, the
  // EQ-mode command, the input type and the preset name are its own. After a change the input
  // type list follows the device and a device read shows the preset's name.
  void OnModelEvent(const lumora::ModelNotice& notice) override;
  void OnModelEventsDone() override;
  lumora::ModelEvents& Events() { return m_events; }
  lumora::PageServices Services();
  // The shown output, the shown input and the delay unit the pages share.
  lumora::ViewState& Selection() { return m_viewState; }

  // First update: settings, language, controls, pages; posts the start-up connection.
  void OnInitialUpdate();
  void CreateControls();
  void ShowPage(int nPage, bool bSwitch);
  void RefreshPanels();
  void ApplyLanguage(bool bToggle);
  void SetLanguageTexts();
  void UpdateTitle();
  // The connect key's pictures and the indicator text for a link that is up or not.
  void ShowLinkState(bool bOnline);
  void BindDocument(CKTV_Data* pData) { m_pData = pData; }
  CKTV_Data* Data() const { return m_pData; }

  // Commands of buttons and menus.
  void OnCommand(int nId);
  void SelectInputType(int nType, bool bSend);
  // The input page shows the input of a type the device plays; a type past the last input
  // shows as no input. True when the shown input changed.
  bool ShowInputOfType(int nType);
  void ClearOutputLinks() override;
  bool LoadOutputMapFile() override;
  bool SaveOutputMapFile() override;
  // Links the valid left/right output pairs: direction 0 copies left onto right, 1 the reverse.
  // True when a valid pair was found.
  bool ApplyLinkPairs(int nDirection) override;
  void LoadDefaultData();
  void SaveLineSetting() override;
  void SaveNetworkSetting() override;
  // The EQ-mode command's text offers the mode that is not on (first update, switch, device read).
  void ShowEqModeCommand();
  // The preset-name label: after a full device read, and when an edit made the preset custom.
  void ShowPresetName();
  void OnPresetNameCustom();
  // Exit button: prompt, save, and the orderly stop.
  void OnExitButton();
  // Stop steps 3..5 (worker, device path, ping), once.
  void StopLink();

  // The reply parser moves the transmission window's bar (any thread; the bar only posts).
  void SetTransferProgress(int nPos);
  // ModelView, PageHost: post to the GUI thread.
  void PostModelMessage(unsigned nMessage, std::uintptr_t wParam, std::intptr_t lParam) override;
  void PostViewMessage(unsigned nMessage, std::uintptr_t wParam, std::intptr_t lParam) override;
  void PostSourceChanged(int nInputBefore, int nFlag, const void* pSender) override;
  // A preset file's lock state taken over: the lock key, the EQ mode and every page, one change.
  void OnLockStateChanged();
  // The keyboard filter over the view and its children (installed on the application).
  bool eventFilter(QObject* pWatched, QEvent* e) override;

  ShellLink& Link() { return *m_pLink; }
  PresetCommands& Presets() { return *m_pPresets; }
  CViewSettings& Settings() { return *m_pSettings; }
  OutputPage& OutputDlg() { return *m_OutputDlg; }
  InputPage& InputDlg() { return *m_InputDlg; }
  LevelPage& LevelDlg() { return *m_LevelDlg; }
  QMenu* PresetsMenu() const { return m_menuPresets.get(); }
  QMenu* SettingsMenu() const { return m_menuSettings.get(); }
  QMenu* MixerMenu() const { return m_menuMixer.get(); }
  QString HelpFile() const;
  // The language-dependent backdrop in use (for tests).
  int BackgroundId() const;

  // Controls, by the names of the form.
  CBitButton* m_btnMixer = nullptr;
  CNumSpin* m_spinVolume = nullptr;
  CBitmapSlider* m_sliderVolume = nullptr;
  CNumEdit* m_editVolume = nullptr;
  CComBoxBtn* m_btnInputType = nullptr;
  QLabel* m_stcTitle = nullptr;
  CBitButton* m_btnHiLevel = nullptr;
  CBitButton* m_btnAux = nullptr;
  CBitButton* m_btnPhone = nullptr;
  CShow_Link* m_ShowLink = nullptr;
  CBitButton* m_btnMinimize = nullptr;
  CBitButton* m_btnExit = nullptr;
  CBitButton* m_btnPresetName = nullptr;
  CBitButton* m_btnPageOutput = nullptr;
  CBitButton* m_btnPageInput = nullptr;
  CBitButton* m_btnPageLevel = nullptr;
  std::array<CXPButton*, 4> m_btnField{};
  QLineEdit* m_editSpare = nullptr;
  CXPButton* m_btnPresets = nullptr;
  CXPButton* m_btnSystem = nullptr;
  CXPButton* m_btnReport = nullptr;
  CXPButton* m_btnSettings = nullptr;
  CXPButton* m_btnConnect = nullptr;
  CGradientProgressCtrl* m_progress = nullptr;
  // The transmission progress window, hidden until a bulk transfer shows it (also g_pDisplayDlg).
  CDisplayDlg* m_pDisplayDlg = nullptr;
  CEnTabCtrl* m_tab = nullptr;
  CBitButton* m_btnLock = nullptr;

  bool m_bShuttingDown = false;
  bool m_bDataErrorPending = false;  // a data-error question is posted or open
  bool m_bStopped = false;
  QRect m_rcDrag;
  bool m_bDragging = false;
  QPoint m_ptDragStart;

 signals:
  // The stop sequence ran and the main window should close.
  void closeRequested();
  void minimizeRequested();

 protected:
  bool event(QEvent* e) override;
  void paintEvent(QPaintEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;

 private:
  // The view's own messages carry no values: the number says it all.
  void OnViewMessage(unsigned nMessage);
  void OnDropListSelect(unsigned nNotifyId, int nIndex);
  void OnDataError();
  void OnVolumeSlider(int nCtrlId);
  void OnHelp();
  void OnFactoryReset();
  // Runs the limiter and compressor dialog on the parameter set (command 8803).
  void OnSystemDialog();
  // Command 32775: asks, then flips the 10-band mode and starts over from the factory defaults.
  void OnEqModeSwitch();
  void OnMixer(bool bCheckSwitch);
  // Runs the advanced settings dialog (command 728); g_pAdvDlg points to it while it is open.
  void OnAdvancedSettings();
  // The sound-field buttons' look and byte; OnSoundField is a button's click.
  void SetCurrentSource(int n, bool bSelect);
  void OnSoundField(int n);
  void TrackMenu(QMenu& menu, QWidget& button);
  void BuildMenus();
  void SetMenuTexts();
  void ConnectButtons();
  // Runs the stop and asks the main window to close.
  void StopAndClose();
  // A command id no key or menu entry of the program carries: logged and otherwise ignored.
  void OnUnknownCommand(int nId);
  // bOnPage: the key goes to a widget of a page, which handles its own Tab and arrow keys.
  bool HandleKey(QKeyEvent* e, bool bOnPage);

  std::unique_ptr<CViewSettings> m_pSettings;
  // Qt's dialogs speak the interface language too.
  std::unique_ptr<CQtTranslations> m_pQtTexts;
  CKTV_Data* m_pData;
  // Outlives the view and its link: the link's stop at destruction may still announce on it.
  lumora::ModelEvents& m_events;
  lumora::ViewState m_viewState;
  // What the view does once the change it heard is over (every sink heard every notice).
  bool m_bShowInputType = false;
  bool m_bShowPresetName = false;
  std::unique_ptr<ShellLink> m_pLink;
  std::unique_ptr<PresetCommands> m_pPresets;
  std::unique_ptr<PageFactory> m_pPageFactory;
  std::unique_ptr<lumora::Prompts> m_pPrompts;
  // Pages: widgets owned by m_tab, borrowed here through their interfaces.
  OutputPage* m_OutputDlg = nullptr;
  InputPage* m_InputDlg = nullptr;
  QWidget* m_EncryptedDlg = nullptr;
  LevelPage* m_LevelDlg = nullptr;
  std::unique_ptr<QMenu> m_menuPresets, m_menuSettings, m_menuLink, m_menuSource, m_menuMixer;
  QFont m_fontText;  // Arial 16
  QFont m_fontBig;   // Arial 20, medium
  QString m_szStartDir;
  bool m_bInitDone = false;
  // The model's messages, which the I/O worker's change walk posts too; last: gone first.
  lumora::platform::ThreadMailbox m_modelMessages;
};
