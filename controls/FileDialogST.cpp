/*
 * Wraps one file or folder request. The constructor turns the caller's flag word and
 * pipe-separated filter into a FileDialogRequest, DoModal or SelectFolder hands it to the
 * installed seam, and the getters slice the first returned path. Results stay until the next
 * successful DoModal or SelectFolder on the same object.
 */
#include "controls/FileDialogST.h"

#include <QDir>
#include <QFileInfo>

using lumora::controls::CurrentFileDialogSeam;

CFileDialogST::CFileDialogST() = default;

CFileDialogST::CFileDialogST(bool bOpenFileDialog, const QString& strDefExt,
                             const QString& strFileName, unsigned dwFlags, const QString& strFilter,
                             QWidget* pParent) {
  m_request.bOpen = bOpenFileDialog;
  // Multi-selection is honoured for open dialogs only.
  m_request.bMultiSelect = bOpenFileDialog && (dwFlags & OFN_ALLOWMULTISELECT);
  m_request.bOverwritePrompt = dwFlags & OFN_OVERWRITEPROMPT;
  m_request.strDefaultExt = strDefExt;
  m_request.strFileName = strFileName;
  m_request.strFilter = ToQtFilter(strFilter);
  m_request.pParent = pParent;
}

int CFileDialogST::DoModal() {
  const auto paths = CurrentFileDialogSeam().AskFiles(m_request);
  // A cancel or an empty list both give IDCANCEL and leave earlier paths in place.
  if (!paths || paths->isEmpty()) return IDCANCEL;
  m_paths = *paths;
  return IDOK;
}

QString CFileDialogST::GetPathName() const { return m_paths.isEmpty() ? QString() : m_paths[0]; }

QString CFileDialogST::GetFileName() const { return QFileInfo(GetPathName()).fileName(); }

QString CFileDialogST::GetFileTitle() const {
  const QString name = GetFileName();
  // Splits at the last dot, so "a.tar.gz" gives title "a.tar" and extension "gz". A name without a
  // dot is all title with an empty extension.
  const qsizetype dot = name.lastIndexOf('.');
  return dot < 0 ? name : name.left(dot);
}

QString CFileDialogST::GetFileExt() const {
  const QString name = GetFileName();
  const qsizetype dot = name.lastIndexOf('.');
  return dot < 0 ? QString() : name.mid(dot + 1);
}

QString CFileDialogST::GetFileDir() const {
  const QString path = GetPathName();
  // Only '/' is searched for, so a path without one has an empty folder.
  const qsizetype slash = path.lastIndexOf('/');
  return slash < 0 ? QString() : path.left(slash + 1);
}

QString CFileDialogST::GetFileDrive() const {
  const QString path = GetPathName();
  // Returns the two-character prefix when the second character is a colon, such as "C:"; otherwise
  // the result is empty.
  return (path.size() >= 2 && path[1] == ':') ? path.left(2) : QString();
}

QString CFileDialogST::GetNextPathName(int& nPos) const {
  // An out-of-range position returns an empty string without advancing, which ends the caller's
  // loop.
  if (nPos < 0 || nPos >= m_paths.size()) return {};
  return m_paths[nPos++];
}

int CFileDialogST::SelectFolder(const QString& strTitle, const QString& strStartFolder,
                                QWidget* pParent) {
  const auto folder = CurrentFileDialogSeam().AskFolder(strTitle, strStartFolder, pParent);
  if (!folder) return IDCANCEL;
  m_strFolder = *folder;
  return IDOK;
}

QString CFileDialogST::ToQtFilter(const QString& strFilter) {
  // Empty parts from the trailing "||" are skipped, and the rest pair up as name and patterns. A
  // final name with no patterns after it is dropped.
  const QStringList parts = strFilter.split('|', Qt::SkipEmptyParts);
  QStringList out;
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    QString patterns = parts[i + 1];
    patterns.replace(';', ' ').replace("*.*", "*");
    out << QString("%1 (%2)").arg(parts[i], patterns);
  }
  return out.join(";;");
}
