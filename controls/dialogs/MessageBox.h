#pragma once
// The program's own message box: every message the user sees goes through it. It speaks the
// interface language on its buttons, can close itself after a time, and can take one of four
// fixed captions (see m_nMs).
#include <QDialog>
#include <QString>
#include <QTimer>

class QLabel;
class QPushButton;

class CMessageBox : public QDialog {
  Q_OBJECT
 public:
  // Message-box types (low four bits) and the answers.
  static constexpr unsigned kOk = 0, kOkCancel = 1, kYesNo = 4, kQuit = 6;
  static constexpr unsigned kIconMask = 0xF0;
  static constexpr int kIdOk = 1, kIdCancel = 2, kIdYes = 6, kIdNo = 7;
  // m_nMs: 2000 and 2001 close after that time with the prompt or warning caption; -2..-5 pick
  // a fixed caption ("提示", "Prompting", "警告", "Warning"); other positive values close after
  // that many ms; 0 and other negative values neither.
  static constexpr int kTimedPrompt = 2000, kTimedWarning = 2001;
  static constexpr int kCaptionPromptCn = -2, kCaptionPromptEn = -3, kCaptionWarningCn = -4,
                       kCaptionWarningEn = -5;

  CMessageBox(const QString& strText, unsigned nType, const QString& strCaption, int nMs,
              QWidget* parent = nullptr);
  explicit CMessageBox(QWidget* parent);
  // For direct use: the third argument is ignored; the caption becomes the product tag.
  void SetContent(const QString& strText, unsigned nType, int nIgnored, int nMs);

  QPushButton* OkButton() const { return m_pOk; }
  QPushButton* CancelButton() const { return m_pCancel; }
  QLabel* TextStatic() const { return m_pText; }
  // Period of the auto-close timer in ms, 0 when it does not run.
  int AutoCloseInterval() const { return m_timer.isActive() ? m_timer.interval() : 0; }

  QString m_strText;
  unsigned m_nType = 0;
  int m_nMs = 0;
  QString m_strCaption;
  int m_nResult = 0;

 public:
  // Escape, the close box and Cancel all end here.
  void reject() override;

 protected:
  void showEvent(QShowEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;

 private:
  void Build();
  void OnInitDialog();
  void OnOK();
  void OnCancel();
  void OnTimer();
  int CancelAnswer() const;
  bool HasIcon() const { return (m_nType & kIconMask) != 0; }
  unsigned Kind() const { return m_nType & 0x0F; }

  QPushButton* m_pCancel = nullptr;
  QPushButton* m_pOk = nullptr;
  QLabel* m_pText = nullptr;
  QTimer m_timer;
  bool m_bInitDone = false;
};

// The program-wide message-box hook: caption the application title, nPromptId carried to the box
// as its m_nMs. Returns the answer (1 OK, 2 Cancel, 6 Yes, 7 No).
int AfxMessageBox(const QString& strText, unsigned nType = 0, int nPromptId = 0);
// A notice that closes itself: owner, caption and the fifth argument are ignored.
int TimedMessageBox(QWidget* pOwner, const QString& strText, const QString& strCaption,
                    unsigned nType, int nIgnored, int nMs);
// The text in the interface language.
QString UiText(const char* pszCn, const char* pszEn);
// Window over which the message boxes centre; the view sets itself.
void SetMessageBoxOwner(QWidget* pOwner);
QWidget* MessageBoxOwner();
// Gives a shell dialog the dialogs' background and button look.
void ApplyDialogLook(QDialog& dlg);
