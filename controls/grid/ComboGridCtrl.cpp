/*
 * Restricts the text of non-fixed cells in chosen columns to a per-column list of options, and
 * gives those columns a drop-down list in place of the plain in-place editor. Each list is kept in
 * m_arColumnOptions as a (column, options) pair and found by a linear scan. SetItemText and
 * SetItemFromList reject any text outside the list before handing the change to CGridCtrl.
 * SetItemTextFromList picks an option by its index instead.
 */
#include "controls/grid/ComboGridCtrl.h"

#include <QStringList>
#include <algorithm>

#include "controls/grid/InPlaceList.h"

CComboGridCtrl::CComboGridCtrl(QWidget* pParent) : CGridCtrl(0, 0, 0, 0, pParent) {}

CComboGridCtrl::~CComboGridCtrl() = default;

// Fixed columns are refused. A second call for the same column appends another pair, but
// FindColumnOptions stops at the first match, so the earlier list stays in force.
bool CComboGridCtrl::SetColumnOptions(int nCol, const std::vector<std::string>& arOptions) {
  if (nCol < GetFixedColumnCount()) return false;
  m_arColumnOptions.emplace_back(nCol, arOptions);
  return true;
}

// Returns the index into m_arColumnOptions, not into the options, or -1 when the column has no
// list.
int CComboGridCtrl::FindColumnOptions(int nCol) const {
  for (std::size_t i = 0; i < m_arColumnOptions.size(); ++i)
    if (m_arColumnOptions[i].first == nCol) return static_cast<int>(i);
  return -1;
}

const std::vector<std::string>* CComboGridCtrl::OptionsFor(int nRow, int nCol) const {
  const int i = FindColumnOptions(nCol);
  // Cells in fixed rows of a column with options still take any text.
  if (i < 0 || nRow < GetFixedRowCount()) return nullptr;
  return &m_arColumnOptions[i].second;
}

bool CComboGridCtrl::SetItemText(int nRow, int nCol, const std::string& strText) {
  if (const auto* options = OptionsFor(nRow, nCol)) {
    // The comparison is exact and case-sensitive; e.g. options {"On","Off"} reject "on".
    if (std::find(options->begin(), options->end(), strText) == options->end()) return false;
  }
  return CGridCtrl::SetItemText(nRow, nCol, strText);
}

bool CComboGridCtrl::SetItemFromList(const GridItemInfo* pItem) {
  if (!pItem || !GetCell(pItem->row, pItem->col)) return false;
  // Only a text change is checked, so a mask without the text flag, such as colour alone, passes
  // straight through.
  if (pItem->mask & GRID_MASK_TEXT) {
    if (const auto* options = OptionsFor(pItem->row, pItem->col)) {
      if (std::find(options->begin(), options->end(), pItem->strText) == options->end())
        return false;
    }
  }
  return CGridCtrl::SetItem(*pItem);
}

bool CComboGridCtrl::SetItemTextFromList(int nRow, int nCol, int nIndex) {
  const int i = FindColumnOptions(nCol);
  // Checks only the column and the index; the row is not tested against the fixed rows.
  if (i < 0 || nIndex < 0 || nIndex >= static_cast<int>(m_arColumnOptions[i].second.size()))
    return false;
  return CGridCtrl::SetItemText(nRow, nCol, m_arColumnOptions[i].second[nIndex]);
}

void CComboGridCtrl::CreateInPlaceEditControl(const GridRect& rect, unsigned nStyle, int nID,
                                              int nRow, int nCol, const std::string& strText,
                                              unsigned nChar) {
  const int i = FindColumnOptions(nCol);
  if (i < 0) {
    CGridCtrl::CreateInPlaceEditControl(rect, nStyle, nID, nRow, nCol, strText, nChar);
    return;
  }
  // Columns with options get a CInPlaceList filled with their options and the current text; other
  // columns fall back to the base edit control above.
  QStringList options;
  for (const auto& s : m_arColumnOptions[i].second) options << QString::fromStdString(s);
  // The list drops down below the cell; the cell's own height stays the field's height.
  new CInPlaceList(this, QRect(rect.left, rect.top, rect.Width() + 1, rect.Height() + 1),
                   m_nListStyle, nID, nRow, nCol, options, QString::fromStdString(strText), nChar);
}
