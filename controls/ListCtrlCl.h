#pragma once
// Report list whose cells take their colours from per-column and per-cell records, with a set
// row height, fixed column widths and a header painted as a grey gradient.
#include <QColor>
#include <QTableWidget>

#include "controls/HeaderCtrlCl.h"
#include "controls/core/ListColorTable.h"

class CListCtrlCl : public QTableWidget {
  Q_OBJECT
 public:
  // Column formats.
  static constexpr int LVCFMT_LEFT = 0;
  static constexpr int LVCFMT_RIGHT = 1;
  static constexpr int LVCFMT_CENTER = 2;
  // Extended styles.
  static constexpr unsigned LVS_EX_GRIDLINES = 0x1;
  static constexpr unsigned LVS_EX_FULLROWSELECT = 0x20;

  explicit CListCtrlCl(QWidget* parent = nullptr);

  int InsertColumn(int nCol, const QString& strTitle, int nFormat, int nWidth, int nSubItem = -1);
  int InsertItem(int nRow, const QString& strText);
  bool SetItemText(int nRow, int nCol, const QString& strText);
  QString GetItemText(int nRow, int nCol) const;
  int GetItemCount() const { return rowCount(); }
  void DeleteAllItems() { setRowCount(0); }
  void SetExtendedStyle(unsigned dwStyle);
  void SetBkColor(const QColor& clr);

  // 0 keeps the list's own row height.
  void SetRowHeight(int nHeight);
  int GetRowHeight() const { return verticalHeader()->defaultSectionSize(); }
  bool SetTextColor(const QColor& clr);

  // The single-cell setters first remove every cell record of their kind. None repaints.
  void SetSingleCellBkColor(int nCol, int nRow, const QColor& clr);
  void SetColumnBkColor(int nCol, const QColor& clr);
  void SetRowBkColor(int nRow, const QColor& clr);
  void SetColumnTextColor(int nCol, const QColor& clr);
  void SetSingleCellTextColor(int nCol, int nRow, const QColor& clr);
  void SetRowTextColor(int nRow, const QColor& clr);
  bool FindColumnBkColor(int nCol, QColor& clr) const;
  bool FindColumnTextColor(int nCol, QColor& clr) const;
  bool FindCellBkColor(int nCol, int nRow, QColor& clr) const;
  bool FindCellTextColor(int nCol, int nRow, QColor& clr) const;

  void SetHeaderBkColor(int nRed, int nGreen, int nBlue, int nStep);
  void SetHeaderHeight(float fFactor);
  void SetHeaderTextColor(const QColor& clr);
  bool ClearColumnTitles();
  CHeaderCtrlCl& Header() { return *m_pHeader; }

  // Paints one cell as the records say; the item delegate calls it for every cell.
  void DrawCell(QPainter& p, const QRect& rcCell, int nRow, int nCol, bool bSelected) const;

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  CHeaderCtrlCl* m_pHeader;  // owned through Qt's parenting, as the list's header
  lumora::controls::ListColorTable m_colors;
  QColor m_clrBk{255, 255, 255};
  int m_nOwnRowHeight;
};
