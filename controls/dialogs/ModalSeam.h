#pragma once
// The one way the shell runs a dialog modally. The program runs QDialog::exec; a test installs
// its own runner that answers the dialog without a nested event loop.
class QDialog;

namespace lumora::dialogs {

class ModalSeam {
 public:
  virtual ~ModalSeam() = default;
  // Shows the dialog, lets it be answered, and returns its QDialog result.
  virtual int RunModal(QDialog& dlg) = 0;
};

// Runs the dialog through the installed seam, or with exec() when none is installed. Asserts
// that the calling thread does not hold the send lock.
int DoModal(QDialog& dlg);
// Borrowed, not owned; null restores exec().
void InstallModalSeam(ModalSeam* pSeam);
// True while a dialog runs through DoModal.
bool IsModalRunning();

}  // namespace lumora::dialogs
