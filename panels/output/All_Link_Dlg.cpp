/*
 * Builds the left/right link question as a fixed-size dialog: a prompt, two exclusive radio
 * buttons for the copy direction, and OK and Cancel, with every text in the interface language.
 * The dialog copies nothing itself; besides accept or reject, its only result is m_nDirection.
 */
#include "panels/output/All_Link_Dlg.h"

#include <QButtonGroup>
#include <QPushButton>

#include "controls/ButtonRadio.h"
#include "controls/ControlIds.h"
#include "controls/SkinFont.h"
#include "controls/TransparentStatic.h"
#include "controls/dialogs/DialogUnits.h"
#include "controls/dialogs/MessageBox.h"
#include "model/Globals.h"

using lumora::dialogs::DluRect;
using lumora::dialogs::kArial9;

CAll_Link_Dlg::CAll_Link_Dlg(QWidget* parent) : QDialog(parent) {
  // The size comes from dialog units with the kArial9 metrics, not from the content.
  setFixedSize(DluRect(0, 0, 183, 78, kArial9).size());
  setFont(SkinFont("Arial", 12));
  m_pText = new CTransparentStatic(this);
  m_pText->SetText(UiText("联调前需要同步左右通道的数据,\n请选择同步方式",
                          "Need to synchronize the data transfer, \nplease select sync mode"));
  m_pText->setGeometry(DluRect(8, 6, 170, 22, kArial9));
  lumora::controls::SetControlId(*m_pText, 2754);
  m_pLeftToRight = new CButtonRadio(this, 2251);
  m_pLeftToRight->setText(UiText("从左复制到右", "Copy from left to right"));
  m_pLeftToRight->setGeometry(DluRect(20, 30, 150, 12, kArial9));
  m_pRightToLeft = new CButtonRadio(this, 2252);
  m_pRightToLeft->setText(UiText("从右复制到左", "Copy from right to left"));
  m_pRightToLeft->setGeometry(DluRect(20, 43, 150, 12, kArial9));
  // The group makes the two radios exclusive; it is parented to the dialog.
  auto* group = new QButtonGroup(this);
  for (CButtonRadio* r : {m_pLeftToRight, m_pRightToLeft}) {
    r->setCheckable(true);
    group->addButton(r);
  }
  // Left to right starts checked, matching the initial m_nDirection of 0.
  m_pLeftToRight->setChecked(true);
  // Each click exchanges at once, so the direction always holds the selected button.
  connect(m_pLeftToRight, &QAbstractButton::clicked, this, [this] { m_nDirection = 0; });
  connect(m_pRightToLeft, &QAbstractButton::clicked, this, [this] { m_nDirection = 1; });
  m_pOk = new QPushButton(UiText("确定", "OK"), this);
  m_pOk->setGeometry(DluRect(38, 59, 46, 14, kArial9));
  lumora::controls::SetControlId(*m_pOk, 1);
  // OK is the default button, so Enter accepts.
  m_pOk->setDefault(true);
  m_pCancel = new QPushButton(UiText("取消", "Cancel"), this);
  m_pCancel->setGeometry(DluRect(100, 59, 46, 14, kArial9));
  lumora::controls::SetControlId(*m_pCancel, 2);
  setWindowTitle(UiText(g_strPromptCn, g_strPromptEn));
  ApplyDialogLook(*this);
  connect(m_pOk, &QPushButton::clicked, this, &QDialog::accept);
  connect(m_pCancel, &QPushButton::clicked, this, &QDialog::reject);
}
