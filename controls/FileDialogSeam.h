#pragma once
// The one way the widgets ask the user for a file or a folder. The program runs Qt's dialogs
// through it; tests install an answerer of their own so no dialog ever waits for a person.
#include <QString>
#include <QStringList>
#include <optional>

class QWidget;

namespace lumora::controls {

struct FileDialogRequest {
  bool bOpen = true;          // open or save
  bool bMultiSelect = false;  // open only
  bool bOverwritePrompt = false;
  QString strDefaultExt;  // without the dot
  QString strFolder;      // the folder to open in; a missing one gives way to the home folder
  QString strFileName;    // initial name (or path, without a folder)
  QString strFilter;      // Qt form: "Text files (*.txt);;All files (*)"
  QWidget* pParent = nullptr;
};

class FileDialogSeam {
 public:
  virtual ~FileDialogSeam() = default;
  // The chosen paths, or nothing when the user cancelled.
  virtual std::optional<QStringList> AskFiles(const FileDialogRequest& request) = 0;
  virtual std::optional<QString> AskFolder(const QString& strTitle, const QString& strInitial,
                                           QWidget* pParent) = 0;
};

// The folder a dialog opens in: the given one while it exists, else the home folder.
QString ExistingFolderOrHome(const QString& strFolder);

// The seam in use: Qt's dialogs unless a test has installed its own. Passing null restores
// Qt's. The seam is borrowed, not owned.
FileDialogSeam& CurrentFileDialogSeam();
void InstallFileDialogSeam(FileDialogSeam* pSeam);

}  // namespace lumora::controls
