// Qt's file dialog as the seam runs it: where it opens and which name it offers.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>

#include "controls/FileDialogSeam.h"

using namespace lumora::controls;

namespace {

// What the dialog showed before it was cancelled: the folder it opened in and the text in its name
// field.
struct Seen {
  QString strDirectory;
  QString strName;
};

// Runs the seam's dialog and reads it once it is up, then cancels it.
Seen AskAndCancel(const FileDialogRequest& request) {
  Seen seen;
  // A zero-delay timer fires only once the dialog's modal loop is running, so the lambda finds the
  // dialog as the active modal widget. Rejecting the dialog ends the blocking AskFiles call below.
  QTimer::singleShot(0, [&] {
    auto* pDlg = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (!pDlg) {
      ADD_FAILURE() << "no file dialog";
      return;
    }
    seen.strDirectory = pDlg->directory().absolutePath();
    // The name stays empty if the dialog has no line edit with that object name.
    if (auto* pName = pDlg->findChild<QLineEdit*>("fileNameEdit")) seen.strName = pName->text();
    pDlg->reject();
  });
  // A cancelled dialog must return no value.
  EXPECT_FALSE(CurrentFileDialogSeam().AskFiles(request).has_value());
  return seen;
}

}  // namespace

// A missing folder falls back to the home directory. Its last part, "Documents", must never show
// up as the offered file name, while a name given explicitly is still offered.
TEST(QtFileDialog, OpensInTheFolderAndNeverOffersAFolderNameAsTheFileName) {
  QTemporaryDir tmp;
  const QString live = QDir(tmp.path()).absolutePath();
  const QString gone = live + "/Documents";
  struct Case {
    const char* name;
    QString strFolder;
    QString strFileName;
    QString strDirectory;
    QString strOffered;
  } cases[] = {
      {"an existing folder", live, "", live, ""},
      {"a folder that is gone", gone, "", QDir::homePath(), ""},
      {"a gone folder and a name", gone, "Car.qwhs", QDir::homePath(), "Car.qwhs"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FileDialogRequest request;
    request.bOpen = false;
    request.strFolder = c.strFolder;
    request.strFileName = c.strFileName;
    request.strFilter = "Preset (*.qwhs)";
    const Seen seen = AskAndCancel(request);
    EXPECT_EQ(seen.strDirectory, c.strDirectory);
    EXPECT_EQ(seen.strName, c.strOffered);
  }
  // An empty folder also resolves to the home directory.
  EXPECT_EQ(ExistingFolderOrHome(""), QDir::homePath());
}
