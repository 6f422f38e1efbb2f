/*
 * Asks for a name for one stored slot. SetTexts fills the edit with the slot's stored name and the
 * label with its number. It runs again on every show, so an m_nPreset set after construction takes
 * effect. accept copies the edit's text into m_strName before closing, and the caller reads it
 * after Accepted.
 */
#include "view/SaveDlg.h"

#include <QLabel>
#include <QPushButton>
#include <mutex>

#include "controls/ChEnEdit.h"
#include "controls/SkinFont.h"
#include "controls/dialogs/DialogUnits.h"
#include "controls/dialogs/MessageBox.h"
#include "model/Conversions.h"
#include "model/CurrentPreset.h"
#include "model/DeviceImage.h"
#include "model/Globals.h"
#include "platform/DeviceText.h"

using lumora::dialogs::DluRect;
using lumora::dialogs::kArial9;

namespace {}

CSaveDlg::CSaveDlg(QWidget* parent) : QDialog(parent) {
  setFixedSize(DluRect(0, 0, 135, 51, kArial9).size());
  setFont(SkinFont("Arial", 12));
  m_staticNo = new QLabel(this);
  m_staticNo->setGeometry(DluRect(4, 10, 38, 10, kArial9));
  m_editName = new CChEnEdit(this);
  m_editName->setGeometry(DluRect(43, 7, 79, 13, kArial9));
  // At most 13 bytes, as many as the device-preset dialog compares names on.
  m_editName->LimitText(kMaxNameBytes);
  // A plain edit: names are compared byte for byte, so no alignment spaces may creep in.
  m_editName->EnableByteAlign(false);
  m_btnOk = new QPushButton(this);
  m_btnOk->setGeometry(DluRect(10, 31, 50, 14, kArial9));
  m_btnOk->setDefault(true);
  m_btnCancel = new QPushButton(this);
  m_btnCancel->setGeometry(DluRect(75, 31, 50, 14, kArial9));
  ApplyDialogLook(*this);
  connect(m_btnOk, &QPushButton::clicked, this, &CSaveDlg::accept);
  connect(m_btnCancel, &QPushButton::clicked, this, &CSaveDlg::reject);
  // At construction this shows slot 1, the default m_nPreset.
  SetTexts();
}

void CSaveDlg::SetTexts() {
  std::string name;
  // A slot outside 1..kStoredPresets shows an empty edit.
  if (m_nPreset >= 1 && m_nPreset <= kStoredPresets)
    name = lumora::model::ReadStoredPresetName(m_nPreset);
  m_editName->setText(QString::fromStdString(name));
  // The edit takes the focus, so typing replaces or extends the shown name at once.
  m_editName->setFocus();
  m_strLabel = UiText("序号:", "No.") + QString::number(m_nPreset);
  m_staticNo->setText(m_strLabel);
  m_btnOk->setText(UiText("确定", "OK"));
  m_btnCancel->setText(UiText("取消", "Cancel"));
  setWindowTitle(UiText("请输入场景名", "Please enter the preset name"));
}

void CSaveDlg::showEvent(QShowEvent* e) {
  SetTexts();
  QDialog::showEvent(e);
}

void CSaveDlg::accept() {
  m_strName = m_editName->text();
  QDialog::accept();
}
