/*
 * Builds the boot-source dialog: a prompt and a three-entry drop list whose entries map to source
 * numbers through kEntrySource. The constructor selects the entry that matches the stored boot
 * source. A selection writes the new source to the system values, and only if that write succeeds
 * passes every item of that value to the sender.
 */
#include "view/DefSourceDlg.h"

#include <QLabel>

#include "controls/ComBoxBtn.h"
#include "controls/SharedResources.h"
#include "controls/dialogs/DialogUnits.h"
#include "controls/dialogs/MessageBox.h"
#include "model/SystemValues.h"

using lumora::dialogs::DluRect;
using lumora::dialogs::kArial7;
using lumora::model::SystemValue;

namespace {
// List entries and the source numbers they stand for.
constexpr int kEntrySource[3] = {1, 3, 5};
}  // namespace

CDefSourceDlg::CDefSourceDlg(SendItem send, QWidget* parent)
    : QDialog(parent), m_send(std::move(send)) {
  setFixedSize(DluRect(0, 0, 188, 75, kArial7).size());
  ApplyDialogLook(*this);
  m_pPrompt = new QLabel(
      UiText("请选择开机默认音源：", "Please select the default source \nfor powering up:"), this);
  m_pPrompt->setGeometry(DluRect(10, 10, 168, 22, kArial7));
  m_pPrompt->setFont(g_fontArial14);
  m_pPrompt->setStyleSheet("color: rgb(73, 72, 72); background: transparent;");
  m_pSource = new CComBoxBtn(this, 2857);
  m_pSource->setGeometry(DluRect(44, 40, 100, 16, kArial7));
  m_pSource->SetBitmaps(883, 884);
  m_pSource->CreateDropList(this, kNotifyId);
  m_pSource->ResetContent();
  m_pSource->EnableMouseMoveNotify(true);
  m_pSource->AddString(UiText("高电平", "Hi_Level"));
  m_pSource->AddString(QStringLiteral("AUX"));
  m_pSource->AddString(UiText("播放器", "Player"));
  setWindowTitle(UiText("开机默认音源", "Boot default source"));
  const int nStored = lumora::model::ReadSystemValue(SystemValue::kBootSource);
  // A stored source with no matching entry leaves the list with no selection. For example, a
  // stored 2 matches none of 1, 3 and 5.
  for (int i = 0; i < 3; ++i)
    if (kEntrySource[i] == nStored) m_pSource->SetCurSel(i);
  connect(m_pSource, &CComBoxBtn::dropListSelect, this, &CDefSourceDlg::OnDropListSelect);
}

void CDefSourceDlg::OnDropListSelect(unsigned nNotifyId, int nIndex) {
  if (nNotifyId != kNotifyId) return;
  // Index 2 becomes source 5. An index outside the three entries is written unchanged as the
  // source.
  const int nSource = (nIndex >= 0 && nIndex < 3) ? kEntrySource[nIndex] : nIndex;
  if (!lumora::model::WriteSystemValue(SystemValue::kBootSource, nSource)) return;
  if (m_send)
    for (const int nItem : lumora::model::ItemsOf(SystemValue::kBootSource)) m_send(nItem);
}
