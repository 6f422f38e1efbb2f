/*
 * Maps Qt keys to the grid's key codes and holds the state shared by the in-place editors. The
 * editor calls Finish on an ending key: it stores the key and gives the focus back to the grid.
 * EndEdit sends the grid one report carrying the cell, the text and that key, then hides the
 * editor and schedules its deletion.
 */
#include "controls/grid/GridEditorLink.h"

#include <QWidget>

#include "controls/core/grid/GridNotify.h"
#include "controls/grid/GridCtrl.h"

using namespace grid;

unsigned GridKeyFromQt(int nKey) {
  switch (nKey) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
      // Tab and Backtab give the same code, so the report does not keep the direction.
      return VK_TAB;
    case Qt::Key_PageUp:
      return VK_PRIOR;
    case Qt::Key_PageDown:
      return VK_NEXT;
    case Qt::Key_End:
      return VK_END;
    case Qt::Key_Home:
      return VK_HOME;
    case Qt::Key_Left:
      return VK_LEFT;
    case Qt::Key_Up:
      return VK_UP;
    case Qt::Key_Right:
      return VK_RIGHT;
    case Qt::Key_Down:
      return VK_DOWN;
    case Qt::Key_Delete:
      return VK_DELETE;
    default:
      return 0;
  }
}

bool IsGridExitKey(unsigned nKey) {
  // The arrows are matched as the range of codes from VK_LEFT to VK_DOWN.
  return nKey == VK_PRIOR || nKey == VK_NEXT || (nKey >= VK_LEFT && nKey <= VK_DOWN);
}

CGridEditorLink::CGridEditorLink(CGridCtrl* pOwner, int nRow, int nCol)
    : m_pOwner(pOwner), m_nRow(nRow), m_nCol(nCol) {}

CGridEditorLink::~CGridEditorLink() = default;

void CGridEditorLink::EndEdit(QWidget* pEditor, const QString& strText) {
  // Finish and the later focus-out both reach this point; the flag lets only the first one report.
  if (m_bEnded) return;
  m_bEnded = true;
  GridItemInfo info;
  info.row = m_nRow;
  info.col = m_nCol;
  info.mask = GRID_MASK_TEXT | GRID_MASK_PARAM;
  info.strText = strText.toStdString();
  // The ending key travels to the grid in lParam.
  info.lParam = static_cast<std::intptr_t>(m_nLastChar);
  pEditor->hide();
  // The editor is still inside its own event handler here, so it is deleted later rather than at
  // once.
  pEditor->deleteLater();
  // The owner is null after Detach, or once the grid is destroyed, because QPointer clears itself.
  if (m_pOwner) m_pOwner->OnEndInPlaceEdit(info);
}

void CGridEditorLink::Finish(QWidget* pEditor, const QString& strText, unsigned nKey) {
  m_nLastChar = nKey;
  if (m_pOwner) m_pOwner->setFocus();
  // Without an active window the focus change sends no focus-out: end here all the same.
  EndEdit(pEditor, strText);
}
