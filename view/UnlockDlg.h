#pragma once
// The preset lock's password prompt. Mode 0 sets a password (OK / Cancel), mode 1 opens a lock
// (Unlock / reset). After OK m_strPassword holds the six typed characters; after Cancel m_bReset
// tells whether the user asked to replace a locked preset's outputs by defaults.
#include <QDialog>
#include <QString>

class CTransparentStatic;
class QLineEdit;
class QPushButton;

class CUnlockDlg : public QDialog {
  Q_OBJECT
 public:
  static constexpr int kPasswordLength = 6;
  static constexpr int kModeLock = 0, kModeUnlock = 1;

  explicit CUnlockDlg(QWidget* parent = nullptr);

  // Texts by mode and language; run when the dialog is shown, after the caller set m_nMode.
  void OnInitDialog();
  void accept() override;
  void reject() override;

  QLineEdit* m_editPassword;
  QPushButton* m_btnOk;
  QPushButton* m_btnSecond;
  CTransparentStatic* m_staticPrompt;
  QString m_strPassword;
  bool m_bReset = false;
  int m_nMode = kModeLock;

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  void OnSecond();
  // Refuses the entry with the timed format message and lets the user type again.
  void RefuseEntry();
};

// Whether a password can be set: six printable ASCII characters, no space at either end. The
// lock reads the password back trimmed, so anything else could never be typed to open it.
bool IsTypablePassword(const QString& strPassword);
