// The grid's answers to the mouse and the keyboard, in-place editing, the clipboard, drag and
// drop, and sorting by a click on a fixed row.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QDrag>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QTimer>
#include <QWheelEvent>
#include <algorithm>

#include "controls/core/grid/GridNotify.h"
#include "controls/grid/GridCtrl.h"
#include "controls/grid/GridEditorLink.h"
#include "controls/grid/InPlaceEdit.h"

using namespace grid;

namespace {
// Qt's fractional position is cut to whole client pixels, so 10.7 becomes 10. Every mouse handler
// below passes its point through this.
GridPoint ToGrid(const QPointF& p) { return {static_cast<int>(p.x()), static_cast<int>(p.y())}; }

// Mouse modes: what the gesture under way does.
constexpr int MOUSE_NOTHING = 0;
// m_MouseMode holds one of these values. The handlers set it before calling OnSelecting, and later
// compare it to decide what a release, a double click, a move or a key does.
constexpr int MOUSE_SELECT_ALL = 1;
constexpr int MOUSE_SELECT_COL = 2;
constexpr int MOUSE_SELECT_ROW = 3;
constexpr int MOUSE_SELECT_CELLS = 4;
// The last three are steps between a press and its outcome. PREPARE_EDIT makes the next left
// release open the editor, PREPARE_DRAG lets a move with the left button held start a drag, and
// DRAGGING lasts while DoDragDrop runs.
constexpr int MOUSE_PREPARE_EDIT = 10;
constexpr int MOUSE_PREPARE_DRAG = 11;
constexpr int MOUSE_DRAGGING = 12;

// The key code a Qt key stands for in the grid's keyboard handling; 0 when it has none.
unsigned KeyCode(const QKeyEvent& e) {
  // Letters map to their upper-case code whatever Shift does, so Ctrl+c reaches OnKeyDown as 'C'.
  // Qt's Key_A to Key_Z are contiguous, so Key_C gives 'A' + 2.
  if (e.key() >= Qt::Key_A && e.key() <= Qt::Key_Z) return 'A' + (e.key() - Qt::Key_A);
  return GridKeyFromQt(e.key());
}
}  // namespace

// ---- mouse -----------------------------------------------------------------------------------

void CGridCtrl::mousePressEvent(QMouseEvent* e) {
  // Only the left and right buttons start anything; other buttons are ignored.
  if (e->button() == Qt::LeftButton)
    OnLButtonDown(ToGrid(e->position()), e->modifiers());
  else if (e->button() == Qt::RightButton)
    OnRButtonDown(ToGrid(e->position()), e->modifiers());
}

void CGridCtrl::mouseReleaseEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton) OnLButtonUp(ToGrid(e->position()));
}

void CGridCtrl::mouseDoubleClickEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton) OnLButtonDblClk(ToGrid(e->position()));
}

void CGridCtrl::mouseMoveEvent(QMouseEvent* e) {
  // Moving selects nothing and resizes nothing; only a press on a selection may become a drag.
  if (m_MouseMode == MOUSE_PREPARE_DRAG && (e->buttons() & Qt::LeftButton)) OnBeginDrag();
}

void CGridCtrl::OnLButtonDown(GridPoint pt, Qt::KeyboardModifiers mods) {
  // The focus is read before setFocus below, because only a press on a grid that already had the
  // focus may begin a drag.
  const bool bHadFocus = hasFocus();
  m_MouseMode = MOUSE_SELECT_ROW;
  m_LeftClickDownCell = GetCellFromPt(pt);
  CGridCellId cell = m_LeftClickDownCell;
  // A press on row 0 returns right after the click-down cell is recorded.
  if (cell.row == 0) return;
  // A press in column 0 acts on column 1 of the same row, so a click at (5, 0) selects and focuses
  // (5, 1).
  if (cell.col == 0) cell.col = 1;
  if (!IsValid(cell)) return;
  // The cell acted on is the click-down cell from here: a double click that follows keeps the
  // focus where the selection shows it, not in the number column.
  m_LeftClickDownCell = cell;
  // With Shift the selection is anchored at the current focus cell, so it runs from there to the
  // clicked cell. Otherwise the clicked cell is its own anchor.
  m_SelectionStartCell = (mods & Qt::ShiftModifier) ? m_idCurrentCell : cell;
  setFocus();
  SetFocusCell(-1, -1);
  SetFocusCellId(cell);
  SetItemState(cell.row, cell.col, GRID_STATE_SELECTED);
  InvalidateAll();
  // The press becomes a drag candidate only if drag and drop is allowed, the grid had the focus
  // before this press, and the cell is selected. The move handler then starts the drag.
  if (m_bAllowDragAndDrop && bHadFocus && IsSelected(cell.row, cell.col)) {
    m_MouseMode = MOUSE_PREPARE_DRAG;
    return;
  }
  // With Ctrl, a copy of the current selection is kept in m_PrevSelectedCellMap. Without Ctrl that
  // copy is emptied before OnSelecting runs.
  m_PrevSelectedCellMap.clear();
  if (mods & Qt::ControlModifier) m_PrevSelectedCellMap = m_SelectedCellMap;
  // A press in a fixed row is handed to OnFixedRowClick, which sorts in list mode or else selects.
  // A press in a fixed column selects nothing here.
  if (cell.row < m_nFixedRows) {
    OnFixedRowClick(cell);
    return;
  }
  if (cell.col < m_nFixedCols) return;
  // List mode selects whole rows; otherwise the press selects a block of cells.
  m_MouseMode = m_bListMode ? MOUSE_SELECT_ROW : MOUSE_SELECT_CELLS;
  OnSelecting(cell);
}

void CGridCtrl::OnLButtonUp(GridPoint) {
  // A release ends any gesture. After a double click on an editable grid, it opens the editor on
  // the focus cell. After a press on a selection that never became a drag, it resets the selection
  // through ResetSelectedRange.
  if (m_MouseMode == MOUSE_PREPARE_EDIT)
    OnEditCell(m_idCurrentCell.row, m_idCurrentCell.col, VK_LBUTTON);
  else if (m_MouseMode == MOUSE_PREPARE_DRAG)
    ResetSelectedRange();
  m_MouseMode = MOUSE_NOTHING;
  unsetCursor();
  // clicked is emitted only when the click-down cell is valid and the grid has a parent widget.
  // The id is copied when the button is released.
  if (IsValid(m_LeftClickDownCell) && parentWidget()) {
    // Posted, as a button click is: the owner sees it after the release has been handled.
    const int nID = m_nID;
    // The grid is the timer's context object, so the call is dropped if the grid is destroyed
    // before it runs.
    QTimer::singleShot(0, this, [this, nID] { emit clicked(nID); });
  }
}

// Qt delivers the double click after OnLButtonUp has reset the mode. A double click that arrives
// while another gesture is still under way is ignored.
void CGridCtrl::OnLButtonDblClk(GridPoint pt) {
  const CGridCellId cell = GetCellFromPt(pt);
  if (!IsValid(cell) || m_MouseMode != MOUSE_NOTHING) return;
  // On an editable grid the double click only prepares the edit. It focuses the cell, clamped out
  // of the fixed area, and the release that follows opens the editor. With one fixed row and one
  // fixed column, a double click at (3, 0) focuses (3, 1).
  if (m_bEditable) {
    if (IsValid(m_LeftClickDownCell) &&
        !IsCellFixed(m_LeftClickDownCell.row, m_LeftClickDownCell.col)) {
      setFocus();
      SetFocusCell(std::max(cell.row, m_nFixedRows), std::max(cell.col, m_nFixedCols));
      m_MouseMode = MOUSE_PREPARE_EDIT;
    }
    return;
  }
  // On a grid that cannot be edited, OnEditCell and the NM_DBLCLK notice are reached only from a
  // non-fixed row, by a double click whose column is not past m_nFixedCols.
  if (cell.row < m_nFixedRows || cell.col > m_nFixedCols) return;
  OnEditCell(cell.row, cell.col, VK_LBUTTON);
  m_idCurrentCell = m_LeftClickDownCell;
  SendMessageToParent(cell.row, cell.col, NM_DBLCLK);
}

void CGridCtrl::OnRButtonDown(GridPoint pt, Qt::KeyboardModifiers mods) {
  m_MouseMode = MOUSE_SELECT_ROW;
  m_LeftClickDownCell = GetCellFromPt(pt);
  const CGridCellId cell = m_LeftClickDownCell;
  if (cell.row == 0 || !IsValid(cell)) {
    m_MouseMode = MOUSE_NOTHING;  // no menu, no gesture: the keys must keep working
    return;
  }
  // Shift anchors the selection at the focus cell here too, as with the left button.
  m_SelectionStartCell = (mods & Qt::ShiftModifier) ? m_idCurrentCell : cell;
  setFocus();
  // A right click on the focus cell leaves the selection alone. A right click on any other cell
  // makes it the new selection through OnSelecting.
  if (cell == m_idCurrentCell) {
    m_MouseMode = MOUSE_PREPARE_EDIT;
  } else {
    SetFocusCell(-1, -1);
    OnSelecting(cell);
  }
  // The delete-preset entry gets its text again on every right click, from IsChineseUi. The menu
  // therefore follows the interface language as it stands when the menu opens. Other actions keep
  // their text.
  const QList<QAction*> actions = m_Menu.actions();
  for (QAction* a : actions)
    if (a->data().toInt() == ID_GRID_DELETE_PRESET)
      a->setText(IsChineseUi() ? QStringLiteral("删除 机器预置场景(&D)")
                               : QStringLiteral("Delete Machine Preset(&D)"));
  // The cell is stored before the menu runs, so whatever handles the chosen command can read which
  // cell was right-clicked.
  m_cellRightClick = cell;
  const int nCommand = TrackContextMenu(m_Menu, QCursor::pos());
  // The menu swallows the button release: end the gesture here, and leave the keyboard a focus
  // cell to move from, the right-clicked one when the click took the focus away.
  m_MouseMode = MOUSE_NOTHING;
  if (!IsValid(m_idCurrentCell)) SetFocusCell(cell.row, std::max(cell.col, m_nFixedCols));
  // A dismissed menu gives 0 from TrackContextMenu, so no menuCommand is emitted.
  if (nCommand != 0) emit menuCommand(nCommand);
}

// The command is the chosen action's data read as an int. A dismissed menu, or data that is not a
// number, gives 0.
int CGridCtrl::TrackContextMenu(QMenu& menu, const QPoint& ptGlobal) {
  QAction* pChosen = menu.exec(ptGlobal);
  return pChosen ? pChosen->data().toInt() : 0;
}

void CGridCtrl::wheelEvent(QWheelEvent* e) {
  // Only the vertical wheel angle is used. Accepting the event keeps it from reaching the parent
  // widget.
  OnMouseWheel(e->angleDelta().y());
  e->accept();
}

void CGridCtrl::OnMouseWheel(int nDelta) {
  // Posted, one scroll request per line or page, as the wheel's lines are read from the system.
  int nCount;
  int nCode;
  // An m_nRowsPerWheelNotch of -1 means one page per notch of 120 units. A delta of +240 posts two
  // SB_PAGEUP requests.
  if (m_nRowsPerWheelNotch == -1) {
    const int n = nDelta / 120;
    nCount = std::abs(n);
    nCode = n > 0 ? SB_PAGEUP : SB_PAGEDOWN;
  } else {
    // Otherwise each notch scrolls m_nRowsPerWheelNotch lines. With the default of 3, a delta of
    // -120 posts three SB_LINEDOWN requests. A 30-unit delta gives 90 / 120 = 0, so nothing
    // scrolls.
    const int n = nDelta * m_nRowsPerWheelNotch / 120;
    nCount = std::abs(n);
    nCode = n > 0 ? SB_LINEUP : SB_LINEDOWN;
  }
  for (int i = 0; i < nCount; ++i) QTimer::singleShot(0, this, [this, nCode] { OnVScroll(nCode); });
}

// ---- keyboard --------------------------------------------------------------------------------

bool CGridCtrl::focusNextPrevChild(bool bNext) {
  // Tab moves between cells while the grid handles it, unless Ctrl is held.
  if (m_bHandleTabKey && !(QApplication::keyboardModifiers() & Qt::ControlModifier)) return false;
  // Returning false keeps the focus in the grid, so keyPressEvent receives the Tab. Otherwise Tab
  // moves the focus between widgets as usual.
  return QAbstractScrollArea::focusNextPrevChild(bNext);
}

void CGridCtrl::keyPressEvent(QKeyEvent* e) {
  const Qt::KeyboardModifiers mods = e->modifiers();
  const unsigned nKey = KeyCode(*e);
  // One key can take both paths: OnKeyDown gets its key code and OnChar gets the text it types.
  // Delete is kept out of OnChar, so clearing a cell does not also start an edit.
  if (nKey != 0) OnKeyDown(nKey, mods);
  const QString t = e->text();
  if (!t.isEmpty() && e->key() != Qt::Key_Delete) OnChar(t.at(0).unicode(), mods);
  e->accept();
}

void CGridCtrl::OnKeyDown(unsigned nChar, Qt::KeyboardModifiers mods) {
  // Without a valid focus cell, no key does anything, not even a Ctrl shortcut.
  if (!IsValid(m_idCurrentCell)) return;
  const bool bShift = mods & Qt::ShiftModifier;
  // The Ctrl shortcuts run first. Their letters have no case in the navigation switch below, so
  // that switch returns after them.
  if (mods & Qt::ControlModifier) {
    switch (nChar) {
      case 'A':
        OnEditSelectAll();
        break;
      case 'C':
        OnEditCopy();
        break;
      case 'V':
        OnEditPaste();
        break;
      case 'X':
        OnEditCut();
        break;
      default:
        break;
    }
  }
  CGridCellId next = m_idCurrentCell;
  bool bWrapped = false;
  const int nLastRow = m_nRows - 1, nLastCol = m_nCols - 1;
  // Wrapping rows land on the first row that is not fixed.
  const int nFirstRow = m_nFixedRows;
  switch (nChar) {
    // Tab moves right. At the last column it wraps to the first non-fixed column of the next row,
    // or of the first non-fixed row after the last row. Shift+Tab moves left and wraps to the last
    // column of the row above, but stops on the first non-fixed row.
    case VK_TAB:
      if (bShift) {
        if (next.col > m_nFixedCols) {
          next.col--;
        } else if (next.col == m_nFixedCols && next.row > m_nFixedRows) {
          next.row--;
          next.col = nLastCol;
          bWrapped = true;
        }
      } else if (next.col < nLastCol) {
        next.col++;
      } else {
        next.row = next.row < nLastRow ? next.row + 1 : nFirstRow;
        next.col = m_nFixedCols;
        bWrapped = true;
      }
      break;
    case VK_PRIOR:
    case VK_NEXT: {
      // The page keys move the focus by as many rows as the view scrolled. If the top row goes
      // from 10 to 30, a focus on row 15 goes to 35, capped at the last row. When nothing
      // scrolled, the focus jumps to the first non-fixed row or to the last row.
      const int nOldTop = GetTopleftNonFixedCell().row;
      OnVScroll(nChar == VK_PRIOR ? SB_PAGEUP : SB_PAGEDOWN);
      const int nMoved = std::abs(GetTopleftNonFixedCell().row - nOldTop);
      if (nChar == VK_PRIOR)
        next.row = nMoved > 0 ? std::max(m_nFixedRows, next.row - nMoved) : m_nFixedRows;
      else
        next.row = nMoved > 0 ? std::min(nLastRow, next.row + nMoved) : nLastRow;
      break;
    }
    case VK_END:
      OnVScroll(SB_BOTTOM);
      next.row = nLastRow;
      break;
    case VK_HOME:
      OnVScroll(SB_TOP);
      next.row = m_nFixedRows;
      break;
    // Left and right stop at the edges of the non-fixed columns. Up and down wrap: up from the
    // first non-fixed row goes to the last row, and down from the last row goes to the first
    // non-fixed one.
    case VK_LEFT:
      if (next.col > m_nFixedCols) next.col--;
      break;
    case VK_UP:
      next.row = next.row > m_nFixedRows ? next.row - 1 : nLastRow;
      break;
    case VK_RIGHT:
      if (next.col < nLastCol) next.col++;
      break;
    case VK_DOWN:
      next.row = next.row < nLastRow ? next.row + 1 : nFirstRow;
      break;
    case VK_DELETE: {
      const CGridCellId cell = m_idCurrentCell;
      // A read-only cell takes Delete with no notice to the owner.
      if (GetItemState(cell.row, cell.col) & GRID_STATE_READONLY) return;
      // A grid that cannot be edited only reports the key; its owner decides what to clear.
      if (m_bEditable) {
        SetItemText(cell.row, cell.col, std::string());
        SetModified(true, cell.row, cell.col);
      }
      // LVN_DELETEITEM is sent whether or not the text was cleared.
      SendMessageToParent(cell.row, cell.col, LVN_DELETEITEM);
      RedrawCell(cell.row, cell.col);
      return;
    }
    default:
      return;
  }
  // A key that leaves the focus where it was ends here, with no redraw and no scroll.
  if (next == m_idCurrentCell) return;
  // The focus moves only when no mouse gesture is under way. The mode is set just for OnSelecting,
  // so the new cell is selected as a row or a block anchored on itself, and then the mode is
  // reset. During a gesture the view may still scroll toward the target.
  if (m_MouseMode == MOUSE_NOTHING) {
    m_PrevSelectedCellMap.clear();
    m_MouseMode = m_bListMode ? MOUSE_SELECT_ROW : MOUSE_SELECT_CELLS;
    m_SelectionStartCell = next;
    SetFocusCell(-1, -1);
    m_idCurrentCell = next;
    OnSelecting(next);
    m_MouseMode = MOUSE_NOTHING;
  }
  // If IsCellVisible reports the target as shown, the key ends here.
  if (IsCellVisible(next)) return;
  EnsureVisible(next);
  // After EnsureVisible, one more line scrolls in the direction of travel. A wrapped Tab instead
  // scrolls a line down and back to the left edge. A wrapped Shift+Tab scrolls a line up and to
  // m_nHScrollMax.
  switch (nChar) {
    case VK_LEFT:
      OnHScroll(SB_LINELEFT);
      break;
    case VK_RIGHT:
      OnHScroll(SB_LINERIGHT);
      break;
    case VK_UP:
      OnVScroll(SB_LINEUP);
      break;
    case VK_DOWN:
      OnVScroll(SB_LINEDOWN);
      break;
    case VK_TAB:
      if (!bWrapped) {
        OnHScroll(bShift ? SB_LINELEFT : SB_LINERIGHT);
      } else if (!bShift) {
        OnVScroll(SB_LINEDOWN);
        SetScrollPos32(SB_HORZ, 0);
      } else {
        OnVScroll(SB_LINEUP);
        SetScrollPos32(SB_HORZ, m_nHScrollMax);
      }
      break;
    default:
      break;
  }
  // The extra line shows a cut-off cell whole; it must not scroll a wrapped-to cell away again.
  if (!IsCellVisible(next)) EnsureVisible(next);
  InvalidateAll();
}

void CGridCtrl::OnChar(unsigned nChar, Qt::KeyboardModifiers mods) {
  // A typed character opens the editor on the focus cell with that character. This does not happen
  // when Ctrl is held, when a gesture is under way, or for a Tab that the grid treats as movement.
  if (!(mods & Qt::ControlModifier) && m_MouseMode == MOUSE_NOTHING &&
      (!m_bHandleTabKey || nChar != VK_TAB))
    OnEditCell(m_idCurrentCell.row, m_idCurrentCell.col,
               nChar >= VK_PRIOR && nChar <= VK_DOWN ? nChar | GRID_TYPED_CHAR : nChar);
}

// ---- editing ---------------------------------------------------------------------------------

void CGridCtrl::OnEditCell(int nRow, int nCol, unsigned nChar) {
  // EnsureVisible runs before the checks, so a cell scrolled out of view is brought in rather than
  // refused. A cell that is still not visible, not editable or has no rectangle gets no editor and
  // no LVN_BEGINLABELEDIT.
  EnsureVisible(nRow, nCol);
  if (!IsValid(nRow, nCol) || !IsCellEditable(nRow, nCol) || !IsCellVisible(nRow, nCol)) return;
  GridRect rect;
  if (!GetCellRect(nRow, nCol, rect)) return;
  SendMessageToParent(nRow, nCol, LVN_BEGINLABELEDIT);
  const unsigned nFormat = GetItemFormat(nRow, nCol);
  // The editor's alignment follows the cell's format. Right wins over centre, and any other format
  // gives left alignment.
  const unsigned nStyle = (nFormat & gridfmt::kRight)    ? ES_RIGHT
                          : (nFormat & gridfmt::kCenter) ? ES_CENTER
                                                         : 0;
  CreateInPlaceEditControl(rect, nStyle, IDC_INPLACE_CONTROL, nRow, nCol, GetItemText(nRow, nCol),
                           nChar);
}

void CGridCtrl::CreateInPlaceEditControl(const GridRect& rect, unsigned nStyle, int nID, int nRow,
                                         int nCol, const std::string& strText, unsigned nChar) {
  // Owned by the viewport; it deletes itself once the edit has ended.
  new CInPlaceEdit(this, QRect(rect.left, rect.top, rect.Width() + 1, rect.Height() + 1), nStyle,
                   nID, nRow, nCol, QString::fromStdString(strText), nChar);
}

void CGridCtrl::OnEndEditCell(int nRow, int nCol, const std::string& strText) {
  // If the text did not change, the modified flag stays as it was. Otherwise the flag is set
  // before the new text is stored.
  if (strText == GetItemText(nRow, nCol)) return;
  SetModified(true, nRow, nCol);
  SetItemText(nRow, nCol, strText);
}

void CGridCtrl::OnEndInPlaceEdit(const GridItemInfo& info) {
  OnEndEditCell(info.row, info.col, info.strText);
  // The cell is repainted and LVN_ENDLABELEDIT is sent even when the text did not change.
  InvalidateCellRect(CGridCellId(info.row, info.col));
  SendMessageToParent(info.row, info.col, LVN_ENDLABELEDIT);
  // lParam carries the key that ended the edit. A Tab or navigation key moves the focus as
  // OnKeyDown would, with Ctrl stripped from the modifiers. The editor then opens on the cell
  // reached, so Tab walks from editor to editor.
  const auto nKey = static_cast<unsigned>(info.lParam);
  if (nKey == VK_TAB || (nKey >= VK_PRIOR && nKey <= VK_DOWN)) {
    OnKeyDown(nKey, QApplication::keyboardModifiers() & ~Qt::ControlModifier);
    OnEditCell(m_idCurrentCell.row, m_idCurrentCell.col, nKey);
  }
}

// ---- clipboard -------------------------------------------------------------------------------

void CGridCtrl::OnEditCopy() {
  // When CopyTextFromGrid yields no text, the clipboard is left as it was.
  if (const auto text = CopyTextFromGrid())
    QApplication::clipboard()->setText(QString::fromStdString(*text));
}

void CGridCtrl::OnEditCut() {
  if (!m_bEditable) return;
  // The text reaches the clipboard before CutSelectedText clears the cells. A copy that yields
  // nothing clears nothing.
  const auto text = CopyTextFromGrid();
  if (!text) return;
  QApplication::clipboard()->setText(QString::fromStdString(*text));
  CutSelectedText();
}

void CGridCtrl::OnEditPaste() {
  if (!m_bEditable) return;
  // A paste lands at the focus cell, or at the top-left non-fixed cell when no valid cell has the
  // focus.
  const CGridCellId target = IsValid(m_idCurrentCell) ? m_idCurrentCell : GetTopleftNonFixedCell();
  if (!IsValid(target)) return;
  const QMimeData* pData = QApplication::clipboard()->mimeData();
  if (!pData || !pData->hasText()) return;
  PasteTextToGrid(target, pData->text().toStdString());
}

void CGridCtrl::OnEditSelectAll() { SelectAllCells(); }

bool CGridCtrl::OnUpdateEditCopy() const {
  const CGridCellRange sel = GetSelectedCellRange();
  // Copy is offered only for a non-empty, valid selection. Cut also needs an editable grid.
  return sel.Count() > 0 && IsValid(sel);
}

bool CGridCtrl::OnUpdateEditCut() const { return m_bEditable && OnUpdateEditCopy(); }

bool CGridCtrl::OnUpdateEditPaste() const {
  const QMimeData* pData = QApplication::clipboard()->mimeData();
  // Paste is offered only when the focus cell takes edits and the clipboard holds text. Unlike
  // OnEditPaste, it does not fall back to the top-left cell.
  return IsValid(m_idCurrentCell) && IsCellEditable(m_idCurrentCell) && pData && pData->hasText();
}

// ---- drag and drop ---------------------------------------------------------------------------

namespace {
Qt::DropAction CopyOrMove(Qt::KeyboardModifiers mods) {
  // Ctrl makes a drag a copy. With no Ctrl it is a move, and OnBeginDrag then clears the source
  // cells.
  return (mods & Qt::ControlModifier) ? Qt::CopyAction : Qt::MoveAction;
}
}  // namespace

Qt::DropAction CGridCtrl::OnDragEnter(const QMimeData* pData, Qt::KeyboardModifiers mods,
                                      GridPoint pt) {
  // Only text can be dropped. The cell under the pointer is highlighted and kept in
  // m_LastDragOverCell, which OnDrop later pastes into.
  if (!m_bAllowDragAndDrop || !pData || !pData->hasText()) return Qt::IgnoreAction;
  m_LastDragOverCell = GetCellFromPt(pt, false);
  if (!IsValid(m_LastDragOverCell) || !IsCellEditable(m_LastDragOverCell)) return Qt::IgnoreAction;
  const CGridCellId c = m_LastDragOverCell;
  SetItemState(c.row, c.col, GetItemState(c.row, c.col) | GRID_STATE_DROPHILITED);
  RedrawCell(c.row, c.col);
  return CopyOrMove(mods);
}

Qt::DropAction CGridCtrl::OnDragOver(const QMimeData* pData, Qt::KeyboardModifiers mods,
                                     GridPoint pt) {
  if (!m_bAllowDragAndDrop || !m_bEditable || !pData || !pData->hasText()) return Qt::IgnoreAction;
  const CGridCellId cell = GetCellFromPt(pt, false);
  // Leaving the cells clears the highlight and forgets the cell, so a drop there is refused.
  if (!IsValid(cell)) {
    OnDragLeave();
    m_LastDragOverCell = {};
    return Qt::IgnoreAction;
  }
  if (!IsCellEditable(cell)) return Qt::IgnoreAction;
  // The highlight moves only when the pointer reaches a new cell, and the old cell is cleared
  // first. At most one cell is drop-highlighted through this path.
  if (!(cell == m_LastDragOverCell)) {
    if (IsValid(m_LastDragOverCell)) {
      const CGridCellId old = m_LastDragOverCell;
      SetItemState(old.row, old.col, GetItemState(old.row, old.col) & ~GRID_STATE_DROPHILITED);
      RedrawCell(old.row, old.col);
    }
    m_LastDragOverCell = cell;
    SetItemState(cell.row, cell.col, GetItemState(cell.row, cell.col) | GRID_STATE_DROPHILITED);
    RedrawCell(cell.row, cell.col);
  }
  return CopyOrMove(mods);
}

// Only the highlight is cleared. m_LastDragOverCell stays, because OnDrop still reads it after
// calling this.
void CGridCtrl::OnDragLeave() {
  const CGridCellId c = m_LastDragOverCell;
  if (!IsValid(c)) return;
  SetItemState(c.row, c.col, GetItemState(c.row, c.col) & ~GRID_STATE_DROPHILITED);
  RedrawCell(c.row, c.col);
}

bool CGridCtrl::OnDrop(const QMimeData* pData, Qt::DropAction, GridPoint) {
  if (!m_bAllowDragAndDrop || !IsValid(m_LastDragOverCell) || !IsCellEditable(m_LastDragOverCell) ||
      !pData || !pData->hasText())
    return false;
  // The text goes to the last highlighted cell, not to the drop point. Whether the source is cut
  // is decided on the source side, from DoDragDrop's result.
  m_MouseMode = MOUSE_NOTHING;
  OnDragLeave();
  return PasteTextToGrid(m_LastDragOverCell, pData->text().toStdString());
}

void CGridCtrl::OnBeginDrag() {
  if (!m_bAllowDragAndDrop) return;
  // The selection's text is the drag payload. DoDragDrop returns only when the drag ends, and a
  // MoveAction result clears the source cells.
  const auto text = CopyTextFromGrid();
  if (!text) return;
  // LVN_BEGINDRAG names the top-left cell of the selection.
  SendMessageToParent(GetSelectedCellRange().nMinRow, GetSelectedCellRange().nMinCol,
                      LVN_BEGINDRAG);
  m_MouseMode = MOUSE_DRAGGING;
  auto pData = std::make_unique<QMimeData>();
  pData->setText(QString::fromStdString(*text));
  const Qt::DropAction result = DoDragDrop(std::move(pData));
  if (result == Qt::MoveAction) CutSelectedText();
  m_MouseMode = MOUSE_NOTHING;
}

Qt::DropAction CGridCtrl::DoDragDrop(std::unique_ptr<QMimeData> pData) {
  auto* pDrag = new QDrag(this);  // deleted by Qt when the drag ends
  pDrag->setMimeData(pData.release());
  // Both copy and move are offered, with move as the default. exec returns the action the target
  // took, or IgnoreAction.
  return pDrag->exec(Qt::CopyAction | Qt::MoveAction, Qt::MoveAction);
}

QPixmap CGridCtrl::CreateDragImage(QPoint* pHotSpot) {
  GridRect rect;
  if (!IsValid(m_idCurrentCell) || !GetCellRect(m_idCurrentCell.row, m_idCurrentCell.col, rect))
    return {};
  QPixmap image(rect.Width() + 1, rect.Height() + 1);
  // The image is filled with the background colour and the focus cell is drawn at its origin.
  // Every pixel still of that colour is then masked out, so whatever the cell drew in the
  // background colour becomes transparent.
  image.fill(ToQColor(m_crTextBkColour));
  {
    QPainter dc(&image);
    DrawCell(dc, m_idCurrentCell.row, m_idCurrentCell.col, {0, 0, rect.Width(), rect.Height()},
             true);
  }
  image.setMask(image.createMaskFromColor(ToQColor(m_crTextBkColour)));
  // The hot spot is the image's bottom-right corner.
  if (pHotSpot) *pHotSpot = QPoint(image.width(), image.height());
  return image;
}

// ---- fixed cells and sorting -----------------------------------------------------------------

void CGridCtrl::OnFixedRowClick(const CGridCellId& cell) {
  if (!IsValid(cell)) return;
  if (m_bListMode) {
    if (!m_bSortOnClick) return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // In list mode with sort on click, a click on the sorted column flips the order, and a click
    // on another column sorts it ascending. The wait cursor shows while SortTextItems runs.
    if (cell.col == m_SortColumn) {
      m_bAscending = !m_bAscending;
    } else {
      m_SortColumn = cell.col;
      m_bAscending = true;
    }
    SortTextItems(m_SortColumn, m_bAscending);
    InvalidateAll();
    QApplication::restoreOverrideCursor();
    return;
  }
  // Outside list mode, a fixed-row click selects. A click in the corner selects everything, and
  // any other heading selects its column.
  m_MouseMode = cell.col < m_nFixedCols ? MOUSE_SELECT_ALL : MOUSE_SELECT_COL;
  OnSelecting(cell);
}

void CGridCtrl::OnFixedColumnClick(const CGridCellId& cell) {
  if (!IsValid(cell)) return;
  // A fixed-column click selects the whole row, or everything when it is in the corner.
  m_MouseMode = cell.row < m_nFixedRows ? MOUSE_SELECT_ALL : MOUSE_SELECT_ROW;
  OnSelecting(cell);
}
