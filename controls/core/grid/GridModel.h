#pragma once
// The grid control's Qt-free half: cells, rows and columns, state flags, the selected-cells map,
// the focus cell, sorting, the text of copy and paste, and the geometry that maps cells to client
// pixels. The widget (CGridCtrl) derives from it and answers the hooks at the end of the class:
// notifications to the owner, redraws, the client size and the scroll positions.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "controls/core/grid/GridTypes.h"

class CGridModel {
 public:
  CGridModel();
  virtual ~CGridModel();
  // Copying is deleted: the cell records are held by unique_ptr, so a member-wise copy is
  // impossible, and a copy would also have to copy the derived widget.
  CGridModel(const CGridModel&) = delete;
  CGridModel& operator=(const CGridModel&) = delete;

  // Structure.
  int GetRowCount() const { return m_nRows; }
  int GetColumnCount() const { return m_nCols; }
  int GetFixedRowCount() const { return m_nFixedRows; }
  int GetFixedColumnCount() const { return m_nFixedCols; }
  bool SetRowCount(int nRows);
  bool SetColumnCount(int nCols);
  bool SetFixedRowCount(int nFixedRows);
  bool SetFixedColumnCount(int nFixedCols);
  int InsertRow(const std::string& strHeading, int nRow = -1);
  int InsertColumn(const std::string& strHeading, unsigned nFormat = 0, int nColumn = -1);
  bool DeleteRow(int nRow);
  bool DeleteColumn(int nColumn);
  void DeleteNonFixedRows();
  bool DeleteAllItems();

  CGridCellData* GetCell(int nRow, int nCol) const;
  // The model takes ownership of the record passed in, since it arrives as a unique_ptr by value.
  bool SetCell(int nRow, int nCol, std::unique_ptr<CGridCellData> pCell);
  bool IsValid(int nRow, int nCol) const;
  bool IsValid(const CGridCellId& cell) const { return IsValid(cell.row, cell.col); }
  bool IsValid(const CGridCellRange& range) const;
  bool IsCellFixed(int nRow, int nCol) const;
  // The range always starts at 0,0, so it includes the fixed rows and columns. With no rows the
  // maxima fall to -1: 0 rows and 3 columns give {0, 0, -1, 2}, whose Count() is 0 * 3 = 0.
  CGridCellRange GetCellRange() const { return {0, 0, m_nRows - 1, m_nCols - 1}; }

  // Cell contents.
  virtual bool SetItem(const GridItemInfo& item);
  bool GetItem(GridItemInfo& item) const;
  virtual bool SetItemText(int nRow, int nCol, const std::string& strText);
  virtual std::string GetItemText(int nRow, int nCol) const;
  bool SetItemSecondText(int nRow, int nCol, const std::string& strText);
  std::string GetItemSecondText(int nRow, int nCol) const;
  bool SetItemData(int nRow, int nCol, std::intptr_t lParam);
  std::intptr_t GetItemData(int nRow, int nCol) const;
  bool SetItemImage(int nRow, int nCol, int iImage);
  int GetItemImage(int nRow, int nCol) const;
  bool SetItemState(int nRow, int nCol, unsigned nState);
  unsigned GetItemState(int nRow, int nCol) const;
  bool SetItemFormat(int nRow, int nCol, unsigned nFormat);
  unsigned GetItemFormat(int nRow, int nCol) const;
  bool SetItemBkColour(int nRow, int nCol, GridColour cr);
  GridColour GetItemBkColour(int nRow, int nCol) const;
  bool SetItemFgColour(int nRow, int nCol, GridColour cr);
  GridColour GetItemFgColour(int nRow, int nCol) const;
  bool SetItemFont(int nRow, int nCol, const GridFont& lf);
  GridFont GetItemFont(int nRow, int nCol) const;
  void SetModified(bool bModified = true, int nRow = -1, int nCol = -1);
  bool GetModified(int nRow = -1, int nCol = -1) const;
  bool IsCellEditable(int nRow, int nCol) const;
  bool IsCellEditable(const CGridCellId& cell) const { return IsCellEditable(cell.row, cell.col); }

  // Sizes.
  int GetRowHeight(int nRow) const;
  int GetColumnWidth(int nCol) const;
  bool SetRowHeight(int nRow, int nHeight);
  bool SetColumnWidth(int nCol, int nWidth);
  int GetFixedRowHeight() const;
  int GetFixedColumnWidth() const;
  int GetVirtualWidth() const;
  int GetVirtualHeight() const;
  int GetDefaultRowHeight() const { return m_nDefCellHeight; }
  int GetDefaultColumnWidth() const { return m_nDefCellWidth; }
  int GetMargin() const { return m_nMargin; }

  // Grid settings.
  void SetTextColor(GridColour cr) { m_crTextColour = cr; }
  GridColour GetTextColor() const { return m_crTextColour; }
  void SetTextBkColor(GridColour cr) { m_crTextBkColour = cr; }
  GridColour GetTextBkColor() const { return m_crTextBkColour; }
  void SetBkColor(GridColour cr) { m_crBkColour = cr; }
  GridColour GetBkColor() const { return m_crBkColour; }
  void SetFixedTextColor(GridColour cr) { m_crFixedTextColour = cr; }
  GridColour GetFixedTextColor() const { return m_crFixedTextColour; }
  void SetFixedBkColor(GridColour cr) { m_crFixedBkColour = cr; }
  GridColour GetFixedBkColor() const { return m_crFixedBkColour; }
  void SetGridColor(GridColour cr) { m_crGridColour = cr; }
  GridColour GetGridColor() const { return m_crGridColour; }
  void SetGridLines(int nWhichLines) { m_nGridLines = nWhichLines; }
  int GetGridLines() const { return m_nGridLines; }
  void SetEditable(bool bEditable = true);
  bool IsEditable() const { return m_bEditable; }
  void SetSingleRowSelection(bool b = true) { m_bSingleRowSelection = b; }
  bool GetSingleRowSelection() const { return m_bSingleRowSelection; }
  bool GetListMode() const { return m_bListMode; }
  void SetRowResize(bool bResize = true) { m_bAllowRowResize = bResize; }
  bool GetRowResize() const { return m_bAllowRowResize; }
  bool GetColumnResize() const { return m_bAllowColumnResize; }
  bool IsDragAndDrop() const { return m_bAllowDragAndDrop; }
  bool IsAllowDraw() const { return m_bAllowDraw; }
  const GridFont& GetGridFont() const { return m_Logfont; }

  // Focus and selection.
  CGridCellId SetFocusCell(int nRow, int nCol) { return SetFocusCellId({nRow, nCol}); }
  CGridCellId SetFocusCellId(CGridCellId cell);
  CGridCellId GetFocusCell() const { return m_idCurrentCell; }
  void SetSelectedRange(int nMinRow, int nMinCol, int nMaxRow, int nMaxCol,
                        bool bForceRepaint = false);
  // The range form never forces a repaint; callers that need one use the four-argument form with
  // bForceRepaint true.
  void SetSelectedRange(const CGridCellRange& range) {
    SetSelectedRange(range.nMinRow, range.nMinCol, range.nMaxRow, range.nMaxCol, false);
  }
  CGridCellRange GetSelectedCellRange() const;
  std::vector<CGridCellId> GetSelectedCells() const;
  bool IsSelected(int nRow, int nCol) const;
  void SelectAllCells();
  void ResetSelectedRange();
  void OnSelecting(const CGridCellId& cell);
  void SelectColumns(const CGridCellId& cell);
  void SelectRows(const CGridCellId& cell);
  void SelectCells(const CGridCellId& cell);
  CGridCellId GetRightClickCell() const { return m_cellRightClick; }
  CGridCellId GetNextItem(const CGridCellId& cell, unsigned nFlags) const;

  // Clipboard text and sorting.
  std::optional<std::string> CopyTextFromGrid() const;
  virtual void CutSelectedText();
  bool PasteTextToGrid(const CGridCellId& cell, const std::string& strText);
  bool SortTextItems(int nCol, bool bAscending);
  using PFNGRIDCOMPARE = int (*)(std::intptr_t, std::intptr_t, std::intptr_t);
  bool SortItems(PFNGRIDCOMPARE pfnCompare, int nCol, bool bAscending, std::intptr_t lSortValue);
  // Comma-separated text, a line a row, the first row the column titles. Save replaces the file
  // whole or leaves it; Load takes a regular file of at most 4 MiB and, when it cannot, changes
  // nothing.
  bool Save(const std::string& strFileName) const;
  bool Load(const std::string& strFileName);

  // Geometry in client pixels at the present scroll position.
  CGridCellId GetTopleftNonFixedCell() const;
  CGridCellRange GetVisibleNonFixedCellRange(GridRect* pRect = nullptr) const;
  CGridCellRange GetUnobstructedNonFixedCellRange() const;
  bool GetCellOrigin(int nRow, int nCol, GridPoint& p) const;
  bool GetCellRect(int nRow, int nCol, GridRect& rect) const;
  bool GetCellRangeRect(const CGridCellRange& range, GridRect& rect) const;
  bool IsCellVisible(int nRow, int nCol) const;
  bool IsCellVisible(const CGridCellId& cell) const { return IsCellVisible(cell.row, cell.col); }
  CGridCellId GetCellFromPt(GridPoint pt, bool bAllowFixedCellCheck = true) const;
  // Only SB_VERT (1) selects the vertical maximum; SB_HORZ (0) and any other value give the
  // horizontal one.
  int GetScrollMax(int nBar) const { return nBar == grid::SB_VERT ? m_nVScrollMax : m_nHScrollMax; }
  void ResetScrollBars();

  // Hooks answered by the widget; the defaults let the model run bare in tests.
  virtual bool HasWindow() const { return m_bFakeWindow; }
  // The default returns m_sizeClient, so a bare model's client area is whatever that field holds
  // (zero by default).
  virtual GridSize GetClientSize() const { return m_sizeClient; }
  virtual int GetScrollPos32(int nBar, bool bGetTrackPos = false) const;
  virtual bool SetScrollPos32(int nBar, int nPos, bool bRedraw = true);

 protected:
  // Virtual so that a derived class can supply its own cell records when cells are made.
  virtual std::unique_ptr<CGridCellData> CreateCell(int nRow, int nCol);
  virtual void EmptyCell(CGridCellData& cell, int nRow, int nCol);
  virtual void SendMessageToParent(int nRow, int nCol, int nCode) const;
  virtual bool RedrawCell(int nRow, int nCol);
  virtual bool InvalidateCellRect(const CGridCellId& cell);
  // Does nothing by default; only a derived widget has anything to repaint.
  virtual void InvalidateAll() {}
  // Returns false by default: without the widget there is nothing to measure text with.
  virtual bool AutoSizeColumns() { return false; }
  virtual GridSize MeasureText(const std::string& strText, bool bBold) const;
  // The scroll ranges after ResetScrollBars: page sizes and maxima of both bars.
  virtual void ApplyScrollRanges(int nHPage, int nHMax, int nVPage, int nVMax);

  void SetFontMetrics(int nMargin, int nDefRowHeight, int nDefColWidth);
  void SetGridFont(const GridFont& lf);
  void RedrawFixedOf(const CGridCellId& cell, bool bColumnChanged, bool bRowChanged);
  // Column in the high 16 bits, row in the low 16: row 3, column 2 gives (2 << 16) | 3 = 131075.
  // Because the maps are ordered by this key, a walk visits column 0's rows in ascending order,
  // then column 1's, and so on. Only the row's low 16 bits enter the key.
  static std::uint32_t CellKey(int nRow, int nCol) {
    return (static_cast<std::uint32_t>(nCol) << 16) | (static_cast<std::uint32_t>(nRow) & 0xFFFF);
  }

  // Colours of the cells and the window, and the system colours they were taken from.
  GridColour m_crTextColour;
  GridColour m_crTextBkColour;
  GridColour m_crBkColour;
  GridColour m_crFixedTextColour;
  GridColour m_crFixedBkColour;
  GridColour m_crGridColour;
  GridColour m_crWindowText;
  GridColour m_crWindowColour;
  GridColour m_cr3DFace;
  GridColour m_crShadow;

  // Read through GetGridLines and replaced whole by SetGridLines; the model itself does not
  // interpret the value.
  int m_nGridLines = 3;
  bool m_bEditable = true;
  bool m_bModified = false;
  bool m_bAllowDragAndDrop = false;
  bool m_bListMode = false;
  bool m_bSingleRowSelection = false;
  bool m_bAllowDraw = true;
  bool m_bEnableSelection = true;
  bool m_bSortOnClick = true;
  bool m_bHandleTabKey = true;
  bool m_bDoubleBuffer = true;
  bool m_bTitleTips = true;

  int m_nRows = 0;
  int m_nFixedRows = 0;
  int m_nCols = 0;
  int m_nFixedCols = 0;
  // Sized and read by the row-height and column-width methods; the counts m_nRows and m_nCols are
  // kept apart from these vectors.
  std::vector<int> m_arRowHeights;
  std::vector<int> m_arColWidths;
  int m_nMargin = 0;
  // Starting sizes for new cells, readable through GetDefaultColumnWidth and GetDefaultRowHeight.
  int m_nDefCellWidth = 30;
  int m_nDefCellHeight = 10;
  int m_nVScrollMax = 0;
  int m_nHScrollMax = 0;
  GridFont m_Logfont;
  // Every cell record is owned here; clearing an entry or destroying the model frees it, so
  // pointers from GetCell must not be kept past such a change.
  std::vector<std::vector<std::unique_ptr<CGridCellData>>> m_RowData;

  int m_MouseMode = 0;
  // CGridCellId defaults to {-1, -1}, so each of these ids reads as no cell until set; a fresh
  // model's GetFocusCell returns {-1, -1}.
  CGridCellId m_LeftClickDownCell;
  CGridCellId m_SelectionStartCell;
  CGridCellId m_cellRightClick;
  CGridCellId m_idCurrentCell;
  bool m_bAllowRowResize = true;
  bool m_bAllowColumnResize = true;
  // Key: column << 16 | row & 0xFFFF. Ordered, so walks over it are repeatable.
  std::map<std::uint32_t, CGridCellId> m_SelectedCellMap;
  // Same key layout as m_SelectedCellMap.
  std::map<std::uint32_t, CGridCellId> m_PrevSelectedCellMap;
  CGridCellId m_LastDragOverCell;
  bool m_bAscending = true;
  // Starts at -1, outside every column index.
  int m_SortColumn = -1;

  // Stand-ins for the window while the model runs without the widget.
  bool m_bFakeWindow = false;
  GridSize m_sizeClient;
  // Two entries, one for each bar id: SB_HORZ is 0 and SB_VERT is 1.
  int m_nFakeScrollPos[2] = {0, 0};
  int m_nFakeScrollPage[2] = {0, 0};

 private:
  // Private: derived classes cannot reorder rows by calling it directly.
  void SwapRows(int nRow1, int nRow2);
};
