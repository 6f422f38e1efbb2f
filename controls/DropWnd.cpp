#include "controls/DropWnd.h"

#include <QCursor>

#include "controls/ComBoxBtn.h"
#include "controls/DropListBox.h"

CDropWnd::CDropWnd(CComBoxBtn* pOwner)
    : QWidget(pOwner, Qt::Popup | Qt::FramelessWindowHint), m_pOwner(pOwner) {
  // A click on the button closes the open list; it must not open it again at once.
  setAttribute(Qt::WA_NoMouseReplay);
  m_pList = new CDropListBox(this);
  m_pList->setFocus();
}

void CDropWnd::resizeEvent(QResizeEvent*) { m_pList->setGeometry(rect()); }

void CDropWnd::showEvent(QShowEvent*) {
  m_bShown = true;
  m_bChosen = false;
  m_pList->setFocus();
}

void CDropWnd::hideEvent(QHideEvent*) {
  m_bShown = false;
  // Closed without a choice (a click elsewhere, Escape): the list's selection follows the
  // pointer while open, so it goes back to the entry the button shows.
  if (!m_bChosen) m_pList->setCurrentRow(m_pList->GetRememberedEntry());
}

void CDropWnd::OnSelChange() {
  const bool bInside = frameGeometry().contains(QCursor::pos());
  m_bChosen = bInside;
  hide();
  if (bInside) m_pOwner->OnDropListSelect(m_pList->currentRow());
}
