#pragma once
// The view's persistent settings: the last folders of the file dialogs, the firmware file and the
// interface language, the other-curves option, and the device's network address. Each operation
// opens its group, works and closes it; a group that is missing is created with its defaults.
// No settings error is shown to the user: unreadable values fall back to their defaults.
#include <QString>

namespace lumora::platform {
class IniSettings;
}

class CViewSettings {
 public:
  // Group and value names of the settings file.
  static constexpr const char* kPcFile = "PC_File";
  static constexpr const char* kDspMcu = "DspMcu";
  static constexpr const char* kLineSet = "Line_Set";
  static constexpr const char* kUsb = "USB";
  static constexpr const char* kNetwork = "Network";
  static constexpr const char* kFolderNames[5] = {"", "File_Path", "AllFile_Path", "Map_Path",
                                                  "Hex"};

  explicit CViewSettings(lumora::platform::IniSettings& settings);

  // Folders 1..4: single presets, all presets, speaker maps, firmware. Entry 0 is unused.
  QString m_szFolder[5];

  // Reads one folder of PC_File (1..4); a missing or stale folder becomes the documents folder
  // and is written back.
  int ReadFolderSetting(int nIndex);
  // Writes one folder (1..4); 0 only creates PC_File with its defaults when it is missing.
  int WriteFolderSetting(int nIndex);
  // Name, Path and Language of DspMcu into g_strDeviceName, folder 4 and g_strLanguage.
  int ReadDspMcuSettings();
  int SaveDspMcuSettings();
  // Line_Set into g_bShowOtherCurves.
  int ReadLineSetting();
  int SaveLineSetting();
  // Network/Address and Port into g_strDeviceIp and g_nDevicePort; the built-in default is
  // written at the first run. A value that is no IPv4 address or port leaves the default.
  int ReadNetworkSettings();
  // Writes g_strDeviceIp and g_nDevicePort into Network, for the next start.
  int SaveNetworkSettings();
  // Creates the USB group (devices in use) with its default text when missing.
  int CreateUsbGroup();

  static bool IsMissingFolder(const QString& strPath);
  // The documents folder, or the home folder when there is none.
  static QString DocumentsFolder();

 private:
  void CreatePcFile();

  lumora::platform::IniSettings& m_settings;
};
