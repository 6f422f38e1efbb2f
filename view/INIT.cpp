/*
 * Lays out the factory-reset confirmation in dialog units of the Arial 9 template: a red header, a
 * wrapped warning, and OK and Cancel buttons wired to accept and reject. Every text goes through
 * UiText, so the dialog shows the language in force when it is constructed.
 */
#include "view/INIT.h"

#include <QLabel>
#include <QPushButton>

#include "controls/SharedResources.h"
#include "controls/dialogs/DialogUnits.h"
#include "controls/dialogs/MessageBox.h"

using lumora::dialogs::DluRect;
using lumora::dialogs::kArial9;

CINIT::CINIT(QWidget* parent) : QDialog(parent) {
  setFixedSize(DluRect(0, 0, 163, 74, kArial9).size());
  setFont(g_fontSong12);
  m_pHeader = new QLabel(UiText("警告!", "Warning! "), this);
  m_pHeader->setGeometry(DluRect(8, 8, 147, 12, kArial9));
  m_pHeader->setFont(g_fontArial16);
  // Red on the dialog's own ground.
  m_pHeader->setStyleSheet("color: rgb(255, 0, 0); background: transparent;");
  m_pText = new QLabel(UiText("   该操作将引起设备重启并恢复到出厂时的状态",
                              "   This operation will restore factory Settings"),
                       this);
  m_pText->setGeometry(DluRect(8, 22, 147, 24, kArial9));
  m_pText->setWordWrap(true);
  m_pOk = new QPushButton(UiText("确定", "OK"), this);
  m_pOk->setGeometry(DluRect(24, 52, 50, 14, kArial9));
  // As the default button, OK is what the Enter key presses.
  m_pOk->setDefault(true);
  m_pCancel = new QPushButton(UiText("取消", "Quit"), this);
  m_pCancel->setGeometry(DluRect(89, 52, 50, 14, kArial9));
  setWindowTitle(UiText("恢复出厂设置", "Restore factory settings"));
  ApplyDialogLook(*this);
  connect(m_pOk, &QPushButton::clicked, this, &QDialog::accept);
  connect(m_pCancel, &QPushButton::clicked, this, &QDialog::reject);
}
