/*
 * Asks for the six-character password that locks or unlocks a preset. OnInitDialog runs again on
 * every show, so a caller sets m_nMode before showing the dialog. After OK the caller reads
 * m_strPassword; after any other close it reads m_bReset. OK goes through accept, which checks the
 * entry by mode. The second button goes through OnSecond, which can flag a data reset, while every
 * other way to reject clears that flag.
 */
#include "view/UnlockDlg.h"

#include <QLineEdit>
#include <QPushButton>

#include "controls/SkinFont.h"
#include "controls/TransparentStatic.h"
#include "controls/dialogs/DialogUnits.h"
#include "controls/dialogs/MessageBox.h"
#include "model/Globals.h"

using lumora::dialogs::DluRect;
using lumora::dialogs::kArial9;

namespace {}

// Printable ASCII runs from 0x20 to 0x7E. "12 345" passes; " 12345" fails the end check and
// "12345" fails the length check.
bool IsTypablePassword(const QString& strPassword) {
  if (strPassword.size() != CUnlockDlg::kPasswordLength) return false;
  for (QChar c : strPassword)
    if (c.unicode() < 0x20 || c.unicode() > 0x7E) return false;
  return strPassword.front() != u' ' && strPassword.back() != u' ';
}

CUnlockDlg::CUnlockDlg(QWidget* parent) : QDialog(parent) {
  setFixedSize(DluRect(0, 0, 139, 72, kArial9).size());
  setFont(SkinFont("Arial", 12));
  m_staticPrompt = new CTransparentStatic(this);
  m_staticPrompt->setGeometry(DluRect(18, 3, 102, 11, kArial9));
  m_editPassword = new QLineEdit(this);
  m_editPassword->setGeometry(DluRect(18, 17, 102, 16, kArial9));
  m_editPassword->setEchoMode(QLineEdit::Password);
  m_editPassword->setAlignment(Qt::AlignCenter);
  // Typing stops at six characters, so accept only has to refuse shorter text.
  m_editPassword->setMaxLength(kPasswordLength);
  m_btnOk = new QPushButton(this);
  m_btnOk->setGeometry(DluRect(18, 45, 43, 15, kArial9));
  m_btnOk->setDefault(true);
  m_btnSecond = new QPushButton(this);
  m_btnSecond->setGeometry(DluRect(75, 45, 43, 15, kArial9));
  ApplyDialogLook(*this);
  connect(m_btnOk, &QPushButton::clicked, this, &CUnlockDlg::accept);
  connect(m_btnSecond, &QPushButton::clicked, this, &CUnlockDlg::OnSecond);
  OnInitDialog();
}

void CUnlockDlg::OnInitDialog() {
  setWindowTitle(UiText("提示", "Prompted"));
  if (m_nMode == kModeUnlock) {
    m_btnOk->setText(UiText("确定", "Unlock"));
    m_btnSecond->setText(UiText("清除数据", "reset"));
  } else {
    m_btnOk->setText(UiText("确定", "OK"));
    m_btnSecond->setText(UiText("取消", "Cancel"));
  }
  m_staticPrompt->SetText(UiText("请输入6位数密码:", "Enter password(6-digit):"));
  m_editPassword->clear();
  m_editPassword->setFocus();
  m_strPassword.clear();
  m_bReset = false;
}

void CUnlockDlg::showEvent(QShowEvent* e) {
  // Runs before the base show so that the captions and the cleared entry match the mode set since
  // the last show.
  OnInitDialog();
  QDialog::showEvent(e);
}

void CUnlockDlg::RefuseEntry() {
  TimedMessageBox(this,
                  UiText("输入密码格式不正确!请输入6位数密码!",
                         "the password length is incorrect! Please enter a 6-digit password!"),
                  QString(), 0, 0, CMessageBox::kTimedPrompt);
  m_editPassword->clear();
  m_editPassword->setFocus();
}

void CUnlockDlg::accept() {
  m_strPassword = m_editPassword->text();
  // A new password must be one that can be typed again; an unlock compares whatever is typed.
  const bool bOk = m_nMode == kModeLock ? IsTypablePassword(m_strPassword)
                                        : m_strPassword.size() == kPasswordLength;
  if (!bOk) {
    RefuseEntry();
    return;
  }
  QDialog::accept();
}

void CUnlockDlg::OnSecond() {
  // The reset is only flagged while data is locked and the lock command is set; otherwise this
  // button just cancels.
  if (g_bDataLocked && g_bLockCmd) m_bReset = true;
  // Calls the base reject directly, because the override below would clear the flag just set.
  QDialog::reject();
}

void CUnlockDlg::reject() {
  m_bReset = false;
  QDialog::reject();
}
