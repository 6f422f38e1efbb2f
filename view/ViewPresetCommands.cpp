/*
 * Handles the view's preset commands on the GUI thread: single-preset and all-presets files, the
 * speaker-map file, presets stored on the device, the preset-name label and the preset lock.
 * OnCommand sends each menu id to a dialog or a file routine. Every file routine first asks for a
 * path through AskPath, which opens the dialog in the folder saved for that file kind; StoreFolder
 * then saves the chosen folder back. A refused load is explained by ShowRefusal. An accepted load
 * updates the model inside one ModelEvents::Batch and sends everything through the view's link.
 * The PresetSlotHost calls only forward to that link.
 */
#include "view/ViewPresetCommands.h"

#include <QFileInfo>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QStringList>
#include <algorithm>
#include <mutex>

#include "controls/BitButton.h"
#include "controls/FileDialogSeam.h"
#include "controls/dialogs/MessageBox.h"
#include "controls/dialogs/ModalSeam.h"
#include "controls/dialogs/ViewMessages.h"
#include "model/ChannelClipboard.h"
#include "model/Conversions.h"
#include "model/CurrentPreset.h"
#include "model/DeviceImage.h"
#include "model/Globals.h"
#include "model/KTVData.h"
#include "model/PresetLock.h"
#include "model/SystemValues.h"
#include "platform/DeviceText.h"
#include "view/LumoraView.h"
#include "view/RefusedValueText.h"
#include "view/ShellLink.h"
#include "view/UnlockDlg.h"
#include "view/ViewSettings.h"
#include "view/core/PresetFileKind.h"

using lumora::model::SystemValue;
using lumora::view::FileMessage;
using lumora::view::PresetFileKind;

Q_LOGGING_CATEGORY(lcFiles, "lumora.files", QtWarningMsg)

namespace {
// The name label shows at most this many bytes of a file title.
constexpr int kTitleBytes = 13;

// The filter the file dialog shows, and the extension for that kind. The table is indexed by the
// same folder numbers as CViewSettings, so entry 0 is empty and AskPath must get an index from 1
// to 3.
struct FileKindText {
  const char* pszFilter;
  const char* pszExt;
};
// By folder index: 1 single preset, 2 all presets, 3 speaker map.
constexpr FileKindText kKinds[4] = {{"", ""},
                                    {"Data File (*.qwhs)", "qwhs"},
                                    {"Data File (*.qwha)", "qwha"},
                                    {"Data File (*.znac)", "znac"}};

// The help id passed to the message box depends on the interface language: -2 when g_bChineseUi is
// set, otherwise -3.
int PromptId() { return g_bChineseUi ? -2 : -3; }

// A typed name keeps its own extension only when it is one of ours.
QString WithExtension(const QString& strPath, const char* pszExt, const char* pszOther = nullptr) {
  // suffix() is the text after the last dot, and the comparison is case-sensitive. So "live.v2"
  // becomes "live.v2.qwhs", and "live.QWHS" becomes "live.QWHS.qwhs".
  const QString ext = QFileInfo(strPath).suffix();
  if (ext == QLatin1String(pszExt) || (pszOther && ext == QLatin1String(pszOther))) return strPath;
  return strPath + '.' + QLatin1String(pszExt);
}

// completeBaseName keeps everything before the last dot, so "/a/b.c.qwhs" gives "b.c".
QString FileTitle(const QString& strPath) { return QFileInfo(strPath).completeBaseName(); }

QString CurrentPresetName() { return QString::fromStdString(lumora::model::ReadPresetName()); }

}  // namespace

CViewPresetCommands::CViewPresetCommands(CLumoraView& view) : m_view(view) {}

void CViewPresetCommands::OnCommand(int nId) {
  switch (nId) {
    case viewcmd::kLoadDevicePreset:
      OpenProgramDlg(CProgramDlg::kModeLoad);
      return;
    case viewcmd::kSaveDevicePreset:
      OpenProgramDlg(CProgramDlg::kModeSave);
      return;
    case viewcmd::kDeleteDevicePreset:
      OpenProgramDlg(CProgramDlg::kModeDelete);
      return;
    case viewcmd::kLoadPresetFile:
      LoadPresetFile();
      return;
    case viewcmd::kLoadAllPresets:
      LoadAllPresetsFile();
      return;
    case viewcmd::kSavePresetFile:
      SavePresetFile();
      return;
    case viewcmd::kSaveAllPresets:
      ReadStoredPresets();
      return;
    default:
      return;
  }
}

// Reads the folder setting first, so the dialog opens in the last folder used for this kind, or in
// the documents folder when that one is gone. Only the first chosen path counts. A cancelled
// dialog, an empty list or an empty first path all give nullopt.
std::optional<QString> CViewPresetCommands::AskPath(int nFolder, bool bOpen) {
  CViewSettings& settings = m_view.Settings();
  settings.ReadFolderSetting(nFolder);
  lumora::controls::FileDialogRequest request;
  request.bOpen = bOpen;
  request.bOverwritePrompt = !bOpen;
  request.strFilter = QLatin1String(kKinds[nFolder].pszFilter);
  request.strFolder = settings.m_szFolder[nFolder];
  request.pParent = &m_view;
  const auto paths = lumora::controls::CurrentFileDialogSeam().AskFiles(request);
  if (!paths || paths->isEmpty() || paths->front().isEmpty()) return std::nullopt;
  return paths->front();
}

// Saves the file's folder, not the file itself: "/home/u/p/a.qwhs" stores "/home/u/p".
void CViewPresetCommands::StoreFolder(int nFolder, const QString& strPath) {
  CViewSettings& settings = m_view.Settings();
  settings.m_szFolder[nFolder] = QFileInfo(strPath).absolutePath();
  settings.WriteFolderSetting(nFolder);
}

// A message missing either language text shows nothing, so an empty FileMessage means "say
// nothing".
void CViewPresetCommands::ShowFileMessage(const FileMessage& msg, int nHelpId) {
  if (msg.pCn && msg.pEn) AfxMessageBox(UiText(msg.pCn, msg.pEn), 0, nHelpId);
}

void CViewPresetCommands::ShowRefusal(const lumora::view::FileResult& result,
                                      const FileMessage& readError) {
  // A file refused for a value out of range is a file of its kind the program cannot read:
  // nothing of it was taken or sent, so the data held stays good and nothing is asked about it.
  // The value goes on a line of its own, in the user's language.
  if (result.outOfRange) {
    qCWarning(lcFiles, "file refused: %s", result.outOfRange->Describe().c_str());
    AfxMessageBox(UiText(readError.pCn, readError.pEn) + '\n' +
                      lumora::view::RefusedValueText(*result.outOfRange),
                  0, PromptId());
  } else {
    ShowFileMessage(result.msg, PromptId());
  }
}

// Keeps a typed ".vxsh" as well as ".qwhs"; "a.txt" becomes "a.txt.qwhs". On success, the name
// label takes the file title, the lock button follows g_bDataLocked and g_bBulkQueued is cleared.
SaveOutcome CViewPresetCommands::SavePresetFile() {
  const auto chosen = AskPath(kPresetFolder, false);
  if (!chosen) return SaveOutcome::Cancelled;
  const QString path = WithExtension(*chosen, "qwhs", "vxsh");
  const auto result = m_JsonFile.SaveCurrentPreset(m_view.Data(), path.toStdString());
  if (!result) {
    ShowFileMessage(result.msg, PromptId());
    return SaveOutcome::Failed;
  }
  SetPresetNameLabels(FileTitle(path));
  m_view.m_btnLock->SetToggled(g_bDataLocked);
  g_bBulkQueued = false;
  return SaveOutcome::Saved;
}

bool CViewPresetCommands::LoadPresetFile() {
  const auto chosen = AskPath(kPresetFolder, true);
  if (!chosen) return false;
  const QString path = *chosen;
  StoreFolder(kPresetFolder, path);
  // A file of any other kind returns false without a message, but its folder has already been
  // saved.
  if (lumora::view::LoadKindOfPath(path.toStdString()) != PresetFileKind::kSingle) return false;
  // Read before loading, because LoadPreset overwrites g_DevSys; it is written back after the
  // image is applied.
  const int nKeptSource = lumora::model::ReadSystemValue(SystemValue::kInputType);
  const auto result = m_JsonFile.LoadPreset(g_DevSys, g_CurPreset, path.toStdString());
  if (!result) {
    ShowRefusal(result, lumora::view::ReadErrorOf(PresetFileKind::kSingle));
    return false;
  }
  // Only a file taken starts the source guard: the status replies leave the input alone while
  // its send goes out. A refused file leaves no guard behind.
  m_view.Link().Senders().BeginSourceSwitch();
  // The map lock, the file's lock state and its image are one change: every page reloads once.
  lumora::ModelEvents::Batch change(m_view.Events());
  // Without a bound document, the image is not copied, but the rest of the load still runs.
  if (CKTV_Data* pData = m_view.Data()) pData->LoadFromDeviceImage(g_CurPreset.data(), -1);
  m_view.ClearOutputLinks();
  // A single preset does not choose the input source: the one in use stays. The full send below
  // carries it.
  lumora::model::WriteSystemValue(SystemValue::kInputType, nKeptSource);
  // RecalcSpeakerRoles returns true when the roles freed the map lock; only then do the pages hear
  // of it.
  const bool bMapUnlocked = ShellLink::RecalcSpeakerRoles(m_view.Data(), false);
  if (bMapUnlocked) m_view.OnModelNotice({lumora::ModelEvent::kMapLock});
  SetPresetNameLabels(FileTitle(path));
  // The send goes out after the kept input source was written back, so the device keeps its
  // current input.
  m_view.Link().SendAllToDevice(0, false);
  m_view.OutputDlg().ValidateMapLock();
  // Clears the channel clipboard, so nothing copied from the previous preset can be pasted into
  // the loaded one.
  g_ChannelCopy.Reset();
  m_view.OnLockStateChanged();
  return true;
}

// Accepts three kinds. kAllVx is refused with a message while the EQ band mode is not 0. kAll is
// read as JSON. kAllBinary is read by m_Doc. Any other kind returns false silently, after its
// folder was saved.
bool CViewPresetCommands::LoadAllPresetsFile() {
  const auto chosen = AskPath(kAllPresetsFolder, true);
  if (!chosen) return false;
  const QString path = *chosen;
  StoreFolder(kAllPresetsFolder, path);
  const std::string strPath = path.toStdString();
  const PresetFileKind kind = lumora::view::LoadKindOfPath(strPath);
  bool bJson = true;
  switch (kind) {
    case PresetFileKind::kAllVx: {
      if (lumora::model::ReadSystemValue(SystemValue::kEqBandMode) != 0) {
        ShowFileMessage(lumora::view::kTenBandAllFile, 0);
        return false;
      }
      break;
    }
    case PresetFileKind::kAll:
      break;
    case PresetFileKind::kAllBinary:
      bJson = false;
      break;
    default:
      return false;
  }
  lumora::view::FileResult result;
  // The link runs the reader inside its own LoadAllPresets. The result is captured by reference so
  // that ShowRefusal can explain a failure. On success, loaded carries the input type, the
  // map-lock flag and the ten-band flag found in the file.
  const auto loaded = m_view.Link().LoadAllPresets(m_view.Data(), [&] {
    if (bJson) {
      result = m_JsonFile.LoadAllPresets(strPath);
    } else {
      // Only the binary reader clears g_bBulkQueued before reading.
      g_bBulkQueued = false;
      result = m_Doc.SerializeAllPresets(strPath);
    }
    return static_cast<bool>(result);
  });
  if (!loaded) {
    ShowRefusal(result, lumora::view::ReadErrorOf(kind));
    return false;
  }
  // The file's input source is on its way: the status replies leave it alone meanwhile. Started
  // on the GUI thread before any status reply can be handled, and only for a file taken.
  if (kind == PresetFileKind::kAll) m_view.Link().Senders().BeginSourceSwitch();
  FinishAllPresetsLoad(bJson, loaded->nInputType, loaded->bMapUnlocked, loaded->bTenBands);
  return true;
}

// Runs in order: the input page shows the file's input type, the binary path also refreshes the
// input selection, then the output links are cleared, the map lock is checked, and the lock and
// EQ-mode notices carry their values as 1 or 0. The batch makes each page reload once for all of
// this.
void CViewPresetCommands::FinishAllPresetsLoad(bool bJson, int nType, bool bMapUnlocked,
                                               bool bTenBands) {
  // The set is loaded and queued; the view and its pages follow with the lock free, in one
  // change.
  lumora::ModelEvents::Batch change(m_view.Events());
  m_view.ShowInputOfType(nType);
  if (!bJson) m_view.InputDlg().RefreshInputSelection();
  m_view.SelectInputType(nType, false);
  m_view.ClearOutputLinks();
  if (bMapUnlocked) m_view.OnModelNotice({lumora::ModelEvent::kMapLock});
  m_view.OutputDlg().ValidateMapLock();
  m_view.OnModelNotice({lumora::ModelEvent::kLockChanged, -1, g_bDataLocked ? 1 : 0});
  m_view.OnModelNotice({lumora::ModelEvent::kEqMode, -1, bTenBands ? 1 : 0});
  m_view.RefreshPanels();
  m_view.update();
  RefreshPresetName();
}

// Only ".qwha" is kept as typed; "x.qwh" becomes "x.qwh.qwha". The path goes into
// g_strAllPresetsPath for a later WriteAllPresetsFile.
bool CViewPresetCommands::AskAllPresetsFileName() {
  const auto chosen = AskPath(kAllPresetsFolder, false);
  if (!chosen) return false;
  StoreFolder(kAllPresetsFolder, *chosen);
  g_strAllPresetsPath = WithExtension(*chosen, "qwha").toStdString();
  return true;
}

// Writes to g_strAllPresetsPath as AskAllPresetsFileName last set it.
bool CViewPresetCommands::WriteAllPresetsFile() {
  const auto result = m_JsonFile.SaveAllPresets(g_strAllPresetsPath);
  if (!result) ShowFileMessage(result.msg, PromptId());
  return bool(result);
}

bool CViewPresetCommands::SaveOutputMapFile() {
  // The map file carries crossovers in plain: a locked preset's would leave the lock that way.
  if (g_bDataLocked) {
    ShowFileMessage(lumora::view::kSaveOutputMapError, PromptId());
    return false;
  }
  // A locked preset is refused before any dialog opens.
  const auto chosen = AskPath(kMapFolder, false);
  if (!chosen) return false;
  const QString path = WithExtension(*chosen, "znac");
  StoreFolder(kMapFolder, path);
  const auto result = m_Doc.SaveTableFile(m_view.Data(), path.toStdString());
  if (!result) {
    ShowFileMessage(result.msg, PromptId());
    return false;
  }
  return true;
}

bool CViewPresetCommands::LoadOutputMapFile() {
  const auto chosen = AskPath(kMapFolder, true);
  if (!chosen) return false;
  // The folder is saved before reading, so even a refused map file moves the dialog's next folder.
  StoreFolder(kMapFolder, *chosen);
  const auto result = m_Doc.SerializeTableFile(chosen->toStdString(), false);
  if (!result) {
    ShowRefusal(result, lumora::view::ReadErrorOf(PresetFileKind::kSpeakerMap));
    return false;
  }
  return true;
}

// Checks the link first, so the user is not asked for a file name when nothing can be read.
bool CViewPresetCommands::ReadStoredPresets() {
  if (!m_view.Link().IsLinked()) {
    m_view.Link().ShowConnectFailed();
    return false;
  }
  if (!AskAllPresetsFileName()) return false;
  m_view.Link().QueueStoredPresetReads();
  return true;
}

// The dialog lives on this stack frame. g_pProgramDlg is cleared once DoModal returns, so it never
// points at a destroyed dialog.
void CViewPresetCommands::OpenProgramDlg(int nMode) {
  CProgramDlg dlg;
  dlg.m_pView = this;
  dlg.m_nMode = nMode;
  lumora::dialogs::DoModal(dlg);
  g_pProgramDlg = nullptr;
}

// Converts the title to device text and keeps at most 13 bytes. Every byte goes to the display
// text. Only ASCII bytes go to the stored name, and g_strCustom is used when none are left.
void CViewPresetCommands::SetPresetNameLabels(const QString& strTitle) {
  const std::string title = lumora::platform::Utf8ToDeviceTextMarked(strTitle.toStdString());
  const int n = std::min<int>(static_cast<int>(title.size()), kTitleBytes);
  std::string display, name;
  bool bDropLast = false;
  for (int i = 0; i < n; ++i) {
    const char c = title[i];
    if (static_cast<unsigned char>(c) < 0x80) {
      name += c;
      // Only an ASCII byte at index 11 of a full 13-byte cut sets this flag, and then the display
      // loses its 13th byte. Example: "ABCDEFGHIJKLMNOP" displays "ABCDEFGHIJKL" but stores the
      // name "ABCDEFGHIJKLM". If index 11 is a non-ASCII byte, all 13 bytes are displayed.
      if (n == kTitleBytes && i == kTitleBytes - 2) bDropLast = true;
    }
    if (!(i == n - 1 && bDropLast)) display += c;
  }
  const QString shown = QString::fromStdString(lumora::platform::DeviceTextToUtf8(display));
  m_view.m_editSpare->setText(shown);
  // An empty display switches the name button off.
  m_view.m_btnPresetName->SetToggled(!shown.isEmpty());
  m_view.m_btnPresetName->setText(shown);
  lumora::model::WritePresetName(name.empty() ? g_strCustom : name, display);
}

// Shows the stored preset name on both the button and the spare edit field, then records bDirty.
void CViewPresetCommands::ShowPresetNameDirty(bool bDirty) {
  const QString name = CurrentPresetName();
  m_view.m_btnPresetName->SetToggled(!name.isEmpty());
  m_view.m_editSpare->setText(name);
  m_view.m_btnPresetName->setText(name);
  g_bPresetNameDirty = bDirty;
}

// Updates only the button, not the edit field. In the Chinese interface, the g_strCustom name is
// shown as Chinese text. The dirty flag is always set.
void CViewPresetCommands::RefreshPresetName() {
  const QString name = CurrentPresetName();
  m_view.m_btnPresetName->SetToggled(!name.isEmpty());
  m_view.m_btnPresetName->setText(
      g_bChineseUi && name == QLatin1String(g_strCustom) ? QString::fromUtf8("自定义") : name);
  g_bPresetNameDirty = true;
}

// To lock: a cancelled dialog changes nothing; an accepted one locks with the typed password,
// sends the preset from the model when linked and switches on the encrypted view. To unlock: a
// cancel with m_bReset set resets the preset, and only a password equal to g_strLockPassword
// unlocks.
void CViewPresetCommands::LockOrUnlockPreset(bool bLock) {
  CUnlockDlg dlg;
  dlg.m_nMode = bLock ? CUnlockDlg::kModeLock : CUnlockDlg::kModeUnlock;
  const int nResult = lumora::dialogs::DoModal(dlg);
  if (bLock) {
    if (nResult != QDialog::Accepted) return;
    lumora::model::LockCurrentPreset(dlg.m_strPassword.toStdString());
    if (IsLinked()) SendAllToDevice(0, true);
    m_view.OutputDlg().SetEncryptedView(true);
    m_view.RefreshPanels();
    m_view.update();
    m_view.m_btnLock->SetToggled(true);
    return;
  }
  if (nResult != QDialog::Accepted) {
    if (dlg.m_bReset) ResetLockedPreset();
    return;
  }
  // Stored before the comparison, so g_strFilePassword keeps the typed text even when it does not
  // match.
  g_strFilePassword = dlg.m_strPassword.toStdString();
  if (g_strFilePassword != g_strLockPassword) {
    TimedMessageBox(&m_view,
                    UiText("输入密码与加密文件密码不匹配!",
                           "Password and enter the password to encrypt the file does not match!"),
                    QString(), 0, 0, CMessageBox::kTimedPrompt);
    return;
  }
  lumora::model::UnlockCurrentPreset();
  if (IsLinked()) SendAllToDevice(0, true);
  m_view.OutputDlg().SetEncryptedView(false);
  m_view.RefreshPanels();
  m_view.m_btnLock->SetToggled(false);
  m_view.update();
}

// Rebinds the view to the current document and resets its outputs to defaults. The result is sent
// when linked, and the speaker roles are reloaded. The batch makes each page reload once.
void CViewPresetCommands::ResetLockedPreset() {
  // The defaults, their roles and the lock state are one change: every page reloads once.
  lumora::ModelEvents::Batch change(m_view.Events());
  CKTV_Data* pData = m_view.Data();
  m_view.BindDocument(pData);
  lumora::model::ResetOutputsToDefaults(pData);
  m_view.ClearOutputLinks();
  if (IsLinked()) SendAllToDevice(0, true);
  m_view.OutputDlg().SetEncryptedView(false);
  m_view.OutputDlg().LoadSpeakerRoles();
  // The map's lock stays: the pages apply it to the defaults' roles.
  m_view.OnModelNotice({lumora::ModelEvent::kRolesChanged, -1});
  m_view.RefreshPanels();
  m_view.m_btnLock->SetToggled(false);
  m_view.update();
}

// These PresetSlotHost calls all forward to the view's link.
bool CViewPresetCommands::IsLinked() const { return m_view.Link().IsLinked(); }
void CViewPresetCommands::ReadPresetFromDevice(int nPreset) {
  m_view.Link().ReadPresetFromDevice(nPreset);
}
void CViewPresetCommands::SendAllToDevice(int nPreset, bool bFromModel) {
  m_view.Link().SendAllToDevice(nPreset, bFromModel);
}
void CViewPresetCommands::DeleteCurrentPreset(int nPreset) {
  m_view.Link().DeleteCurrentPreset(nPreset);
}
void CViewPresetCommands::SendCommand(int nItem, int nArg) {
  m_view.Link().Senders().SendCommand(nItem, nArg);
}
void CViewPresetCommands::ShowConnectFailed() { m_view.Link().ShowConnectFailed(); }
