// The grid's Qt-free model: structure, cell contents, focus and selection, clipboard text,
// sorting and the geometry that maps client pixels to cells.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "controls/core/grid/GridModel.h"
#include "controls/core/grid/GridNotify.h"
#include "tests/support/PipeWriter.h"
#include "tests/support/TestSupport.h"

using namespace grid;

namespace {

// One call the model made to its owner, recorded. The defaulted == lets a whole recorded vector be
// compared with an expected one.
struct Notice {
  int row, col, code;
  bool operator==(const Notice&) const = default;
};

// A model standing in a "window" of a given client size, recording what it tells its owner.
class TestGrid : public CGridModel {
 public:
  TestGrid(int rows, int cols, int fixedRows, int fixedCols) {
    SetRowCount(rows);
    SetColumnCount(cols);
    SetFixedRowCount(fixedRows);
    SetFixedColumnCount(fixedCols);
  }
  // Gives the model a client size to measure against without a real window, then recomputes the
  // scroll bars from it; the geometry tests depend on this.
  void Window(int cx, int cy) {
    m_bFakeWindow = true;
    m_sizeClient = {cx, cy};
    ResetScrollBars();
  }
  // Mode, Start and ListMode write the model's protected members directly, so OnSelecting can be
  // driven as if a mouse drag were under way.
  void Mode(int mode) { m_MouseMode = mode; }
  void Start(CGridCellId c) { m_SelectionStartCell = c; }
  void ListMode(bool b) { m_bListMode = b; }
  // mutable because SendMessageToParent, which fills it, is const.
  mutable std::vector<Notice> notices;

  // Every cell carries GRID_STATE_SELECTED exactly when it is in the selected-cells map.
  bool SelectionConsistent() const {
    for (int r = 0; r < GetRowCount(); ++r)
      for (int c = 0; c < GetColumnCount(); ++c)
        if (bool(GetItemState(r, c) & GRID_STATE_SELECTED) != IsSelected(r, c)) return false;
    return true;
  }
  // Rows hold as many cells as there are columns, and heights as many entries as rows.
  bool ShapeConsistent() const {
    // The column widths must also match the column count, and neither fixed count may exceed its
    // total.
    if (int(m_RowData.size()) != m_nRows || int(m_arRowHeights.size()) != m_nRows) return false;
    if (int(m_arColWidths.size()) != m_nCols) return false;
    for (const auto& row : m_RowData)
      if (int(row.size()) != m_nCols) return false;
    return m_nFixedRows <= m_nRows && m_nFixedCols <= m_nCols;
  }

 protected:
  // Replaces the message to a parent window with a record, so tests can check which notices came
  // and in what order.
  void SendMessageToParent(int row, int col, int code) const override {
    notices.push_back({row, col, code});
  }
};

TEST(GridModel, CountsShrinkAndGrow) {
  struct Case {
    const char* what;
    int rows, cols, fixedRows, fixedCols;  // start
    int focusRow, focusCol;
    int newRows, newCols;
    int wantFixedRows, wantFixedCols;
    bool focusKept;
  };
  // Trace of the fourth case: a 3x4 grid with two fixed columns and the focus at (1,3) is cut to
  // one column. It keeps one fixed column and loses the focus, whose column no longer exists.
  const Case cases[] = {
      {"rows to zero clears fixed rows and focus", 7, 2, 1, 1, 3, 1, 0, 2, 0, 1, false},
      {"shrinking past the focus row clears it", 7, 2, 1, 1, 5, 1, 4, 2, 1, 1, false},
      {"shrinking above the focus keeps it", 7, 2, 1, 1, 2, 1, 4, 2, 1, 1, true},
      {"columns below the fixed count", 3, 4, 1, 2, 1, 3, 3, 1, 1, 1, false},
      {"growing keeps everything", 3, 3, 1, 1, 1, 1, 10, 6, 1, 1, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TestGrid g(c.rows, c.cols, c.fixedRows, c.fixedCols);
    g.SetFocusCell(c.focusRow, c.focusCol);
    g.SetRowCount(c.newRows);
    g.SetColumnCount(c.newCols);
    EXPECT_EQ(g.GetRowCount(), c.newRows);
    EXPECT_EQ(g.GetColumnCount(), c.newCols);
    EXPECT_EQ(g.GetFixedRowCount(), c.wantFixedRows);
    EXPECT_EQ(g.GetFixedColumnCount(), c.wantFixedCols);
    EXPECT_EQ(g.GetFocusCell() == CGridCellId(c.focusRow, c.focusCol), c.focusKept);
    EXPECT_TRUE(g.ShapeConsistent());
    EXPECT_TRUE(g.SelectionConsistent());
  }
}

TEST(GridModel, NewRowsTakeTheFormatOfTheRowAbove) {
  TestGrid g(1, 2, 1, 0);
  // Rows 1 and 2 are added below the heading row and copy the row above cell by cell: column 0
  // gets the heading format and column 1 gets kRight.
  const unsigned kHeading = gridfmt::kCenter | gridfmt::kVCenter | gridfmt::kSingleLine;
  g.SetItemFormat(0, 0, kHeading);
  g.SetItemFormat(0, 1, gridfmt::kRight);
  g.SetRowCount(3);
  EXPECT_EQ(g.GetItemFormat(0, 0), kHeading);  // the heading row keeps its own format
  EXPECT_EQ(g.GetItemFormat(1, 0), kHeading);
  EXPECT_EQ(g.GetItemFormat(2, 0), kHeading);
  EXPECT_EQ(g.GetItemFormat(2, 1), unsigned(gridfmt::kRight));
  // A new column has nothing above in row 0, and row 1 copies row 0 of the same column.
  g.SetColumnCount(3);
  EXPECT_EQ(g.GetItemFormat(1, 2), 0u);
  EXPECT_EQ(g.GetItemFont(1, 2), g.GetGridFont());
}

TEST(GridModel, FixedCountsGrowTheGridAndDropAFocusInside) {
  TestGrid g(2, 2, 0, 0);
  g.SetFocusCell(1, 1);
  // Four fixed rows do not fit in two, so the row count grows to four. The focus at (1,1) then
  // lies inside the fixed area and is dropped.
  EXPECT_TRUE(g.SetFixedRowCount(4));
  EXPECT_EQ(g.GetRowCount(), 4);
  EXPECT_EQ(g.GetFocusCell(), CGridCellId());
  EXPECT_FALSE(g.SetFixedRowCount(-1));
  EXPECT_EQ(g.GetFixedRowCount(), 4);
}

TEST(GridModel, SetItemCopiesOnlyMaskedFields) {
  TestGrid g(3, 3, 1, 1);
  g.SetItemText(1, 1, "keep");
  struct Case {
    unsigned mask;
    bool text, format, state, data, bk;
  };
  const Case cases[] = {
      {GRID_MASK_TEXT | GRID_MASK_FORMAT, true, true, false, false, false},
      {GRID_MASK_STATE | GRID_MASK_PARAM, false, false, true, true, false},
      {GRID_MASK_BKCLR, false, false, false, false, true},
      {0, false, false, false, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mask);
    // Each case uses a fresh grid, so only the fields its mask names can differ from the defaults.
    // The text mask writes the second text too.
    TestGrid t(3, 3, 1, 1);
    t.SetItemText(1, 1, "old");
    GridItemInfo info;
    info.row = 1;
    info.col = 1;
    info.mask = c.mask;
    info.strText = "new";
    info.nFormat = 0x8025;
    info.nState = GRID_STATE_READONLY;
    info.lParam = 42;
    info.crBkClr = GridRGB(1, 2, 3);
    ASSERT_TRUE(t.SetItem(info));
    EXPECT_EQ(t.GetItemText(1, 1), c.text ? "new" : "old");
    EXPECT_EQ(t.GetItemSecondText(1, 1), c.text ? "new" : "old");
    EXPECT_EQ(t.GetItemFormat(1, 1), c.format ? 0x8025u : 0u);
    EXPECT_EQ(t.GetItemState(1, 1), c.state ? GRID_STATE_READONLY : 0u);
    EXPECT_EQ(t.GetItemData(1, 1), c.data ? 42 : 0);
    EXPECT_EQ(t.GetItemBkColour(1, 1), c.bk ? GridRGB(1, 2, 3) : GRID_CLR_DEFAULT);
    GridItemInfo back;
    back.row = 1;
    back.col = 1;
    back.mask = GRID_MASK_TEXT | GRID_MASK_FORMAT;
    ASSERT_TRUE(t.GetItem(back));
    EXPECT_EQ(back.strText, t.GetItemText(1, 1));
  }
  // A cell outside the grid is refused and nothing changes.
  GridItemInfo outside;
  outside.row = 3;
  outside.col = 0;
  outside.mask = GRID_MASK_TEXT;
  outside.strText = "x";
  // The outside cell lies one row past the end of the 3x3 grid. Lookups out of range give an empty
  // text or -1, and a negative width or column 3 is refused.
  EXPECT_FALSE(g.SetItem(outside));
  EXPECT_FALSE(g.GetItem(outside));
  EXPECT_EQ(g.GetItemText(3, 0), "");
  EXPECT_EQ(g.GetRowHeight(7), -1);
  EXPECT_EQ(g.GetColumnWidth(-1), -1);
  EXPECT_FALSE(g.SetColumnWidth(1, -5));
  EXPECT_FALSE(g.SetColumnWidth(3, 10));
  EXPECT_EQ(g.GetItemText(1, 1), "keep");
}

TEST(GridModel, SelectedFlagAndMapAgreeThroughSetItemState) {
  TestGrid g(4, 3, 1, 1);
  GridItemInfo info;
  info.row = 2;
  info.col = 2;
  info.mask = GRID_MASK_STATE;
  info.nState = GRID_STATE_SELECTED;
  g.SetItem(info);  // writes the state only: the map does not learn of it
  EXPECT_FALSE(g.IsSelected(2, 2));
  // SetItemState keeps the flag and the map in step. Clearing and then setting SELECTED adds (2,2)
  // to the map, and a state without SELECTED removes it.
  g.SetItemState(2, 2, 0);
  g.SetItemState(2, 2, GRID_STATE_SELECTED | GRID_STATE_MODIFIED);
  EXPECT_TRUE(g.IsSelected(2, 2));
  g.SetItemState(2, 2, GRID_STATE_MODIFIED);
  EXPECT_FALSE(g.IsSelected(2, 2));
  EXPECT_TRUE(g.SelectionConsistent());
}

TEST(GridModel, SelectionInvariants) {
  TestGrid g(6, 4, 1, 1);
  // Rows 1 to 3 by columns 1 to 2 make 3x2, six cells.
  g.SetSelectedRange(1, 1, 3, 2);
  EXPECT_EQ(g.GetSelectedCellRange(), CGridCellRange(1, 1, 3, 2));
  EXPECT_EQ(g.GetSelectedCells().size(), 6u);
  EXPECT_TRUE(g.SelectionConsistent());
  // A new range replaces the old one.
  g.SetSelectedRange(4, 3, 5, 3);
  EXPECT_EQ(g.GetSelectedCellRange(), CGridCellRange(4, 3, 5, 3));
  EXPECT_FALSE(g.IsSelected(1, 1));
  // An invalid range deselects everything; the empty range is itself not valid.
  g.SetSelectedRange(2, 2, 9, 2);
  EXPECT_TRUE(g.GetSelectedCells().empty());
  EXPECT_FALSE(g.IsValid(g.GetSelectedCellRange()));
  // SelectAllCells covers only the non-fixed cells, rows 1 to 5 and columns 1 to 3. After the
  // shrink to 3x2, the selected range left is rows 1 to 2 in column 1.
  g.SelectAllCells();
  EXPECT_EQ(g.GetSelectedCellRange(), CGridCellRange(1, 1, 5, 3));
  // Cells leave the selection when they are removed.
  g.SetRowCount(3);
  g.SetColumnCount(2);
  EXPECT_EQ(g.GetSelectedCellRange(), CGridCellRange(1, 1, 2, 1));
  EXPECT_TRUE(g.SelectionConsistent());
  g.ResetSelectedRange();
  EXPECT_TRUE(g.GetSelectedCells().empty());
}

TEST(GridModel, SelectingByMouseMode) {
  struct Case {
    int mode;
    bool list, single;
    CGridCellId start, cell;
    CGridCellRange want;
  };
  // From the cases: mode 1 selects every non-fixed cell and mode 2 whole columns from the start
  // column to the cell. Mode 3 selects whole rows, narrowed to the cell's row alone in list mode
  // with single-row selection. Mode 4 selects the rectangle between start and cell, whatever their
  // order.
  const Case cases[] = {
      {1, false, false, {2, 2}, {3, 3}, {1, 1, 5, 3}},
      {2, false, false, {2, 2}, {3, 3}, {1, 2, 5, 3}},
      {3, false, false, {2, 2}, {4, 3}, {2, 1, 4, 3}},
      {3, true, true, {2, 2}, {4, 3}, {4, 1, 4, 3}},
      {4, false, false, {4, 3}, {2, 1}, {2, 1, 4, 3}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    TestGrid g(6, 4, 1, 1);
    g.ListMode(c.list);
    g.SetSingleRowSelection(c.single);
    g.Mode(c.mode);
    g.Start(c.start);
    g.OnSelecting(c.cell);
    EXPECT_EQ(g.GetSelectedCellRange(), c.want);
  }
}

TEST(GridModel, FocusNotifiesOldThenNewAndMarksByEditability) {
  TestGrid g(4, 3, 1, 1);
  g.SetFocusCell(1, 1);
  EXPECT_EQ(g.GetItemState(1, 1), GRID_STATE_FOCUSED);
  g.SetFocusCell(2, 2);
  EXPECT_EQ(g.GetItemState(1, 1), 0u);
  // Across the two calls the owner hears, in this order: (1,1) changed, then (1,1) changing as the
  // focus leaves, then (2,2) changed.
  const std::vector<Notice> want{
      {1, 1, LVN_ITEMCHANGED}, {1, 1, LVN_ITEMCHANGING}, {2, 2, LVN_ITEMCHANGED}};
  EXPECT_EQ(g.notices, want);

  // Not editable: the focus cell becomes exactly selected, and a read-only mark goes with it.
  TestGrid ro(4, 3, 1, 1);
  ro.SetEditable(false);
  ro.SetItemState(2, 1, GRID_STATE_READONLY);
  ro.SetFocusCell(2, 1);
  // In a grid that is not editable, the focus cell's state becomes SELECTED alone, so the READONLY
  // flag set before is gone.
  EXPECT_EQ(ro.GetItemState(2, 1), GRID_STATE_SELECTED);
  EXPECT_TRUE(ro.IsSelected(2, 1));
}

TEST(GridModel, InsertAndDeleteAtTheEnds) {
  TestGrid g(3, 2, 1, 1);
  g.SetItemText(1, 1, "a");
  g.SetItemText(2, 1, "b");
  g.SetFocusCell(1, 1);
  EXPECT_EQ(g.InsertRow("end", g.GetRowCount()), -1);  // one past the end is not a row
  // Without a position the row is appended as row 3, with its text in column 0. Inserting at 0
  // then pushes "a" down to (2,1).
  EXPECT_EQ(g.InsertRow("end"), 3);
  EXPECT_EQ(g.GetItemText(3, 0), "end");
  EXPECT_EQ(g.GetFocusCell(), CGridCellId());  // inserting clears the focus
  EXPECT_EQ(g.InsertRow("top", 0), 0);
  EXPECT_EQ(g.GetItemText(0, 0), "top");
  EXPECT_EQ(g.GetItemText(2, 1), "a");
  EXPECT_EQ(g.InsertColumn("last"), 2);
  EXPECT_EQ(g.GetItemText(0, 2), "last");
  EXPECT_TRUE(g.ShapeConsistent());

  // Trace: the rows [top, old 0, a, b, end] lose row 0 and then the last row, leaving [old 0, a,
  // b]. Deleting column 0 then moves "a" to (1,0).
  EXPECT_TRUE(g.DeleteRow(0));  // a fixed row: the fixed count follows
  EXPECT_EQ(g.GetFixedRowCount(), 0);
  EXPECT_TRUE(g.DeleteRow(g.GetRowCount() - 1));
  EXPECT_FALSE(g.DeleteRow(g.GetRowCount()));
  EXPECT_TRUE(g.DeleteColumn(0));
  EXPECT_EQ(g.GetFixedColumnCount(), 0);
  EXPECT_FALSE(g.DeleteColumn(-1));
  EXPECT_EQ(g.GetItemText(1, 0), "a");
  EXPECT_TRUE(g.ShapeConsistent());

  TestGrid d(5, 2, 2, 1);
  // DeleteNonFixedRows keeps the two fixed rows; DeleteAllItems zeroes rows, columns and fixed
  // rows alike.
  d.DeleteNonFixedRows();
  EXPECT_EQ(d.GetRowCount(), 2);
  d.DeleteAllItems();
  EXPECT_EQ(d.GetRowCount() + d.GetColumnCount() + d.GetFixedRowCount(), 0);
  EXPECT_TRUE(d.ShapeConsistent());
}

TEST(GridModel, ModifiedFlags) {
  TestGrid g(4, 4, 1, 1);
  g.SetModified(true, 0, 3);  // row 0 stands for the whole grid
  EXPECT_TRUE(g.GetModified());
  // Marking the grid as a whole sets the grid's flag but leaves cell (1,3) unmarked.
  EXPECT_FALSE(g.GetModified(1, 3));
  g.SetModified(true, 2, 2);
  EXPECT_TRUE(g.GetModified(2, 2));
  g.SetModified(false);
  EXPECT_FALSE(g.GetModified(2, 2));  // clearing the grid clears every cell
}

TEST(GridModel, CopyTextOfASelection) {
  TestGrid g(4, 4, 1, 1);
  g.SetItemText(1, 1, "a");
  g.SetItemText(1, 3, "b");
  g.SetItemText(2, 1, "c");
  g.SetItemText(2, 3, "");
  g.SetItemText(1, 2, "skipped");
  for (auto [r, c] : {std::pair{1, 1}, {1, 3}, {2, 1}, {2, 3}})
    g.SetItemState(r, c, GRID_STATE_SELECTED);
  // The selected cells span rows 1 to 2 and columns 1 to 3. Cells are joined by tabs and rows by
  // newlines; the unselected (1,2) gives an empty field and the empty selected (2,3) gives a
  // single space.
  EXPECT_EQ(g.CopyTextFromGrid(), std::optional<std::string>("a\t\tb\nc\t\t "));
  g.ResetSelectedRange();
  EXPECT_EQ(g.CopyTextFromGrid(), std::nullopt);
}

TEST(GridModel, PasteSplitsAtTabCommaAndNewline) {
  TestGrid g(5, 4, 1, 1);
  g.SetItemText(2, 1, "was");
  g.SetItemText(1, 3, "fixed");
  g.SetItemState(1, 3, GRID_STATE_READONLY);
  g.SetItemState(1, 1, GRID_STATE_SELECTED);
  ASSERT_TRUE(g.PasteTextToGrid({1, 1}, "x, y\tz\n\nword\nA,B,C,D,E\n"));
  EXPECT_EQ(g.GetItemText(1, 1), "x");
  EXPECT_EQ(g.GetItemText(1, 2), "y");
  EXPECT_EQ(g.GetItemText(1, 3), "fixed");  // read-only: its token is skipped, not shifted
  EXPECT_EQ(g.GetItemText(2, 1), "");       // an empty line empties the cell
  EXPECT_EQ(g.GetItemText(3, 1), "word");
  EXPECT_EQ(g.GetItemText(4, 3), "C");  // tokens past the last column are dropped
  EXPECT_TRUE(g.GetModified(1, 1));
  EXPECT_FALSE(g.IsSelected(1, 1));
  EXPECT_TRUE(g.SelectionConsistent());
  // Every written cell is bracketed by the begin and end notices.
  ASSERT_GE(g.notices.size(), 2u);
  EXPECT_EQ(g.notices[0], (Notice{1, 1, LVN_BEGINLABELEDIT}));
  EXPECT_EQ(g.notices[1], (Notice{1, 1, LVN_ENDLABELEDIT}));
  EXPECT_EQ(g.notices.size(), 2u * 7);

  // Bad starts change nothing.
  TestGrid h(3, 3, 1, 1);
  h.SetItemState(1, 1, GRID_STATE_READONLY);
  // A read-only start cell, a row past the 3-row grid and a grid that is not editable each refuse
  // the paste before any notice.
  EXPECT_FALSE(h.PasteTextToGrid({1, 1}, "a"));
  EXPECT_FALSE(h.PasteTextToGrid({3, 1}, "a"));
  h.SetEditable(false);
  EXPECT_FALSE(h.PasteTextToGrid({2, 2}, "a"));
  EXPECT_EQ(h.GetItemText(2, 2), "");
  EXPECT_TRUE(h.notices.empty());
}

TEST(GridModel, CutEmptiesEveryEditableSelectedCell) {
  TestGrid g(4, 4, 1, 1);
  for (int r = 1; r < 4; ++r)
    for (int c = 1; c < 4; ++c) g.SetItemText(r, c, "t");
  g.SetItemState(2, 2, GRID_STATE_READONLY);
  g.SetSelectedRange(1, 1, 3, 3);
  // Of the nine selected cells only the read-only (2,2) keeps its text. The other eight bring two
  // notices each, sixteen in all.
  g.CutSelectedText();
  EXPECT_EQ(g.GetItemText(2, 2), "t");
  for (int r = 1; r < 4; ++r)
    for (int c = 1; c < 4; ++c) {
      if (r == 2 && c == 2) continue;
      EXPECT_EQ(g.GetItemText(r, c), "") << r << c;
    }
  EXPECT_EQ(g.notices.size(), 16u);
  EXPECT_TRUE(g.SelectionConsistent());

  TestGrid off(3, 3, 1, 1);
  off.SetItemText(1, 1, "t");
  off.SetSelectedRange(1, 1, 1, 1);
  off.SetEditable(false);
  // A grid that is not editable cuts nothing.
  off.CutSelectedText();
  EXPECT_EQ(off.GetItemText(1, 1), "t");
}

TEST(GridModel, SortingKeepsRowsWholeAndFixedRowsInPlace) {
  // Rows 0 and 1 are fixed and must not move. Rows 2 to 5 carry an index in column 0, data 10*i
  // and height 20+i, so each row can be traced after the sort.
  TestGrid g(6, 3, 2, 1);
  const char* names[] = {"pear", "apple", "fig", "apple"};
  for (int i = 0; i < 4; ++i) {
    g.SetItemText(2 + i, 0, std::to_string(i));
    g.SetItemText(2 + i, 1, names[i]);
    g.SetItemData(2 + i, 2, 10 * i);
    g.SetRowHeight(2 + i, 20 + i);
  }
  g.SetItemText(0, 1, "zz");
  g.SetItemText(1, 1, "aa");
  g.SetFocusCell(2, 1);
  // Sorting column 1 ascending clears the focus and moves each row whole: both apples come first,
  // then fig, then pear.
  ASSERT_TRUE(g.SortTextItems(1, true));
  EXPECT_EQ(g.GetFocusCell(), CGridCellId());
  std::vector<std::string> got;
  for (int r = 2; r < 6; ++r) {
    got.push_back(g.GetItemText(r, 1));
    const int i = std::stoi(g.GetItemText(r, 0));  // the row's other cells went with it
    EXPECT_EQ(got.back(), names[i]);
    EXPECT_EQ(g.GetItemData(r, 2), 10 * i);
    EXPECT_EQ(g.GetRowHeight(r), 20 + i);
  }
  EXPECT_EQ(got, (std::vector<std::string>{"apple", "apple", "fig", "pear"}));
  EXPECT_EQ(g.GetItemText(0, 1), "zz");
  EXPECT_EQ(g.GetItemText(1, 1), "aa");
  ASSERT_TRUE(g.SortTextItems(1, false));
  // Descending, pear leads, and its row is index 0 with data 0.
  EXPECT_EQ(g.GetItemText(2, 1), "pear");
  EXPECT_EQ(g.GetItemData(2, 2), 0);

  // The comparator orders the two values it is handed. Sorting column 2 descending puts the
  // largest data, 30 from index 3, on row 2.
  auto byValue = [](std::intptr_t a, std::intptr_t b, std::intptr_t) -> int {
    return a < b ? -1 : a > b ? 1 : 0;
  };
  ASSERT_TRUE(g.SortItems(byValue, 2, false, 0));
  EXPECT_EQ(g.GetItemData(2, 2), 30);
  EXPECT_EQ(g.GetItemText(2, 0), "3");

  // Column 3 is past the three columns, so the sort is refused.
  EXPECT_FALSE(g.SortTextItems(3, true));
  TestGrid one(3, 2, 2, 0);
  EXPECT_FALSE(one.SortTextItems(1, true));  // a single row has nothing to sort
}

TEST(GridModel, NextItemByState) {
  TestGrid g(5, 5, 1, 1);
  g.SetItemState(3, 2, GRID_STATE_MODIFIED);
  g.SetItemState(1, 4, GRID_STATE_MODIFIED);
  // The cells (3,2) and (1,4) are marked modified, and each call combines that state with another
  // bit. The expected hits show which cell each combination reaches from its start; 0x400 from
  // (1,1) reaches none and gives the empty id.
  EXPECT_EQ(g.GetNextItem({1, 2}, 0x200 | GRID_STATE_MODIFIED), CGridCellId(3, 2));
  EXPECT_EQ(g.GetNextItem({4, 2}, 0x100 | GRID_STATE_MODIFIED), CGridCellId(3, 2));
  EXPECT_EQ(g.GetNextItem({1, 1}, 0x800 | GRID_STATE_MODIFIED), CGridCellId(1, 4));
  EXPECT_EQ(g.GetNextItem({1, 1}, 0x400 | GRID_STATE_MODIFIED), CGridCellId());
  EXPECT_EQ(g.GetNextItem({1, 4}, 0xE00 | GRID_STATE_MODIFIED), CGridCellId(3, 2));
}

TEST(GridModel, SaveAndLoadCommaSeparatedText) {
  const std::string path = lumora::test::ArtefactDir() + "/grid-load.csv";
  {
    std::ofstream f(path, std::ios::binary);
    f << "No.,Name,Gain\r\n1,front,3\n2,rear\n";
  }
  TestGrid g(2, 2, 0, 0);
  // The file mixes \r\n and \n endings and ends with a short row. The load makes 3 columns and 3
  // rows, pads "2,rear" to three cells and gives row 0 the heading format.
  ASSERT_TRUE(g.Load(path));
  EXPECT_EQ(g.GetColumnCount(), 3);
  EXPECT_EQ(g.GetRowCount(), 3);
  EXPECT_EQ(g.GetItemText(0, 2), "Gain");
  EXPECT_EQ(g.GetItemText(1, 1), "front");
  EXPECT_EQ(g.GetItemText(2, 0), "2");
  EXPECT_EQ(g.GetItemFormat(0, 1),
            unsigned(gridfmt::kCenter | gridfmt::kVCenter | gridfmt::kSingleLine));
  const std::string out = lumora::test::ArtefactDir() + "/grid-save.csv";
  ASSERT_TRUE(g.Save(out));
  std::ifstream in(out, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  // Saving writes \n endings and an empty trailing field for the padded cell.
  EXPECT_EQ(ss.str(), "No.,Name,Gain\n1,front,3\n2,rear,\n");

  TestGrid keep(2, 2, 0, 0);
  keep.SetItemText(1, 1, "x");
  // A missing file fails the load and leaves the grid as it was.
  EXPECT_FALSE(keep.Load(lumora::test::ArtefactDir() + "/no-such-file.csv"));
  EXPECT_EQ(keep.GetItemText(1, 1), "x");
}

// A pipe (which a blocking open would wait on), a folder and a file past the size limit are no
// grid files: refused, the grid as it was. Saving over a pipe is refused and leaves the pipe.
TEST(GridModel, WhatIsNoGridFileIsRefusedAndChangesNothing) {
  const std::string dir = lumora::test::ArtefactDir() + "/grid-refused";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir + "/folder.csv");
  const std::string pipe = dir + "/pipe.csv";
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  const std::string big = dir + "/big.csv";
  std::ofstream(big) << "A,B\n";
  // (4u << 20) + 1 is 4 194 305 bytes, one byte past 4 MiB.
  std::filesystem::resize_file(big, (4u << 20) + 1);
  for (const std::string& path : {pipe, dir + "/folder.csv", big}) {
    SCOPED_TRACE(path);
    TestGrid g(2, 2, 0, 0);
    g.SetItemText(1, 1, "x");
    lumora::test::PipeWriter writer(pipe);
    EXPECT_FALSE(g.Load(path));
    writer.Release();
    EXPECT_EQ(g.GetRowCount(), 2);
    EXPECT_EQ(g.GetColumnCount(), 2);
    EXPECT_EQ(g.GetItemText(1, 1), "x");
  }
  TestGrid g(2, 2, 0, 0);
  EXPECT_FALSE(g.Save(pipe));
  EXPECT_TRUE(std::filesystem::is_fifo(pipe));
}

// ---- geometry --------------------------------------------------------------------------------

// 5 rows of 20 px and 4 columns of 50 px, one fixed row and one fixed column.
std::unique_ptr<TestGrid> Sized(int fixedRows, int fixedCols, int cx, int cy) {
  // Heights and widths are set one by one, so the grid measures 200x100 px; the fixed counts come
  // from the arguments.
  auto g = std::make_unique<TestGrid>(5, 4, fixedRows, fixedCols);
  for (int r = 0; r < 5; ++r) g->SetRowHeight(r, 20);
  for (int c = 0; c < 4; ++c) g->SetColumnWidth(c, 50);
  g->Window(cx, cy);
  return g;
}

TEST(GridGeometry, CellFromPointAtTheEdges) {
  struct Case {
    int fixedRows, fixedCols;
    GridPoint pt;
    bool allowFixed;
    CGridCellId want;
  };
  // With 50 px columns and 20 px rows, (49,19) is the last pixel of cell (0,0) and (50,20) the
  // first pixel of (1,1). x = -1 still finds row 0 but no column.
  const Case cases[] = {
      {1, 1, {49, 19}, true, {0, 0}},      // last pixel of the fixed corner
      {1, 1, {49, 19}, false, {-1, -1}},   // fixed cells not allowed
      {1, 1, {50, 20}, false, {1, 1}},     // first pixel of the first normal cell
      {1, 1, {199, 99}, true, {4, 3}},     // last pixel of the grid
      {1, 1, {200, 100}, true, {-1, -1}},  // one past it
      {1, 1, {-1, 5}, true, {0, -1}},
      {0, 0, {0, 0}, false, {0, 0}},  // without fixed cells nothing is refused at the origin
      {0, 0, {149, 59}, false, {2, 2}},
      {2, 2, {99, 39}, true, {1, 1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.pt.x << "," << c.pt.y << " fixed " << c.fixedRows);
    auto g = Sized(c.fixedRows, c.fixedCols, 400, 300);
    EXPECT_EQ(g->GetCellFromPt(c.pt, c.allowFixed), c.want);
  }
}

TEST(GridGeometry, ScrollMaximaAreZeroWhenEverythingFits) {
  EXPECT_EQ(Sized(1, 1, 400, 300)->GetScrollMax(SB_HORZ), 0);
  EXPECT_EQ(Sized(1, 1, 400, 300)->GetScrollMax(SB_VERT), 0);
  // A 200x100 client holds the whole 200x100 grid exactly, so nothing scrolls even vertically.
  EXPECT_EQ(Sized(1, 1, 200, 100)->GetScrollMax(SB_VERT), 0);
  auto tall = Sized(1, 1, 400, 70);  // 80 px of normal rows, 50 px to show them
  // The maximum is 79, one below the 80 px of normal rows.
  EXPECT_EQ(tall->GetScrollMax(SB_VERT), 79);
  EXPECT_EQ(tall->GetScrollMax(SB_HORZ), 0);
}

TEST(GridGeometry, VisibleRangesAndCellRectsFollowTheScrollPosition) {
  // Column 3 spans x 150 to 199 and row 3 spans y 60 to 79, so at 175x75 both are cut. They count
  // as visible but not as unobstructed.
  auto owned = Sized(1, 1, 175, 75);  // client cuts column 3 and row 3
  TestGrid& g = *owned;
  EXPECT_EQ(g.GetVisibleNonFixedCellRange(), CGridCellRange(1, 1, 3, 3));
  EXPECT_EQ(g.GetUnobstructedNonFixedCellRange(), CGridCellRange(1, 1, 2, 2));
  GridRect rect;
  ASSERT_TRUE(g.GetCellRect(2, 2, rect));
  // Rects are inclusive: cell (2,2) starts at x 2*50 and y 2*20 and ends 49 and 19 px later.
  EXPECT_EQ(rect, (GridRect{100, 40, 149, 59}));
  EXPECT_TRUE(g.IsCellVisible(3, 3));
  EXPECT_FALSE(g.IsCellVisible(4, 1));
  // Scrolling 20 px, one row, makes row 2 the first normal row under the fixed row. Row 2 then
  // starts at y 20, and the range rect runs from (50,20) to (149,59).
  g.SetScrollPos32(SB_VERT, 20);
  EXPECT_EQ(g.GetTopleftNonFixedCell(), CGridCellId(2, 1));
  EXPECT_FALSE(g.GetCellRect(1, 1, rect));  // scrolled out above
  ASSERT_TRUE(g.GetCellRect(0, 1, rect));   // the fixed row stays
  EXPECT_EQ(rect.top, 0);
  ASSERT_TRUE(g.GetCellRangeRect({2, 1, 3, 2}, rect));
  EXPECT_EQ(rect, (GridRect{50, 20, 149, 59}));
  EXPECT_EQ(g.GetCellFromPt({60, 25}), CGridCellId(2, 1));
}

}  // namespace
