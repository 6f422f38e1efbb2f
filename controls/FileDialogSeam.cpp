/*
 * Holds the process-wide file-dialog seam. A static Qt-backed answerer is the default, and
 * InstallFileDialogSeam swaps the pointer that CurrentFileDialogSeam returns. Each file request
 * builds one QFileDialog and runs it modally.
 */
#include "controls/FileDialogSeam.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

namespace lumora::controls {

namespace {
class QtFileDialogs final : public FileDialogSeam {
 public:
  std::optional<QStringList> AskFiles(const FileDialogRequest& r) override {
    // A folder goes in as the directory, never as the path: Qt would offer a missing folder's
    // name as the file name.
    QFileDialog dlg(r.pParent, QString(), r.strFolder.isEmpty() ? r.strFileName : QString(),
                    r.strFilter);
    // Given a folder, the dialog opens there (or in the home folder when it is not a directory)
    // and preselects the name inside it.
    if (!r.strFolder.isEmpty()) {
      dlg.setDirectory(ExistingFolderOrHome(r.strFolder));
      if (!r.strFileName.isEmpty()) dlg.selectFile(r.strFileName);
    }
    dlg.setAcceptMode(r.bOpen ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    if (r.bOpen)
      dlg.setFileMode(r.bMultiSelect ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    dlg.setDefaultSuffix(r.strDefaultExt);
    // Overwrite confirmation stays off unless the request asks for it.
    dlg.setOption(QFileDialog::DontConfirmOverwrite, !r.bOverwritePrompt);
    // An accepted dialog with nothing selected counts as a cancel.
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return std::nullopt;
    return dlg.selectedFiles();
  }

  std::optional<QString> AskFolder(const QString& strTitle, const QString& strInitial,
                                   QWidget* pParent) override {
    const QString dir = QFileDialog::getExistingDirectory(pParent, strTitle, strInitial);
    // getExistingDirectory gives an empty string on cancel, which becomes nullopt.
    if (dir.isEmpty()) return std::nullopt;
    return dir;
  }
};

QtFileDialogs g_qtDialogs;
FileDialogSeam* g_pSeam = &g_qtDialogs;
}  // namespace

QString ExistingFolderOrHome(const QString& strFolder) {
  return !strFolder.isEmpty() && QFileInfo(strFolder).isDir() ? strFolder : QDir::homePath();
}

FileDialogSeam& CurrentFileDialogSeam() { return *g_pSeam; }

// Null restores the built-in Qt answerer, so the pointer is never null.
void InstallFileDialogSeam(FileDialogSeam* pSeam) { g_pSeam = pSeam ? pSeam : &g_qtDialogs; }

}  // namespace lumora::controls
