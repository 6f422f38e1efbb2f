#include "controls/grid/ComboGridCtrl.h"

#include <algorithm>

CComboGridCtrl::CComboGridCtrl(QWidget* pParent) : CGridCtrl(0, 0, 0, 0, pParent) {}

CComboGridCtrl::~CComboGridCtrl() = default;

bool CComboGridCtrl::SetColumnOptions(int nCol, const std::vector<std::string>& arOptions) {
  if (nCol < GetFixedColumnCount()) return false;
  m_arColumnOptions.emplace_back(nCol, arOptions);
  return true;
}

int CComboGridCtrl::FindColumnOptions(int nCol) const {
  for (std::size_t i = 0; i < m_arColumnOptions.size(); ++i)
    if (m_arColumnOptions[i].first == nCol) return static_cast<int>(i);
  return -1;
}

const std::vector<std::string>* CComboGridCtrl::OptionsFor(int nRow, int nCol) const {
  const int i = FindColumnOptions(nCol);
  if (i < 0 || nRow < GetFixedRowCount()) return nullptr;
  return &m_arColumnOptions[i].second;
}

bool CComboGridCtrl::SetItemText(int nRow, int nCol, const std::string& strText) {
  if (const auto* options = OptionsFor(nRow, nCol)) {
    if (std::find(options->begin(), options->end(), strText) == options->end()) return false;
  }
  return CGridCtrl::SetItemText(nRow, nCol, strText);
}

bool CComboGridCtrl::SetItemFromList(const GridItemInfo* pItem) {
  if (!pItem || !GetCell(pItem->row, pItem->col)) return false;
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
  if (i < 0 || nIndex < 0 || nIndex >= static_cast<int>(m_arColumnOptions[i].second.size()))
    return false;
  return CGridCtrl::SetItemText(nRow, nCol, m_arColumnOptions[i].second[nIndex]);
}
