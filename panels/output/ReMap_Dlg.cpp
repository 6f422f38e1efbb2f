/*
 * Builds a fixed-size dialog, laid out in Arial 9 dialog units, that asks whether to empty the
 * output map or restore its default. It records the answer in m_nResult before closing. Empty
 * accepts with 1 and Default accepts with 2. Cancel, Escape and the close box all go through the
 * reject override and leave 0. Empty is the default button, so Enter picks it.
 */
#include "panels/output/ReMap_Dlg.h"

#include <QLabel>
#include <QPushButton>

#include "controls/ControlIds.h"
#include "controls/SkinFont.h"
#include "controls/dialogs/DialogUnits.h"
#include "controls/dialogs/MessageBox.h"
#include "model/Globals.h"

using lumora::dialogs::DluRect;
using lumora::dialogs::kArial9;

CReMap_Dlg::CReMap_Dlg(QWidget* parent) : QDialog(parent) {
  setFixedSize(DluRect(0, 0, 183, 78, kArial9).size());
  setFont(SkinFont("Arial", 12));
  m_pQuestion = new QLabel(
      UiText("输出配置清空或恢复默认", "The output map emptied or restore default"), this);
  m_pQuestion->setGeometry(DluRect(4, 20, 175, 20, kArial9));
  m_pQuestion->setAlignment(Qt::AlignCenter);
  lumora::controls::SetControlId(*m_pQuestion, 2769);
  m_pQuestion->setWordWrap(true);
  m_pEmpty = new QPushButton(UiText("清空", "Emptied"), this);
  m_pEmpty->setGeometry(DluRect(14, 56, 46, 14, kArial9));
  lumora::controls::SetControlId(*m_pEmpty, 1);
  m_pEmpty->setDefault(true);
  m_pDefault = new QPushButton(UiText("默认", "Default"), this);
  m_pDefault->setGeometry(DluRect(68, 56, 46, 14, kArial9));
  lumora::controls::SetControlId(*m_pDefault, 2768);
  m_pCancel = new QPushButton(UiText("取消", "Cancel"), this);
  m_pCancel->setGeometry(DluRect(122, 56, 46, 14, kArial9));
  lumora::controls::SetControlId(*m_pCancel, 2);
  setWindowTitle(UiText(g_strPromptCn, g_strPromptEn));
  ApplyDialogLook(*this);
  connect(m_pEmpty, &QPushButton::clicked, this, &CReMap_Dlg::OnOK);
  connect(m_pDefault, &QPushButton::clicked, this, &CReMap_Dlg::OnDefault);
  connect(m_pCancel, &QPushButton::clicked, this, &CReMap_Dlg::reject);
}

void CReMap_Dlg::OnOK() {
  m_nResult = 1;
  accept();
}

void CReMap_Dlg::OnDefault() {
  m_nResult = 2;
  accept();
}

// Overridden so that every path that dismisses the dialog, not just the Cancel key, sets m_nResult
// back to 0.
void CReMap_Dlg::reject() {
  m_nResult = 0;
  QDialog::reject();
}
