#pragma once
// CComboGridCtrl: a grid whose columns may carry a fixed list of allowed texts. A non-fixed cell of
// such a column takes only one of them.
#include <string>
#include <utility>
#include <vector>

#include "controls/grid/GridCtrl.h"

class CComboGridCtrl : public CGridCtrl {
  Q_OBJECT

 public:
  explicit CComboGridCtrl(QWidget* pParent = nullptr);
  ~CComboGridCtrl() override;

  bool SetColumnOptions(int nCol, const std::vector<std::string>& arOptions);
  int FindColumnOptions(int nCol) const;
  bool SetItemText(int nRow, int nCol, const std::string& strText) override;
  virtual bool SetItemFromList(const GridItemInfo* pItem);
  bool SetItemTextFromList(int nRow, int nCol, int nIndex);
  void CreateInPlaceEditControl(const GridRect& rect, unsigned nStyle, int nID, int nRow, int nCol,
                                const std::string& strText, unsigned nChar) override;
  void SetListStyle(int nStyle) { m_nListStyle = nStyle; }
  int GetListStyle() const { return m_nListStyle; }

 protected:
  // The options of the column when the cell is a non-fixed cell of a column that has them.
  const std::vector<std::string>* OptionsFor(int nRow, int nCol) const;

  std::vector<std::pair<int, std::vector<std::string>>> m_arColumnOptions;
  int m_nListStyle = 2;  // an editable drop-down
};
