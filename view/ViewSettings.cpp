/*
 * Saves and restores the view's settings through IniSettings groups. m_szFolder entries 1 to 4
 * hold the dialog folders; any missing or stale one falls back to the documents folder and is
 * written back. The read routines, when their group is missing, write the current values as
 * defaults instead of reading. The DspMcu and Line_Set save routines write only when their group
 * already exists. Every routine returns 1 whatever happens.
 */
#include "view/ViewSettings.h"

#include <arpa/inet.h>
#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QStandardPaths>

#include <cstdlib>

#include "model/Globals.h"
#include "platform/qt/IniSettings.h"

Q_LOGGING_CATEGORY(lcSettings, "lumora.settings", QtWarningMsg)

namespace {
QString ToQ(const std::string& s) { return QString::fromStdString(s); }
}  // namespace

CViewSettings::CViewSettings(lumora::platform::IniSettings& settings) : m_settings(settings) {}

QString CViewSettings::DocumentsFolder() {
  // A fresh account may have no documents folder: the dialogs then open in the home folder.
  const QString docs = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  return IsMissingFolder(docs) ? QDir::homePath() : docs;
}

// A path counts as missing when it is empty, does not exist, or is a file rather than a folder.
bool CViewSettings::IsMissingFolder(const QString& strPath) {
  const QFileInfo info(strPath);
  return strPath.isEmpty() || !info.exists() || !info.isDir();
}

// Sets all four folders to the documents folder and writes each one.
void CViewSettings::CreatePcFile() {
  for (int i = 1; i <= 4; ++i) {
    m_szFolder[i] = DocumentsFolder();
    m_settings.Write(kPcFile, kFolderNames[i], m_szFolder[i]);
  }
}

// An index outside 1 to 4 changes nothing. A missing PC_File is created with all four folders,
// which sets this one too.
int CViewSettings::ReadFolderSetting(int nIndex) {
  if (nIndex < 1 || nIndex > 4) return 1;
  if (!m_settings.HasGroup(kPcFile)) {
    CreatePcFile();
    return 1;
  }
  const auto value = m_settings.Read(kPcFile, kFolderNames[nIndex]);
  if (!value || IsMissingFolder(*value)) {
    m_szFolder[nIndex] = DocumentsFolder();
    m_settings.Write(kPcFile, kFolderNames[nIndex], m_szFolder[nIndex]);
  } else {
    m_szFolder[nIndex] = *value;
  }
  return 1;
}

// The group is checked before the index, so any index, 0 included, creates a missing PC_File. A
// failed write falls back to the documents folder and writes once more; a second failure is
// ignored.
int CViewSettings::WriteFolderSetting(int nIndex) {
  if (!m_settings.HasGroup(kPcFile)) {
    CreatePcFile();
    return 1;
  }
  if (nIndex < 1 || nIndex > 4) return 1;
  if (!m_settings.Write(kPcFile, kFolderNames[nIndex], m_szFolder[nIndex])) {
    m_szFolder[nIndex] = DocumentsFolder();
    m_settings.Write(kPcFile, kFolderNames[nIndex], m_szFolder[nIndex]);
  }
  return 1;
}

// A missing name or language is read as empty text, and a missing or stale path falls back to the
// documents folder.
int CViewSettings::ReadDspMcuSettings() {
  if (!m_settings.HasGroup(kDspMcu)) {
    m_settings.Write(kDspMcu, "Name", ToQ(g_strDeviceName));
    m_settings.Write(kDspMcu, "Path", m_szFolder[4]);
    m_settings.Write(kDspMcu, "Language", ToQ(g_strLanguage));
    return 1;
  }
  g_strDeviceName = m_settings.Read(kDspMcu, "Name").value_or(QString()).toStdString();
  const auto path = m_settings.Read(kDspMcu, "Path");
  m_szFolder[4] = (!path || IsMissingFolder(*path)) ? DocumentsFolder() : *path;
  g_strLanguage = m_settings.Read(kDspMcu, "Language").value_or(QString()).toStdString();
  return 1;
}

int CViewSettings::SaveDspMcuSettings() {
  if (!m_settings.HasGroup(kDspMcu)) return 1;
  m_settings.Write(kDspMcu, "Name", ToQ(g_strDeviceName));
  m_settings.Write(kDspMcu, "Path", m_szFolder[4]);
  m_settings.Write(kDspMcu, "Language", ToQ(g_strLanguage));
  return 1;
}

int CViewSettings::ReadLineSetting() {
  if (!m_settings.HasGroup(kLineSet)) {
    m_settings.Write(kLineSet, kLineSet, QString::number(g_bShowOtherCurves ? 1 : 0));
    return 1;
  }
  // Read as the C library reads a decimal: leading digits count, anything else gives 0.
  const std::string text = m_settings.Read(kLineSet, kLineSet).value_or(QString()).toStdString();
  // For example, "2" and "12x" give true, while "0" and "yes" give false.
  g_bShowOtherCurves = std::strtol(text.c_str(), nullptr, 10) != 0;
  return 1;
}

int CViewSettings::SaveLineSetting() {
  if (m_settings.HasGroup(kLineSet))
    m_settings.Write(kLineSet, kLineSet, QString::number(g_bShowOtherCurves ? 1 : 0));
  return 1;
}

int CViewSettings::ReadNetworkSettings() {
  if (!m_settings.HasGroup(kNetwork)) {
    m_settings.Write(kNetwork, "Address", ToQ(g_strDeviceIp));
    m_settings.Write(kNetwork, "Port", QString::number(g_nDevicePort));
    return 1;
  }
  const QString address = m_settings.Read(kNetwork, "Address").value_or(QString()).trimmed();
  in_addr parsed{};
  if (inet_pton(AF_INET, address.toLatin1().constData(), &parsed) == 1)
    g_strDeviceIp = address.toStdString();
  else
    qCWarning(lcSettings) << "ignoring device address" << address;
  bool bOk = false;
  const int nPort = m_settings.Read(kNetwork, "Port").value_or(QString()).trimmed().toInt(&bOk);
  // "0", "70000" and "abc" all keep the old port. The warning logs 0 when the text did not parse.
  if (bOk && nPort > 0 && nPort <= 65535)
    g_nDevicePort = nPort;
  else
    qCWarning(lcSettings) << "ignoring device port" << nPort;
  return 1;
}

// Writes without checking the group, so this creates Network when it is missing.
int CViewSettings::SaveNetworkSettings() {
  m_settings.Write(kNetwork, "Address", ToQ(g_strDeviceIp));
  m_settings.Write(kNetwork, "Port", QString::number(g_nDevicePort));
  return 1;
}

int CViewSettings::CreateUsbGroup() {
  // Writes "Default" as "0" only when the USB group is missing; an existing group is left alone.
  if (!m_settings.HasGroup(kUsb)) m_settings.Write(kUsb, "Default", "0");
  return 1;
}
