/*
 * Keeps the program's settings in one INI file through QSettings, each key formed as group/name.
 * Reads and HasGroup sync first, so they see changes another process saved; Write and Remove flush
 * at once and report the file's status.
 */
#include "platform/qt/IniSettings.h"

#include <QDir>
#include <QSettings>
#include <QStandardPaths>

namespace lumora::platform {
namespace {
// One shared override path. Empty means none, so DefaultPath falls back to the user's config
// folder.
QString& OverridePath() {
  static QString s_strPath;
  return s_strPath;
}
}  // namespace

QString IniSettings::DefaultPath() {
  if (!OverridePath().isEmpty()) return OverridePath();
  // GenericConfigLocation honours XDG_CONFIG_HOME and falls back to ~/.config.
  return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
         "/Vantrel/VantrelV2.ini";
}

void IniSettings::SetDefaultPath(const QString& strPath) { OverridePath() = strPath; }

// The path is fixed here: a later SetDefaultPath does not move an instance already made.
IniSettings::IniSettings() : IniSettings(DefaultPath()) {}

IniSettings::IniSettings(const QString& strPath)
    : m_pSettings(std::make_unique<QSettings>(strPath, QSettings::IniFormat)) {}

IniSettings::~IniSettings() = default;

QString IniSettings::FileName() const { return m_pSettings->fileName(); }

bool IniSettings::HasGroup(const QString& strGroup) const {
  m_pSettings->sync();
  return m_pSettings->childGroups().contains(strGroup);
}

std::optional<QString> IniSettings::Read(const QString& strGroup, const QString& strName) const {
  m_pSettings->sync();
  // A file that cannot be read or parsed gives nothing, not an empty value.
  if (m_pSettings->status() != QSettings::NoError) return std::nullopt;
  const QString key = strGroup + "/" + strName;
  if (!m_pSettings->contains(key)) return std::nullopt;
  return m_pSettings->value(key).toString();
}

bool IniSettings::Write(const QString& strGroup, const QString& strName, const QString& strValue) {
  m_pSettings->setValue(strGroup + "/" + strName, strValue);
  // Flushed at once, so status tells whether this write reached the file.
  m_pSettings->sync();
  return m_pSettings->status() == QSettings::NoError;
}

bool IniSettings::Remove(const QString& strGroup, const QString& strName) {
  m_pSettings->remove(strGroup + "/" + strName);
  m_pSettings->sync();
  return m_pSettings->status() == QSettings::NoError;
}

}  // namespace lumora::platform
