/*
 * Lays out the exit prompt and records the answer in m_nResult before closing. Yes accepts with 6,
 * No rejects with 7, and every other rejection passes through the reject override and sets 2.
 * Enter counts as Yes.
 */
#include "view/SaveData_Dlg.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

#include "controls/SkinFont.h"
#include "controls/dialogs/DialogUnits.h"
#include "controls/dialogs/MessageBox.h"
#include "model/Globals.h"

using lumora::dialogs::DluRect;
using lumora::dialogs::kArial9;

CSaveData_Dlg::CSaveData_Dlg(QWidget* parent) : QDialog(parent) {
  setFixedSize(DluRect(0, 0, 183, 78, kArial9).size());
  setFont(SkinFont("Arial", 12));
  m_pQuestion = new QLabel(
      UiText("是否保存当前场景文件?", "Whether to save the current Presets file?"), this);
  m_pQuestion->setGeometry(DluRect(4, 20, 175, 27, kArial9));
  m_pQuestion->setAlignment(Qt::AlignCenter);
  m_pQuestion->setWordWrap(true);
  m_pYes = new QPushButton(UiText("是", "YES"), this);
  m_pYes->setGeometry(DluRect(14, 56, 46, 14, kArial9));
  // Yes is the default button, as Enter is.
  m_pYes->setDefault(true);
  m_pNo = new QPushButton(UiText("否", "NO"), this);
  m_pNo->setGeometry(DluRect(68, 56, 46, 14, kArial9));
  m_pCancel = new QPushButton(UiText("取消", "Cancel"), this);
  m_pCancel->setGeometry(DluRect(122, 56, 46, 14, kArial9));
  setWindowTitle(UiText(g_strPromptCn, g_strPromptEn));
  ApplyDialogLook(*this);
  connect(m_pYes, &QPushButton::clicked, this, &CSaveData_Dlg::OnYes);
  connect(m_pNo, &QPushButton::clicked, this, &CSaveData_Dlg::OnNo);
  connect(m_pCancel, &QPushButton::clicked, this, &CSaveData_Dlg::reject);
}

void CSaveData_Dlg::keyPressEvent(QKeyEvent* e) {
  // Enter answers Yes even while No or Cancel has the focus.
  if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
    OnYes();
    return;
  }
  QDialog::keyPressEvent(e);
}

void CSaveData_Dlg::OnYes() {
  m_nResult = 6;
  accept();
}

void CSaveData_Dlg::OnNo() {
  m_nResult = 7;
  // Calls the base reject directly; the override would overwrite 7 with 2.
  QDialog::reject();
}

void CSaveData_Dlg::reject() {
  m_nResult = 2;
  QDialog::reject();
}
