#pragma once
// The view's preset commands: single and all-presets files, the speaker map, the stored presets
// on the device, the preset-name label and the preset lock. Everything runs on the GUI thread;
// the bulk transfers are queued by the link, under the send lock.
#include <QString>
#include <optional>

#include "view/PresetCommands.h"
#include "view/ProgramDlg.h"
#include "view/core/JsonPresetFile.h"
#include "view/core/LumoraDoc.h"
#include "view/core/PresetFileResult.h"

class CLumoraView;

class CViewPresetCommands : public PresetCommands, public PresetSlotHost {
 public:
  // Folders of the settings file, by file kind.
  static constexpr int kPresetFolder = 1, kAllPresetsFolder = 2, kMapFolder = 3;

  explicit CViewPresetCommands(CLumoraView& view);

  // PresetCommands.
  void OnCommand(int nId) override;
  SaveOutcome SavePresetFile() override;
  void LockOrUnlockPreset(bool bLock) override;
  bool SaveOutputMapFile() override;
  bool LoadOutputMapFile() override;
  bool WriteAllPresetsFile() override;
  void ShowPresetNameDirty(bool bDirty) override;

  bool LoadPresetFile();
  bool LoadAllPresetsFile();
  bool AskAllPresetsFileName();
  // Asks the file, then queues the reads of the six stored presets; false without a link or when
  // the user cancelled.
  bool ReadStoredPresets();
  // Opens the device-preset dialog in mode 0 load, 1 save as, 2 delete.
  void OpenProgramDlg(int nMode);

  // The preset-name label.
  void SetPresetNameLabels(const QString& strTitle);
  void RefreshPresetName();

  // The unlock prompt's reset: the locked preset's outputs become defaults.
  void ResetLockedPreset();

  // PresetSlotHost.
  bool IsLinked() const override;
  void ReadPresetFromDevice(int nPreset) override;
  void SendAllToDevice(int nPreset, bool bFromModel) override;
  void DeleteCurrentPreset(int nPreset) override;
  void SendCommand(int nItem, int nArg) override;
  void ShowConnectFailed() override;

  CJsonPresetFile m_JsonFile;
  CLumoraDoc m_Doc;

 private:
  std::optional<QString> AskPath(int nFolder, bool bOpen);
  void StoreFolder(int nFolder, const QString& strPath);
  void ShowFileMessage(const lumora::view::FileMessage& msg, int nHelpId);
  // Tells the user why a load was refused: the reader's message, or for a value out of range the
  // kind's read error (readError) and the value.
  void ShowRefusal(const lumora::view::FileResult& result,
                   const lumora::view::FileMessage& readError);
  // What every all-presets load does after the file is in the image (send lock held).
  // After an all-presets file was loaded and queued under the send lock: the view and pages.
  void FinishAllPresetsLoad(bool bJson, int nType, bool bMapUnlocked, bool bTenBands);

  CLumoraView& m_view;
};
