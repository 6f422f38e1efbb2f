#pragma once
// The program's persistent settings: one INI file, one group per key, string values. The program
// uses $XDG_CONFIG_HOME/Vantrel/VantrelV2.ini; tests point it at a file of their own.
#include <QString>
#include <memory>
#include <optional>

class QSettings;

namespace lumora::platform {

class IniSettings {
 public:
  // The user's settings file of the program.
  IniSettings();
  // A settings file at the given path (tests).
  explicit IniSettings(const QString& strPath);
  ~IniSettings();
  IniSettings(const IniSettings&) = delete;
  IniSettings& operator=(const IniSettings&) = delete;

  QString FileName() const;
  // A group exists once any value was written into it.
  bool HasGroup(const QString& strGroup) const;
  // The value, or nothing when it is missing or the file cannot be read.
  std::optional<QString> Read(const QString& strGroup, const QString& strName) const;
  // Writes and flushes; false when the file cannot be written.
  bool Write(const QString& strGroup, const QString& strName, const QString& strValue);
  bool Remove(const QString& strGroup, const QString& strName);

  // The settings file in use by the program: the user's unless SetDefaultPath chose another.
  static QString DefaultPath();
  static void SetDefaultPath(const QString& strPath);

 private:
  std::unique_ptr<QSettings> m_pSettings;
};

}  // namespace lumora::platform
