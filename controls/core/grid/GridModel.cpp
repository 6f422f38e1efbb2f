/*
 * Holds a grid control's table as rows of owned cell records, with row heights and column widths
 * kept in parallel arrays and counts of all rows and columns and of the fixed header rows and
 * columns that lead them. Structural calls resize these arrays together. They create cells through
 * CreateCell and empty removed ones through EmptyCell, so the selected-cell map, which
 * SetItemState keeps in step with each cell's selected bit, drops cells that are going away. Focus
 * and selection changes pass through SetFocusCellId and SetSelectedRange, which call redraw and
 * parent-notification hooks that do nothing here. Geometry comes from the size arrays and two
 * stored scroll positions that ResetScrollBars clamps, and the table can be copied, pasted,
 * sorted, saved and loaded as delimited text.
 */
#include "controls/core/grid/GridModel.h"

#include <algorithm>
#include <sstream>
#include <utility>

#include "controls/core/grid/GridNotify.h"
#include "platform/FileIo.h"

using namespace grid;

namespace {
// A grid's text file holds a table a user can read; anything far larger is no such file.
constexpr std::size_t kMaxGridFileSize = 4u << 20;

// Colours of a plain desktop until the widget reads the real ones.
constexpr GridColour kWindowText = GridRGB(0, 0, 0);
constexpr GridColour kWindow = GridRGB(255, 255, 255);
constexpr GridColour kBtnFace = GridRGB(240, 240, 240);
constexpr GridColour kBtnShadow = GridRGB(160, 160, 160);

// Strips leading and trailing whitespace, so "  a b\r" becomes "a b"; an empty or all-whitespace
// string yields an empty string.
std::string Trim(const std::string& s) {
  const char* ws = " \t\r\n\v\f";
  auto b = s.find_first_not_of(ws);
  if (b == std::string::npos) return {};
  auto e = s.find_last_not_of(ws);
  return s.substr(b, e - b + 1);
}

// Splits at any of the separators; runs of separators count as one, so empty fields vanish.
std::vector<std::string> Tokens(const std::string& s, const char* seps) {
  // For s = ",a,,b" and seps ",", the loop skips to 'a', cuts "a", skips both commas and cuts "b",
  // giving {"a","b"}; an empty or all-separator string gives an empty vector.
  std::vector<std::string> out;
  std::size_t pos = 0;
  while (true) {
    pos = s.find_first_not_of(seps, pos);
    if (pos == std::string::npos) break;
    auto end = s.find_first_of(seps, pos);
    out.push_back(s.substr(pos, end == std::string::npos ? std::string::npos : end - pos));
    if (end == std::string::npos) break;
    pos = end;
  }
  return out;
}
}  // namespace

// Every colour starts from the fixed desktop palette above, except the grid-line colour, which
// gets its own value.
CGridModel::CGridModel()
    : m_crTextColour(kWindowText),
      m_crTextBkColour(kWindow),
      m_crBkColour(kBtnShadow),
      m_crFixedTextColour(kWindowText),
      m_crFixedBkColour(kBtnFace),
      m_crGridColour(GridRGB(192, 192, 192)),
      m_crWindowText(kWindowText),
      m_crWindowColour(kWindow),
      m_cr3DFace(kBtnFace),
      m_crShadow(kBtnShadow) {}

CGridModel::~CGridModel() = default;

// ---- structure -------------------------------------------------------------------------------

bool CGridModel::SetRowCount(int nRows) {
  // Negative counts are refused, and an unchanged count returns at once without touching cells or
  // redrawing.
  if (nRows < 0) return false;
  if (nRows == m_nRows) return true;
  // Lowering the fixed count first keeps it no greater than the row count, which GetFixedRowHeight
  // relies on to stay inside the height array.
  if (nRows < m_nFixedRows) m_nFixedRows = nRows;
  if (m_idCurrentCell.row >= nRows) SetFocusCell(-1, -1);
  const int nOld = m_nRows;
  // Doomed cells are emptied before truncation, so SetItemState clears their selected bit and they
  // leave the selected-cell map.
  for (int r = nRows; r < nOld; ++r)
    for (int c = 0; c < m_nCols; ++c)
      if (auto* p = GetCell(r, c)) EmptyCell(*p, r, c);
  // Shrinks the store to the smaller count; on growth this changes nothing and the loop below
  // appends the new rows.
  m_RowData.resize(std::min(nOld, nRows));
  m_nRows = nRows;
  m_arRowHeights.resize(nRows, m_nDefCellHeight);
  // Each new row gets the default height and one cell per column. CreateCell reads the row above,
  // which already exists, so growing from 3 to 5 rows builds row 3 from row 2's formats and row 4
  // from the new row 3.
  for (int r = nOld; r < nRows; ++r) {
    m_arRowHeights[r] = m_nDefCellHeight;
    m_RowData.emplace_back(m_nCols);
    for (int c = 0; c < m_nCols; ++c) m_RowData[r][c] = CreateCell(r, c);
  }
  // Scroll ranges and repaint are refreshed only when a window exists and drawing is allowed.
  if (HasWindow() && m_bAllowDraw) {
    ResetScrollBars();
    InvalidateAll();
  }
  return true;
}

// Mirrors SetRowCount across columns: it refuses negatives, clamps the fixed column count, drops a
// focus that would fall outside, empties doomed cells, then trims every row.
bool CGridModel::SetColumnCount(int nCols) {
  if (nCols < 0) return false;
  if (nCols == m_nCols) return true;
  if (nCols < m_nFixedCols) m_nFixedCols = nCols;
  if (m_idCurrentCell.col >= nCols) SetFocusCell(-1, -1);
  const int nOld = m_nCols;
  for (int r = 0; r < m_nRows; ++r)
    for (int c = nCols; c < nOld; ++c)
      if (auto* p = GetCell(r, c)) EmptyCell(*p, r, c);
  for (auto& row : m_RowData) row.resize(std::min(nOld, nCols));
  m_nCols = nCols;
  m_arColWidths.resize(nCols, m_nDefCellWidth);
  // New cells are created top-down, so row r's new cell copies the format of row r-1's just-made
  // cell; since row 0's starts with the default, every added column starts with that default.
  for (int r = 0; r < m_nRows; ++r) {
    m_RowData[r].resize(nCols);
    for (int c = nOld; c < nCols; ++c) m_RowData[r][c] = CreateCell(r, c);
  }
  if (HasWindow() && m_bAllowDraw) {
    ResetScrollBars();
    InvalidateAll();
  }
  return true;
}

bool CGridModel::SetFixedRowCount(int nFixedRows) {
  if (nFixedRows < 0) return false;
  // Asking for more fixed rows than exist grows the grid first, so the fixed band fits inside it.
  if (nFixedRows > m_nRows && !SetRowCount(nFixedRows)) return false;
  if (m_idCurrentCell.row < nFixedRows) SetFocusCell(-1, -1);
  m_nFixedRows = nFixedRows;
  if (HasWindow() && m_bAllowDraw) InvalidateAll();
  return true;
}

bool CGridModel::SetFixedColumnCount(int nFixedCols) {
  if (nFixedCols < 0) return false;
  if (nFixedCols > m_nCols && !SetColumnCount(nFixedCols)) return false;
  if (m_idCurrentCell.col < nFixedCols) SetFocusCell(-1, -1);
  m_nFixedCols = nFixedCols;
  if (HasWindow() && m_bAllowDraw) InvalidateAll();
  return true;
}

// Inserts before nRow, or appends when nRow is negative; an index at or past the row count is
// refused with -1. Returns the new row's index.
int CGridModel::InsertRow(const std::string& strHeading, int nRow) {
  if (nRow >= 0 && nRow >= m_nRows) return -1;
  ResetSelectedRange();
  // A grid with no columns gets one, so the heading has a cell to go in.
  if (m_nCols < 1) SetColumnCount(1);
  if (nRow < 0) nRow = m_nRows;
  m_arRowHeights.insert(m_arRowHeights.begin() + nRow, m_nDefCellHeight);
  m_RowData.insert(m_RowData.begin() + nRow, std::vector<std::unique_ptr<CGridCellData>>());
  // The new row's cells read the row above in CreateCell, so inserting at 2 copies formats from
  // row 1, while a row inserted at 0 gets the default format.
  m_nRows++;
  m_RowData[nRow].resize(m_nCols);
  for (int c = 0; c < m_nCols; ++c) m_RowData[nRow][c] = CreateCell(nRow, c);
  SetItemText(nRow, 0, strHeading);
  // Replaces the default height just set with the heading's measured height.
  m_arRowHeights[nRow] = MeasureText(strHeading, true).cy;
  ResetScrollBars();
  return nRow;
}

// Same index rules as InsertRow; a grid with no rows gets one, and that row 0 then holds the
// heading.
int CGridModel::InsertColumn(const std::string& strHeading, unsigned nFormat, int nColumn) {
  if (nColumn >= 0 && nColumn >= m_nCols) return -1;
  ResetSelectedRange();
  if (m_nRows < 1) SetRowCount(1);
  if (nColumn < 0) nColumn = m_nCols;
  m_arColWidths.insert(m_arColWidths.begin() + nColumn, m_nDefCellWidth);
  m_nCols++;
  for (int r = 0; r < m_nRows; ++r) {
    // Each row gets its new cell at nColumn, and nFormat then overrides whatever format CreateCell
    // copied from above.
    m_RowData[r].insert(m_RowData[r].begin() + nColumn, CreateCell(r, nColumn));
    SetItemFormat(r, nColumn, nFormat);
  }
  SetItemText(0, nColumn, strHeading);
  // The column width comes from the heading's measured width.
  m_arColWidths[nColumn] = MeasureText(strHeading, true).cx;
  ResetScrollBars();
  return nColumn;
}

bool CGridModel::DeleteRow(int nRow) {
  if (nRow < 0 || nRow >= m_nRows) return false;
  ResetSelectedRange();
  // Cells are emptied before the row is erased so that selected ones leave the map.
  for (int c = 0; c < m_nCols; ++c)
    if (auto* p = GetCell(nRow, c)) EmptyCell(*p, nRow, c);
  m_RowData.erase(m_RowData.begin() + nRow);
  m_arRowHeights.erase(m_arRowHeights.begin() + nRow);
  m_nRows--;
  // Deleting a header row shrinks the fixed band by one.
  if (nRow < m_nFixedRows) m_nFixedRows--;
  ResetScrollBars();
  return true;
}

bool CGridModel::DeleteColumn(int nColumn) {
  if (nColumn < 0 || nColumn >= m_nCols) return false;
  ResetSelectedRange();
  for (int r = 0; r < m_nRows; ++r) {
    if (auto* p = GetCell(r, nColumn)) EmptyCell(*p, r, nColumn);
    m_RowData[r].erase(m_RowData[r].begin() + nColumn);
  }
  m_arColWidths.erase(m_arColWidths.begin() + nColumn);
  m_nCols--;
  if (nColumn < m_nFixedCols) m_nFixedCols--;
  ResetScrollBars();
  return true;
}

void CGridModel::DeleteNonFixedRows() {
  // Works from the bottom up, so each index still names the intended row; rows inside the fixed
  // band stay.
  for (int r = m_nRows - 1; r >= m_nFixedRows; --r) DeleteRow(r);
}

// Every cell is emptied before the store is dropped, so selected cells leave the map. All counts
// and the current cell are then reset; the size arrays are cleared first, but the loop reads only
// the counts and the cell store.
bool CGridModel::DeleteAllItems() {
  ResetSelectedRange();
  m_arColWidths.clear();
  m_arRowHeights.clear();
  for (int r = 0; r < m_nRows; ++r)
    for (int c = 0; c < m_nCols; ++c)
      if (auto* p = GetCell(r, c)) EmptyCell(*p, r, c);
  m_RowData.clear();
  m_idCurrentCell = {};
  m_nRows = m_nFixedRows = m_nCols = m_nFixedCols = 0;
  ResetScrollBars();
  return true;
}

CGridCellData* CGridModel::GetCell(int nRow, int nCol) const {
  // Any coordinate outside the grid yields null, which is what lets the getters below fall back to
  // their defaults.
  if (!IsValid(nRow, nCol)) return nullptr;
  return m_RowData[nRow][nCol].get();
}

// Takes ownership of pCell and destroys the cell it replaces; a null pCell leaves a slot for which
// GetCell returns null.
bool CGridModel::SetCell(int nRow, int nCol, std::unique_ptr<CGridCellData> pCell) {
  if (!IsValid(nRow, nCol)) return false;
  m_RowData[nRow][nCol] = std::move(pCell);
  return true;
}

bool CGridModel::IsValid(int nRow, int nCol) const {
  return nRow >= 0 && nRow < m_nRows && nCol >= 0 && nCol < m_nCols;
}

// Both corners must lie inside the grid with min not above max, so the all -1 clearing range and
// the empty-selection box from GetSelectedCellRange both fail.
bool CGridModel::IsValid(const CGridCellRange& r) const {
  return r.nMinRow >= 0 && r.nMinCol >= 0 && r.nMaxRow >= 0 && r.nMaxCol >= 0 &&
         r.nMaxRow < m_nRows && r.nMaxCol < m_nCols && r.nMinRow <= r.nMaxRow &&
         r.nMinCol <= r.nMaxCol;
}

bool CGridModel::IsCellFixed(int nRow, int nCol) const {
  // A cell in a header row or a header column is fixed, so the corner block counts too; no bounds
  // check is made.
  return nRow < m_nFixedRows || nCol < m_nFixedCols;
}

// New cells take the grid font and, from row 1 down, the format of the cell directly above; cells
// in row 0 keep the default format.
std::unique_ptr<CGridCellData> CGridModel::CreateCell(int nRow, int nCol) {
  auto cell = std::make_unique<CGridCellData>();
  if (nRow > 0 && nCol >= 0 && nCol < m_nCols)
    if (auto* above = GetCell(nRow - 1, nCol)) cell->nFormat = above->nFormat;
  cell->lfFont = m_Logfont;
  return cell;
}

void CGridModel::EmptyCell(CGridCellData& cell, int nRow, int nCol) {
  // Clearing the state through SetItemState takes a selected cell out of the map. Only the main
  // text is cleared; the second text, data, image, colours and font stay.
  SetItemState(nRow, nCol, 0);
  cell.strText.clear();
}

// ---- contents --------------------------------------------------------------------------------

bool CGridModel::SetItem(const GridItemInfo& item) {
  // Copies only the fields whose mask bit is set; text also overwrites the second text. The state
  // is stored directly, without the selected-map bookkeeping SetItemState does.
  CGridCellData* p = GetCell(item.row, item.col);
  if (!p) return false;
  if (item.mask & GRID_MASK_TEXT) {
    p->strText = item.strText;
    p->strSecondText = item.strText;
  }
  if (item.mask & GRID_MASK_PARAM) p->lParam = item.lParam;
  if (item.mask & GRID_MASK_IMAGE) p->iImage = item.iImage;
  if (item.mask & GRID_MASK_STATE) p->nState = item.nState;
  if (item.mask & GRID_MASK_FORMAT) p->nFormat = item.nFormat;
  if (item.mask & GRID_MASK_BKCLR) p->crBkClr = item.crBkClr;
  if (item.mask & GRID_MASK_FGCLR) p->crFgClr = item.crFgClr;
  if (item.mask & GRID_MASK_FONT) p->lfFont = item.lfFont;
  return true;
}

bool CGridModel::GetItem(GridItemInfo& item) const {
  // An invalid cell returns false and leaves item as it was; otherwise only the masked fields are
  // filled.
  CGridCellData* p = GetCell(item.row, item.col);
  if (!p) return false;
  if (item.mask & GRID_MASK_TEXT) item.strText = GetItemText(item.row, item.col);
  if (item.mask & GRID_MASK_PARAM) item.lParam = p->lParam;
  if (item.mask & GRID_MASK_IMAGE) item.iImage = p->iImage;
  if (item.mask & GRID_MASK_STATE) item.nState = p->nState;
  if (item.mask & GRID_MASK_FORMAT) item.nFormat = p->nFormat;
  if (item.mask & GRID_MASK_BKCLR) item.crBkClr = p->crBkClr;
  if (item.mask & GRID_MASK_FGCLR) item.crFgClr = p->crFgClr;
  if (item.mask & GRID_MASK_FONT) item.lfFont = p->lfFont;
  return true;
}

bool CGridModel::SetItemText(int nRow, int nCol, const std::string& strText) {
  CGridCellData* p = GetCell(nRow, nCol);
  if (!p) return false;
  p->strText = strText;
  // Setting the main text also resets the second text, and every change invalidates the whole
  // grid.
  p->strSecondText = strText;
  InvalidateAll();
  return true;
}

std::string CGridModel::GetItemText(int nRow, int nCol) const {
  CGridCellData* p = GetCell(nRow, nCol);
  return p ? p->strText : std::string();
}

bool CGridModel::SetItemSecondText(int nRow, int nCol, const std::string& strText) {
  CGridCellData* p = GetCell(nRow, nCol);
  if (!p) return false;
  p->strSecondText = strText;
  return true;
}

std::string CGridModel::GetItemSecondText(int nRow, int nCol) const {
  CGridCellData* p = GetCell(nRow, nCol);
  return p ? p->strSecondText : std::string();
}

bool CGridModel::SetItemData(int nRow, int nCol, std::intptr_t lParam) {
  CGridCellData* p = GetCell(nRow, nCol);
  if (!p) return false;
  p->lParam = lParam;
  return true;
}

std::intptr_t CGridModel::GetItemData(int nRow, int nCol) const {
  CGridCellData* p = GetCell(nRow, nCol);
  return p ? p->lParam : 0;
}

bool CGridModel::SetItemImage(int nRow, int nCol, int iImage) {
  CGridCellData* p = GetCell(nRow, nCol);
  if (!p) return false;
  p->iImage = iImage;
  return true;
}

int CGridModel::GetItemImage(int nRow, int nCol) const {
  CGridCellData* p = GetCell(nRow, nCol);
  // -1 serves as the no-image value for a cell outside the grid.
  return p ? p->iImage : -1;
}

bool CGridModel::SetItemState(int nRow, int nCol, unsigned nState) {
  CGridCellData* p = GetCell(nRow, nCol);
  if (!p) return false;
  // The map changes only when the selected bit flips: clearing it erases the key and setting it
  // inserts the id.
  const bool bWas = p->nState & GRID_STATE_SELECTED;
  const bool bIs = nState & GRID_STATE_SELECTED;
  if (bWas && !bIs) m_SelectedCellMap.erase(CellKey(nRow, nCol));
  if (!bWas && bIs) m_SelectedCellMap[CellKey(nRow, nCol)] = {nRow, nCol};
  p->nState = nState;
  return true;
}

unsigned CGridModel::GetItemState(int nRow, int nCol) const {
  CGridCellData* p = GetCell(nRow, nCol);
  return p ? p->nState : 0;
}

bool CGridModel::SetItemFormat(int nRow, int nCol, unsigned nFormat) {
  CGridCellData* p = GetCell(nRow, nCol);
  if (!p) return false;
  p->nFormat = nFormat;
  return true;
}

unsigned CGridModel::GetItemFormat(int nRow, int nCol) const {
  CGridCellData* p = GetCell(nRow, nCol);
  return p ? p->nFormat : 0;
}

bool CGridModel::SetItemBkColour(int nRow, int nCol, GridColour cr) {
  CGridCellData* p = GetCell(nRow, nCol);
  if (!p) return false;
  p->crBkClr = cr;
  return true;
}

GridColour CGridModel::GetItemBkColour(int nRow, int nCol) const {
  CGridCellData* p = GetCell(nRow, nCol);
  return p ? p->crBkClr : 0;
}

bool CGridModel::SetItemFgColour(int nRow, int nCol, GridColour cr) {
  CGridCellData* p = GetCell(nRow, nCol);
  if (!p) return false;
  p->crFgClr = cr;
  return true;
}

GridColour CGridModel::GetItemFgColour(int nRow, int nCol) const {
  CGridCellData* p = GetCell(nRow, nCol);
  return p ? p->crFgClr : 0;
}

bool CGridModel::SetItemFont(int nRow, int nCol, const GridFont& lf) {
  CGridCellData* p = GetCell(nRow, nCol);
  if (!p) return false;
  p->lfFont = lf;
  return true;
}

GridFont CGridModel::GetItemFont(int nRow, int nCol) const {
  CGridCellData* p = GetCell(nRow, nCol);
  // Outside the grid, the grid-wide font is returned.
  return p ? p->lfFont : m_Logfont;
}

void CGridModel::SetModified(bool bModified, int nRow, int nCol) {
  // A row or column of zero or less addresses the grid-wide flag. Otherwise only a valid cell's
  // bit changes, and marking a cell also marks the grid.
  if (nRow <= 0 || nCol <= 0) {
    m_bModified = bModified;
  } else if (CGridCellData* p = GetCell(nRow, nCol)) {
    if (bModified) {
      p->nState |= GRID_STATE_MODIFIED;
      m_bModified = true;
    } else {
      p->nState &= ~GRID_STATE_MODIFIED;
    }
  }
  // Once the grid-wide flag is false, every cell's modified bit is cleared, so SetModified(false)
  // with no cell resets the whole table. Clearing one cell while the grid stays modified touches
  // only that cell.
  if (!m_bModified)
    for (auto& row : m_RowData)
      for (auto& cell : row)
        if (cell) cell->nState &= ~GRID_STATE_MODIFIED;
}

bool CGridModel::GetModified(int nRow, int nCol) const {
  // Uses the same addressing as SetModified: a row or column of zero or less reads the grid-wide
  // flag.
  if (nRow <= 0 || nCol <= 0) return m_bModified;
  return GetItemState(nRow, nCol) & GRID_STATE_MODIFIED;
}

bool CGridModel::IsCellEditable(int nRow, int nCol) const {
  // A cell needs the grid-wide flag and no read-only bit; a cell outside the grid reads state 0
  // and so follows the grid flag alone.
  return m_bEditable && !(GetItemState(nRow, nCol) & GRID_STATE_READONLY);
}

void CGridModel::SetEditable(bool bEditable) {
  m_bEditable = bEditable;
  // Passes the current cell through the same-cell path of SetFocusCellId, so it is marked again
  // under the new mode.
  SetFocusCellId(m_idCurrentCell);
}

// ---- sizes -----------------------------------------------------------------------------------

int CGridModel::GetRowHeight(int nRow) const {
  // -1 marks a row outside the grid.
  return nRow >= 0 && nRow < m_nRows ? m_arRowHeights[nRow] : -1;
}

int CGridModel::GetColumnWidth(int nCol) const {
  return nCol >= 0 && nCol < m_nCols ? m_arColWidths[nCol] : -1;
}

bool CGridModel::SetRowHeight(int nRow, int nHeight) {
  if (nRow < 0 || nRow >= m_nRows || nHeight < 0) return false;
  m_arRowHeights[nRow] = nHeight;
  return true;
}

bool CGridModel::SetColumnWidth(int nCol, int nWidth) {
  if (nCol < 0 || nCol >= m_nCols || nWidth < 0) return false;
  m_arColWidths[nCol] = nWidth;
  return true;
}

// Sums the header rows' heights. It stays in range because the row and fixed-row setters keep the
// fixed count no greater than the row count.
int CGridModel::GetFixedRowHeight() const {
  int n = 0;
  for (int r = 0; r < m_nFixedRows; ++r) n += GetRowHeight(r);
  return n;
}

int CGridModel::GetFixedColumnWidth() const {
  int n = 0;
  for (int c = 0; c < m_nFixedCols; ++c) n += GetColumnWidth(c);
  return n;
}

// Includes the fixed columns; ResetScrollBars subtracts them.
int CGridModel::GetVirtualWidth() const {
  int n = 0;
  for (int w : m_arColWidths) n += w;
  return n;
}

int CGridModel::GetVirtualHeight() const {
  int n = 0;
  for (int h : m_arRowHeights) n += h;
  return n;
}

// Only rows and columns created later take the new defaults; existing heights and widths are
// unchanged.
void CGridModel::SetFontMetrics(int nMargin, int nDefRowHeight, int nDefColWidth) {
  m_nMargin = nMargin;
  m_nDefCellHeight = nDefRowHeight;
  m_nDefCellWidth = nDefColWidth;
}

// Overwrites every cell's own font, and CreateCell gives the same font to cells made later.
void CGridModel::SetGridFont(const GridFont& lf) {
  m_Logfont = lf;
  for (int r = 0; r < m_nRows; ++r)
    for (int c = 0; c < m_nCols; ++c) SetItemFont(r, c, lf);
}

// ---- focus and selection ---------------------------------------------------------------------

void CGridModel::RedrawFixedOf(const CGridCellId& cell, bool bColumnChanged, bool bRowChanged) {
  // Repaints the header cells that label a cell: the fixed-row cells of its column when the column
  // changed, and the fixed-column cells of its row when the row changed.
  if (bColumnChanged)
    for (int r = 0; r < m_nFixedRows; ++r) RedrawCell(r, cell.col);
  if (bRowChanged)
    for (int c = 0; c < m_nFixedCols; ++c) RedrawCell(cell.row, c);
}

// Makes cell the current cell and returns the previous one.
CGridCellId CGridModel::SetFocusCellId(CGridCellId cell) {
  // In editable mode the focused bit is added to the cell's state; otherwise the state is replaced
  // by the selected bit alone.
  auto mark = [this](const CGridCellId& id) {
    if (m_bEditable)
      SetItemState(id.row, id.col, GetItemState(id.row, id.col) | GRID_STATE_FOCUSED);
    else
      SetItemState(id.row, id.col, GRID_STATE_SELECTED);
  };
  // Refocusing the current cell only marks and repaints it with both header strips, sends no
  // notifications, and returns the cell itself.
  if (cell == m_idCurrentCell) {
    if (IsValid(cell)) {
      mark(cell);
      RedrawCell(cell.row, cell.col);
      RedrawFixedOf(cell, true, true);
    }
    return cell;
  }
  const CGridCellId old = m_idCurrentCell;
  // The current cell is updated before any hook runs, so hooks already see the new cell.
  m_idCurrentCell = cell;
  if (IsValid(old)) {
    // The old cell's change is reported first, then its focused bit is cleared. Only the header
    // strip on the axis that changed is repainted, so moving along a row repaints column headers
    // but not row headers.
    SendMessageToParent(old.row, old.col, LVN_ITEMCHANGING);
    SetItemState(old.row, old.col, GetItemState(old.row, old.col) & ~GRID_STATE_FOCUSED);
    RedrawCell(old.row, old.col);
    RedrawFixedOf(old, old.col != cell.col, old.row != cell.row);
  }
  if (IsValid(cell)) {
    mark(cell);
    RedrawCell(cell.row, cell.col);
    RedrawFixedOf(cell, old.col != cell.col, old.row != cell.row);
    // The changed notification comes last, after the new cell is marked and painted.
    SendMessageToParent(cell.row, cell.col, LVN_ITEMCHANGED);
  }
  return old;
}

void CGridModel::SetSelectedRange(int nMinRow, int nMinCol, int nMaxRow, int nMaxCol,
                                  bool bForceRepaint) {
  // With selection disabled, the call changes nothing, even when it is asked to clear.
  if (!m_bEnableSelection) return;
  // Forced repaints go through RedrawCell; others only invalidate the cell's rect.
  auto redraw = [&](const CGridCellId& id) {
    if (bForceRepaint)
      RedrawCell(id.row, id.col);
    else
      InvalidateCellRect(id);
  };
  const CGridCellRange range(nMinRow, nMinCol, nMaxRow, nMaxCol);
  auto inside = [&](const CGridCellId& id) {
    return id.row >= nMinRow && id.row <= nMaxRow && id.col >= nMinCol && id.col <= nMaxCol;
  };
  // Works from a copy because clearing the selected bit through SetItemState erases map entries.
  // Cells inside the new range are not repainted here, since the last loop reselects and repaints
  // them.
  const auto previous = m_SelectedCellMap;
  for (const auto& [key, id] : previous) {
    if (!IsValid(id)) continue;
    SetItemState(id.row, id.col, GetItemState(id.row, id.col) & ~GRID_STATE_SELECTED);
    if (!inside(id)) redraw(id);
  }
  // Unless single-row selection is on, cells held in m_PrevSelectedCellMap are selected again
  // alongside the new range.
  if (!m_bSingleRowSelection) {
    for (const auto& [key, id] : m_PrevSelectedCellMap) {
      if (!IsValid(id)) continue;
      SetItemState(id.row, id.col, GetItemState(id.row, id.col) | GRID_STATE_SELECTED);
      redraw(id);
    }
  }
  // A range that fails IsValid, such as all -1, selects nothing, so the call only clears. For
  // example, (1,1,2,2) selects and repaints (1,1), (1,2), (2,1) and (2,2).
  if (IsValid(range)) {
    for (int r = nMinRow; r <= nMaxRow; ++r)
      for (int c = nMinCol; c <= nMaxCol; ++c) {
        const unsigned s = GetItemState(r, c);
        if (s & GRID_STATE_SELECTED) continue;
        SetItemState(r, c, s | GRID_STATE_SELECTED);
        redraw({r, c});
      }
  }
}

CGridCellRange CGridModel::GetSelectedCellRange() const {
  // Starts from an inverted box. With no selection it stays (rows, cols, -1, -1), which IsValid
  // rejects; selected cells (2,3) and (4,1) give rows 2..4 and columns 1..3.
  CGridCellRange sel(m_nRows, m_nCols, -1, -1);
  for (const auto& [key, id] : m_SelectedCellMap) {
    sel.nMinRow = std::min(sel.nMinRow, id.row);
    sel.nMinCol = std::min(sel.nMinCol, id.col);
    sel.nMaxRow = std::max(sel.nMaxRow, id.row);
    sel.nMaxCol = std::max(sel.nMaxCol, id.col);
  }
  return sel;
}

std::vector<CGridCellId> CGridModel::GetSelectedCells() const {
  std::vector<CGridCellId> out;
  // Ids come out in the map's own iteration order.
  for (const auto& [key, id] : m_SelectedCellMap) out.push_back(id);
  return out;
}

bool CGridModel::IsSelected(int nRow, int nCol) const {
  // Answers from the map, not from the cell's state bit.
  return m_SelectedCellMap.count(CellKey(nRow, nCol)) != 0;
}

void CGridModel::SelectAllCells() {
  if (!m_bEnableSelection) return;
  // On a grid with no non-fixed cells, this range is invalid and nothing is selected.
  SetSelectedRange(m_nFixedRows, m_nFixedCols, m_nRows - 1, m_nCols - 1);
}

void CGridModel::ResetSelectedRange() {
  // Clears the selection, then the focus.
  SetSelectedRange(-1, -1, -1, -1);
  SetFocusCell(-1, -1);
}

// Extends the selection from the anchor in m_SelectionStartCell to cell, in the shape the mouse
// mode picks; modes not listed leave the selection alone.
void CGridModel::OnSelecting(const CGridCellId& cell) {
  if (!m_bEnableSelection) return;
  switch (m_MouseMode) {
    case 1:
      SelectAllCells();
      break;
    case 2:
      SelectColumns(cell);
      break;
    case 3:
      SelectRows(cell);
      break;
    case 4:
      SelectCells(cell);
      break;
    default:
      break;
  }
}

void CGridModel::SelectColumns(const CGridCellId& cell) {
  // Selects all non-fixed rows across the columns between the anchor and cell, so anchor column 2
  // and target column 5 give columns 2..5. A fixed or invalid target is ignored.
  if (!m_bEnableSelection || cell.col < m_nFixedCols || !IsValid(cell)) return;
  SetSelectedRange(m_nFixedRows, std::min(m_SelectionStartCell.col, cell.col), m_nRows - 1,
                   std::max(m_SelectionStartCell.col, cell.col));
}

void CGridModel::SelectRows(const CGridCellId& cell) {
  if (!m_bEnableSelection || cell.row < m_nFixedRows || !IsValid(cell)) return;
  // In list mode with single-row selection, only the target row is taken and the anchor is
  // ignored.
  if (m_bListMode && m_bSingleRowSelection)
    SetSelectedRange(cell.row, m_nFixedCols, cell.row, m_nCols - 1);
  else
    SetSelectedRange(std::min(m_SelectionStartCell.row, cell.row), m_nFixedCols,
                     std::max(m_SelectionStartCell.row, cell.row), m_nCols - 1);
}

void CGridModel::SelectCells(const CGridCellId& cell) {
  if (!m_bEnableSelection || cell.row < m_nFixedRows || cell.col < m_nFixedCols || !IsValid(cell))
    return;
  // min and max order the corners, so dragging up or left gives the same block as dragging down or
  // right.
  SetSelectedRange(
      std::min(m_SelectionStartCell.row, cell.row), std::min(m_SelectionStartCell.col, cell.col),
      std::max(m_SelectionStartCell.row, cell.row), std::max(m_SelectionStartCell.col, cell.col));
}

CGridCellId CGridModel::GetNextItem(const CGridCellId& cell, unsigned nFlags) const {
  // Only the state bits in nFlags count, and a cell matches when its state shares any of them;
  // with no state bit asked for, nothing matches.
  const unsigned nStates =
      nFlags & (GRID_STATE_DROPHILITED | GRID_STATE_FOCUSED | GRID_STATE_SELECTED |
                GRID_STATE_READONLY | GRID_STATE_MODIFIED);
  auto hit = [&](int r, int c) { return (GetItemState(r, c) & nStates) != 0; };
  const unsigned nDir = nFlags & 0xF00;
  // 0xE00 scans forward in row order from the cell after the given one, skipping fixed cells; a
  // start inside the fixed rows begins at the first non-fixed row's first non-fixed column.
  // Returns a default id when nothing matches.
  if (nDir == 0xE00) {
    for (int r = std::max(cell.row, m_nFixedRows); r < m_nRows; ++r)
      for (int c = r == cell.row ? cell.col + 1 : m_nFixedCols; c < m_nCols; ++c)
        if (c >= m_nFixedCols && hit(r, c)) return {r, c};
    return {};
  }
  // The other direction values step one row up or down, or one column left or right, stopping at
  // the fixed band or the grid edge. For example, 0x200 from (3,4) tries (4,4), then (5,4);
  // unknown values return a default id.
  int dr = 0, dc = 0;
  if (nDir == 0x100) dr = -1;
  if (nDir == 0x200) dr = 1;
  if (nDir == 0x400) dc = -1;
  if (nDir == 0x800) dc = 1;
  if (dr == 0 && dc == 0) return {};
  for (int r = cell.row + dr, c = cell.col + dc;
       r >= m_nFixedRows && r < m_nRows && c >= m_nFixedCols && c < m_nCols; r += dr, c += dc)
    if (hit(r, c)) return {r, c};
  return {};
}

// ---- clipboard text --------------------------------------------------------------------------

std::optional<std::string> CGridModel::CopyTextFromGrid() const {
  // Emits the selection's bounding box as tab-separated columns and newline-separated rows.
  // Unselected cells in the box give empty fields, and a selected empty cell gives a space, so
  // selecting (1,1)="a" and (2,2)="" yields "a\t\n\t ". Without a selection it returns nullopt.
  const CGridCellRange sel = GetSelectedCellRange();
  if (!IsValid(sel)) return std::nullopt;
  std::string out;
  for (int r = sel.nMinRow; r <= sel.nMaxRow; ++r) {
    for (int c = sel.nMinCol; c <= sel.nMaxCol; ++c) {
      if (IsSelected(r, c)) {
        std::string s = GetItemText(r, c);
        out += s.empty() ? std::string(" ") : s;
      }
      if (c != sel.nMaxCol) out += '\t';
    }
    if (r != sel.nMaxRow) out += '\n';
  }
  return out;
}

void CGridModel::CutSelectedText() {
  if (!m_bEditable) return;
  // Emptying a cell takes it out of the map, so walk a copy.
  const auto snapshot = m_SelectedCellMap;
  for (const auto& [key, id] : snapshot) {
    CGridCellData* p = GetCell(id.row, id.col);
    // Read-only and missing cells are skipped. Each emptied cell is wrapped in begin and end edit
    // notifications and marked modified.
    if (!p || !IsCellEditable(id)) continue;
    SendMessageToParent(id.row, id.col, LVN_BEGINLABELEDIT);
    EmptyCell(*p, id.row, id.col);
    SetModified(true, id.row, id.col);
    SendMessageToParent(id.row, id.col, LVN_ENDLABELEDIT);
  }
  InvalidateAll();
}

bool CGridModel::PasteTextToGrid(const CGridCellId& cell, const std::string& strText) {
  // Fills down and right from cell. It refuses only when the anchor is outside the grid or
  // read-only, and otherwise returns true even if nothing lands.
  if (!IsValid(cell) || !IsCellEditable(cell)) return false;
  std::vector<std::string> lines;
  std::size_t pos = 0;
  // An empty line inside the text becomes a space, so it yields one token that Trim turns into
  // empty text for that row's first cell. A trailing newline leaves a last empty piece that yields
  // no tokens.
  while (pos <= strText.size()) {
    auto nl = strText.find('\n', pos);
    if (nl == std::string::npos) {
      lines.push_back(strText.substr(pos));
      break;
    }
    std::string line = strText.substr(pos, nl - pos);
    lines.push_back(line.empty() ? std::string(" ") : line);
    pos = nl + 1;
  }
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // Fields split on tab or comma, and runs of separators collapse, so "a,,b" fills two adjacent
    // cells, not three.
    const auto tokens = Tokens(lines[i], "\t,\n");
    for (std::size_t k = 0; k < tokens.size(); ++k) {
      const int r = cell.row + static_cast<int>(i);
      const int c = cell.col + static_cast<int>(k);
      // Read-only cells keep their text; their token still takes its place.
      if (!IsValid(r, c) || !IsCellEditable(r, c)) continue;
      SendMessageToParent(r, c, LVN_BEGINLABELEDIT);
      // Trimming also strips carriage returns left by CRLF line ends.
      SetItemText(r, c, Trim(tokens[k]));
      SetModified(true, r, c);
      SendMessageToParent(r, c, LVN_ENDLABELEDIT);
      // Each pasted cell loses its selected bit.
      SetItemState(r, c, GetItemState(r, c) & ~GRID_STATE_SELECTED);
    }
  }
  InvalidateAll();
  return true;
}

// ---- sorting ---------------------------------------------------------------------------------

void CGridModel::SwapRows(int nRow1, int nRow2) {
  // Cell rows and heights move together, so each row keeps its height.
  std::swap(m_RowData[nRow1], m_RowData[nRow2]);
  std::swap(m_arRowHeights[nRow1], m_arRowHeights[nRow2]);
}

namespace {
// Quicksort of rows low..high by a value of each row; rows whose values compare equal are never
// swapped with each other.
template <typename Value, typename Get, typename Cmp, typename Swap>
void QuickSortRows(int nLow, int nHigh, bool bAscending, const Get& get, const Cmp& cmp,
                   const Swap& swap) {
  // The middle row's value is taken once and held by value, so later swaps do not change the
  // pivot.
  const Value pivot = get((nLow + nHigh) / 2);
  int i = nLow, j = nHigh;
  auto before = [&](const Value& a, const Value& b) {
    return bAscending ? cmp(a, b) < 0 : cmp(a, b) > 0;
  };
  // Each pass moves i past rows that sort before the pivot and j past rows that sort after it,
  // then swaps the pair unless it compares equal; the i < nHigh and j > nLow bounds keep both
  // scans inside the range.
  while (i <= j) {
    while (i < nHigh && before(get(i), pivot)) ++i;
    while (j > nLow && before(pivot, get(j))) --j;
    if (i <= j) {
      if (cmp(get(i), get(j)) != 0) swap(i, j);
      ++i;
      --j;
    }
  }
  // Recurses into the two parts left once i and j have crossed.
  if (nLow < j) QuickSortRows<Value>(nLow, j, bAscending, get, cmp, swap);
  if (i < nHigh) QuickSortRows<Value>(i, nHigh, bAscending, get, cmp, swap);
}
}  // namespace

bool CGridModel::SortTextItems(int nCol, bool bAscending) {
  ResetSelectedRange();
  // Needs at least two non-fixed rows, so one fixed row out of two is refused because 1 >= 1.
  // Selection and focus are reset even when the call is refused.
  if (nCol < 0 || nCol >= m_nCols || m_nFixedRows >= m_nRows - 1) return false;
  // Orders by column text using std::string::compare, which is byte order.
  QuickSortRows<std::string>(
      m_nFixedRows, m_nRows - 1, bAscending, [&](int r) { return GetItemText(r, nCol); },
      [](const std::string& a, const std::string& b) { return a.compare(b); },
      [&](int a, int b) { SwapRows(a, b); });
  return true;
}

bool CGridModel::SortItems(PFNGRIDCOMPARE pfnCompare, int nCol, bool bAscending,
                           std::intptr_t lSortValue) {
  ResetSelectedRange();
  // Same as SortTextItems but orders by each row's item data in nCol; pfnCompare gets lSortValue
  // as its third argument, and a null comparer is refused.
  if (!pfnCompare || nCol < 0 || nCol >= m_nCols || m_nFixedRows >= m_nRows - 1) return false;
  QuickSortRows<std::intptr_t>(
      m_nFixedRows, m_nRows - 1, bAscending, [&](int r) { return GetItemData(r, nCol); },
      [&](std::intptr_t a, std::intptr_t b) { return pfnCompare(a, b, lSortValue); },
      [&](int a, int b) { SwapRows(a, b); });
  return true;
}

bool CGridModel::Save(const std::string& strFileName) const {
  std::string text;
  // Every row, headers included, becomes its cell texts joined by commas and ended by a newline.
  for (int r = 0; r < m_nRows; ++r) {
    for (int c = 0; c < m_nCols; ++c) {
      text += GetItemText(r, c);
      if (c != m_nCols - 1) text += ',';
    }
    text += '\n';
  }
  // Returns the platform write's result.
  return lumora::platform::WriteFileReplacing(
      strFileName, {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
}

bool CGridModel::Load(const std::string& strFileName) {
  // At most 4 MiB is read. If reading fails, the grid is left unchanged, since clearing happens
  // only after a successful read.
  const auto bytes = lumora::platform::ReadWholeFile(strFileName, kMaxGridFileSize);
  if (!bytes) return false;
  std::istringstream lines(std::string(bytes->begin(), bytes->end()));
  DeleteAllItems();
  constexpr std::size_t kMaxLine = 1024;
  std::string line;
  bool bFirst = true;
  while (std::getline(lines, line)) {
    // Long lines are cut to 1024 characters before the carriage-return check.
    if (line.size() > kMaxLine) line.resize(kMaxLine);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const auto tokens = Tokens(line, ",");
    // The first line is used up here even when empty. On the emptied grid, the first InsertColumn
    // creates row 0, so these fields become centred headings in row 0.
    if (bFirst) {
      for (const auto& t : tokens)
        InsertColumn(t, gridfmt::kCenter | gridfmt::kVCenter | gridfmt::kSingleLine);
      bFirst = false;
      continue;
    }
    // Later blank lines are skipped. Each other line appends a row headed by its first field, and
    // fields beyond the column count are dropped.
    if (tokens.empty()) continue;
    const int nRow = InsertRow(tokens[0]);
    for (std::size_t k = 1; k < tokens.size() && static_cast<int>(k) < m_nCols; ++k)
      SetItemText(nRow, static_cast<int>(k), tokens[k]);
  }
  // AutoSizeColumns runs once, after every row is in.
  AutoSizeColumns();
  return true;
}

// ---- geometry --------------------------------------------------------------------------------

int CGridModel::GetScrollPos32(int nBar, bool) const { return m_nFakeScrollPos[nBar]; }

bool CGridModel::SetScrollPos32(int nBar, int nPos, bool) {
  const int nMax = nBar == SB_VERT ? m_nVScrollMax : m_nHScrollMax;
  // Clamps to 0..max - page + 1 so the last page fits the view: a max of 999 with a page of 300
  // allows 0..700. A page below 1 counts as 1, and a negative limit becomes 0.
  const int nLast = std::max(0, nMax - std::max(m_nFakeScrollPage[nBar], 1) + 1);
  m_nFakeScrollPos[nBar] = std::clamp(nPos, 0, nLast);
  return true;
}

CGridCellId CGridModel::GetTopleftNonFixedCell() const {
  const int nVert = GetScrollPos32(SB_VERT), nHorz = GetScrollPos32(SB_HORZ);
  // Walks from the first non-fixed column, adding widths until the sum reaches the scroll
  // position, and returns the first column whose offset is at or past it. With widths of 50 and
  // position 60, it passes offsets 50 and 100 and returns the third non-fixed column; the walk
  // stops at the last column.
  int nCol = m_nFixedCols, nRight = 0;
  while (nRight < nHorz && nCol < m_nCols - 1) nRight += GetColumnWidth(nCol++);
  int nRow = m_nFixedRows, nTop = 0;
  while (nTop < nVert && nRow < m_nRows - 1) nTop += GetRowHeight(nRow++);
  return {nRow, nCol};
}

CGridCellRange CGridModel::GetVisibleNonFixedCellRange(GridRect* pRect) const {
  const GridSize client = GetClientSize();
  const CGridCellId tl = GetTopleftNonFixedCell();
  // The row that reaches the client height is the last one, even if only partly shown; if every
  // row fits, the last grid row is used.
  int nBottom = GetFixedRowHeight(), i;
  for (i = tl.row; i < m_nRows; ++i) {
    nBottom += GetRowHeight(i);
    if (nBottom >= client.cy) {
      nBottom = client.cy;
      break;
    }
  }
  const int nMaxRow = std::min(i, m_nRows - 1);
  int nRight = GetFixedColumnWidth();
  for (i = tl.col; i < m_nCols; ++i) {
    nRight += GetColumnWidth(i);
    if (nRight >= client.cx) {
      nRight = client.cx;
      break;
    }
  }
  const int nMaxCol = std::min(i, m_nCols - 1);
  // pRect gets the covered extent, clipped to the client size.
  if (pRect) *pRect = {0, 0, nRight, nBottom};
  return {tl.row, tl.col, nMaxRow, nMaxCol};
}

CGridCellRange CGridModel::GetUnobstructedNonFixedCellRange() const {
  const GridSize client = GetClientSize();
  const CGridCellId tl = GetTopleftNonFixedCell();
  int nBottom = GetFixedRowHeight(), i;
  for (i = tl.row; i < m_nRows; ++i) {
    nBottom += GetRowHeight(i);
    if (nBottom >= client.cy) break;
  }
  int nMaxRow = std::min(i, m_nRows - 1);
  // A last row that runs past the client edge is dropped, so only wholly visible cells count. With
  // a fixed height of 20, rows of 30 and a client height of 100, the sums are 50, 80 and 110, so
  // two rows are kept.
  if (nMaxRow > 0 && nBottom > client.cy) nMaxRow--;
  int nRight = GetFixedColumnWidth();
  for (i = tl.col; i < m_nCols; ++i) {
    nRight += GetColumnWidth(i);
    if (nRight >= client.cx) break;
  }
  int nMaxCol = std::min(i, m_nCols - 1);
  if (nMaxCol > 0 && nRight > client.cx) nMaxCol--;
  return {tl.row, tl.col, nMaxRow, nMaxCol};
}

bool CGridModel::GetCellOrigin(int nRow, int nCol, GridPoint& p) const {
  if (!IsValid(nRow, nCol)) return false;
  const CGridCellId tl = GetTopleftNonFixedCell();
  // Non-fixed cells scrolled off above or to the left fail. Cells beyond the bottom or right edge
  // still get an origin, which may lie outside the client area.
  if ((nRow >= m_nFixedRows && nRow < tl.row) || (nCol >= m_nFixedCols && nCol < tl.col))
    return false;
  p.x = 0;
  if (nCol < m_nFixedCols) {
    for (int c = 0; c < nCol; ++c) p.x += GetColumnWidth(c);
  } else {
    // Non-fixed cells are measured from the fixed edge, counting only cells from the top-left one
    // onward.
    p.x = GetFixedColumnWidth();
    for (int c = tl.col; c < nCol; ++c) p.x += GetColumnWidth(c);
  }
  p.y = 0;
  if (nRow < m_nFixedRows) {
    for (int r = 0; r < nRow; ++r) p.y += GetRowHeight(r);
  } else {
    p.y = GetFixedRowHeight();
    for (int r = tl.row; r < nRow; ++r) p.y += GetRowHeight(r);
  }
  return true;
}

bool CGridModel::GetCellRect(int nRow, int nCol, GridRect& rect) const {
  GridPoint p;
  if (!GetCellOrigin(nRow, nCol, p)) return false;
  // Right and bottom are inclusive, so a width of 50 at x 100 gives a right edge of 149.
  rect = {p.x, p.y, p.x + GetColumnWidth(nCol) - 1, p.y + GetRowHeight(nRow) - 1};
  return true;
}

bool CGridModel::GetCellRangeRect(const CGridCellRange& range, GridRect& rect) const {
  GridPoint pMin, pMax;
  // Both corners need an origin, so a range starting in scrolled-off cells fails.
  if (!GetCellOrigin(range.nMinRow, range.nMinCol, pMin) ||
      !GetCellOrigin(range.nMaxRow, range.nMaxCol, pMax))
    return false;
  rect = {pMin.x, pMin.y, pMax.x + GetColumnWidth(range.nMaxCol) - 1,
          pMax.y + GetRowHeight(range.nMaxRow) - 1};
  return true;
}

bool CGridModel::IsCellVisible(int nRow, int nCol) const {
  if (!HasWindow() || !IsValid(nRow, nCol)) return false;
  const GridSize client = GetClientSize();
  const CGridCellId tl = GetTopleftNonFixedCell();
  if ((nRow >= m_nFixedRows && nRow < tl.row) || (nCol >= m_nFixedCols && nCol < tl.col))
    return false;
  int x = nCol < m_nFixedCols ? 0 : GetFixedColumnWidth();
  // A cell counts as visible when its left and top edges start inside the client area, so a partly
  // shown cell is visible.
  for (int c = nCol < m_nFixedCols ? 0 : tl.col; c <= nCol; ++c) {
    if (x >= client.cx) return false;
    x += GetColumnWidth(c);
  }
  int y = nRow < m_nFixedRows ? 0 : GetFixedRowHeight();
  for (int r = nRow < m_nFixedRows ? 0 : tl.row; r <= nRow; ++r) {
    if (y >= client.cy) return false;
    y += GetRowHeight(r);
  }
  return true;
}

CGridCellId CGridModel::GetCellFromPt(GridPoint pt, bool bAllowFixedCellCheck) const {
  const CGridCellId tl = GetTopleftNonFixedCell();
  const int nFixedW = GetFixedColumnWidth(), nFixedH = GetFixedRowHeight();
  auto find = [](int v, int nFixedEdge, int nFixed, int nFirst, int nCount, bool bAllowFixed,
                 auto size) {
    // Negative points, points past the last cell, and points in the fixed band when
    // bAllowFixedCellCheck is off all give -1.
    if (v < 0 || (!bAllowFixed && v < nFixedEdge)) return -1;
    int i, edge;
    if (v < nFixedEdge) {
      for (i = 0, edge = 0; i < nFixed; ++i) {
        edge += size(i);
        if (edge > v) return i;
      }
      return -1;
    }
    // Past the fixed band, counting starts at the top-left cell. With one fixed column of 40 and
    // top-left column 3 of width 60, x = 70 gives 40 + 60 = 100 > 70, so column 3.
    for (i = nFirst, edge = nFixedEdge; i < nCount; ++i) {
      edge += size(i);
      if (edge > v) return i;
    }
    return -1;
  };
  CGridCellId cell;
  cell.col = find(pt.x, nFixedW, m_nFixedCols, tl.col, m_nCols, bAllowFixedCellCheck,
                  [this](int c) { return GetColumnWidth(c); });
  cell.row = find(pt.y, nFixedH, m_nFixedRows, tl.row, m_nRows, bAllowFixedCellCheck,
                  [this](int r) { return GetRowHeight(r); });
  return cell;
}

void CGridModel::ResetScrollBars() {
  // The ranges stay as they are when drawing is off, there is no window, the fixed band fills the
  // client area, or the unobstructed range is invalid.
  if (!m_bAllowDraw || !HasWindow()) return;
  const GridSize client = GetClientSize();
  const int nVisibleW = client.cx - GetFixedColumnWidth();
  const int nVisibleH = client.cy - GetFixedRowHeight();
  if (nVisibleW <= 0 || nVisibleH <= 0) return;
  if (!IsValid(GetUnobstructedNonFixedCellRange())) return;
  const int nVirtualW = GetVirtualWidth() - GetFixedColumnWidth();
  const int nVirtualH = GetVirtualHeight() - GetFixedRowHeight();
  // The maximum is the non-fixed extent minus one when it exceeds the view, else 0. A visible
  // height of 300 with 1000 of content gives 999, and SetScrollPos32 then allows 0..700.
  m_nVScrollMax = nVisibleH < nVirtualH ? nVirtualH - 1 : 0;
  m_nHScrollMax = nVisibleW < nVirtualW ? nVirtualW - 1 : 0;
  ApplyScrollRanges(nVisibleW, m_nHScrollMax, nVisibleH, m_nVScrollMax);
}

// Stores the page sizes, leaving the passed maxima unused since the members already hold them,
// then clamps both positions to the new pages.
void CGridModel::ApplyScrollRanges(int nHPage, int, int nVPage, int) {
  m_nFakeScrollPage[SB_HORZ] = nHPage;
  m_nFakeScrollPage[SB_VERT] = nVPage;
  SetScrollPos32(SB_HORZ, m_nFakeScrollPos[SB_HORZ]);
  SetScrollPos32(SB_VERT, m_nFakeScrollPos[SB_VERT]);
}

// ---- default hooks ---------------------------------------------------------------------------

void CGridModel::SendMessageToParent(int, int, int) const {}
// With these bodies, redraw requests report false and MeasureText returns a default-constructed
// size.
bool CGridModel::RedrawCell(int, int) { return false; }
bool CGridModel::InvalidateCellRect(const CGridCellId&) { return false; }
GridSize CGridModel::MeasureText(const std::string&, bool) const { return {}; }
