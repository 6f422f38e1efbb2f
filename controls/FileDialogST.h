#pragma once
// Open and save dialogs and the folder browser, asked through the file-dialog seam, with
// getters that split the chosen path.
#include <QString>
#include <QStringList>

#include "controls/FileDialogSeam.h"

class QWidget;

class CFileDialogST {
 public:
  enum Result { IDOK = 1, IDCANCEL = 2 };
  // Flags understood from the callers' flag word.
  static constexpr unsigned OFN_OVERWRITEPROMPT = 0x2;
  static constexpr unsigned OFN_ALLOWMULTISELECT = 0x200;

  CFileDialogST();
  // strFilter in the "Name|*.ext|Name|*.ext||" form of the callers.
  CFileDialogST(bool bOpenFileDialog, const QString& strDefExt, const QString& strFileName,
                unsigned dwFlags, const QString& strFilter, QWidget* pParent);
  virtual ~CFileDialogST() = default;

  int DoModal();

  QString GetPathName() const;
  QString GetFileName() const;   // name with extension
  QString GetFileTitle() const;  // name without extension
  QString GetFileExt() const;    // without the dot
  QString GetFileDir() const;    // folder, ending in a separator
  QString GetFileDrive() const;  // empty where paths have no drive letter

  // Multi-selection: start at 0; returns the next full path and advances, empty after the last.
  QString GetNextPathName(int& nPos) const;

  int SelectFolder(const QString& strTitle, const QString& strStartFolder, QWidget* pParent);
  QString GetSelectedFolder() const { return m_strFolder; }

  // "Name|*.a;*.b|All|*.*||" -> "Name (*.a *.b);;All (*)".
  static QString ToQtFilter(const QString& strFilter);

 private:
  lumora::controls::FileDialogRequest m_request;
  QStringList m_paths;
  QString m_strFolder;
};
