// The grid under the mouse and the keyboard: the device-preset set-up's notices, an editable grid's
// in-place editor and clipboard, sorting by a fixed-row click, and a drag between two grids.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QLineEdit>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>
#include <vector>

#include "controls/grid/InPlaceEdit.h"
#include "controls/grid/InPlaceList.h"
#include "controls/grid/TitleTip.h"
#include "tests/controls/GridPresetFixture.h"
#include "tests/support/TestSupport.h"

using namespace grid;
using gridtest::PresetDialog;
using gridtest::PresetDialogOf;
using gridtest::Snapshot;

namespace {

// One owner notification reduced to its code and cell; the defaulted equality lets whole vectors
// of notices be compared with EXPECT_EQ.
struct Notice {
  int code, row, col;
  bool operator==(const Notice&) const = default;
};
// Lets gtest print a Notice in a failure message as {code row,col} instead of raw bytes.
std::ostream& operator<<(std::ostream& os, const Notice& n) {
  return os << "{" << n.code << " " << n.row << "," << n.col << "}";
}

// Records every notice a grid sends to its owner, for as long as it lives.
struct Recorder {
  // Kept in arrival order; tests clear it to look only at what a later step sends.
  std::vector<Notice> notices;
  // Kept so the destructor can disconnect: the lambda captures this, and without the disconnect a
  // grid outliving the Recorder would still call it.
  QMetaObject::Connection connection;
  explicit Recorder(CGridCtrl& g) {
    connection =
        QObject::connect(&g, &CGridCtrl::gridNotify, [this](int, int code, int row, int col) {
          notices.push_back({code, row, col});
        });
  }
  ~Recorder() { QObject::disconnect(connection); }
};

// Screenshots written here are only saved for inspection; no test compares them.
QString Artefact(const char* name) {
  return QString::fromStdString(lumora::test::ArtefactDir()) + "/" + name;
}

// Middle of the cell's rectangle in viewport coordinates, e.g. left 0, right 90, top 20, bottom 40
// gives (45,30). EXPECT rather than ASSERT, because gtest's ASSERT cannot be used in a function
// that returns a value.
QPoint Centre(CGridCtrl& g, int row, int col) {
  GridRect r;
  EXPECT_TRUE(g.GetCellRect(row, col, r));
  return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

// Mouse input in these tests always goes to the viewport, at positions from Centre.
void Click(CGridCtrl& g, int row, int col, Qt::MouseButton b = Qt::LeftButton) {
  QTest::mouseClick(g.viewport(), b, Qt::NoModifier, Centre(g, row, col));
}

// Press, release, double click, release: what a double click delivers.
void DoubleClick(CGridCtrl& g, int row, int col) {
  // The single click comes first so the grid sees press and release before the double-click event,
  // then a final release.
  Click(g, row, col);
  QTest::mouseDClick(g.viewport(), Qt::LeftButton, Qt::NoModifier, Centre(g, row, col));
  QTest::mouseRelease(g.viewport(), Qt::LeftButton, Qt::NoModifier, Centre(g, row, col));
}

// ---- the device-preset set-up ----------------------------------------------------------------

TEST(GridPresetInput, ClickOnARowNotifiesInOrderAndClicksAtRelease) {
  PresetDialog d;
  CComboGridCtrl& g = *d.grid;
  Recorder rec(g);
  QSignalSpy clicks(&g, &CGridCtrl::clicked);
  // A press alone already notifies: ITEMCHANGING carries the focus cell being left, (1,1) from the
  // fixture, and ITEMCHANGED the new one, (3,1).
  QTest::mousePress(g.viewport(), Qt::LeftButton, Qt::NoModifier, Centre(g, 3, 1));
  const std::vector<Notice> want{{LVN_ITEMCHANGING, 1, 1}, {LVN_ITEMCHANGED, 3, 1}};
  EXPECT_EQ(rec.notices, want);
  EXPECT_EQ(clicks.count(), 0);
  QTest::mouseRelease(g.viewport(), Qt::LeftButton, Qt::NoModifier, Centre(g, 3, 1));
  EXPECT_EQ(clicks.count(), 0);  // posted, not sent
  // Delivers the posted clicked signal; its argument is the control id 2724 that the fixture gives
  // the grid.
  QApplication::processEvents();
  ASSERT_EQ(clicks.count(), 1);
  EXPECT_EQ(clicks.at(0).at(0).toInt(), 2724);
  EXPECT_EQ(g.GetFocusCell(), CGridCellId(3, 1));
  // Compared exactly, so no other state bit may be set on the clicked cell.
  EXPECT_EQ(g.GetItemState(3, 1), GRID_STATE_SELECTED);
  EXPECT_EQ(g.GetSelectedCellRange(), CGridCellRange(3, 1, 3, 1));
  Snapshot(g).save(Artefact("grid-preset-row3.png"));

  // Column 0 acts on column 1.
  Click(g, 5, 0);
  // A click in fixed column 0 moves focus and selection to column 1 of the same row.
  EXPECT_EQ(g.GetFocusCell(), CGridCellId(5, 1));
  EXPECT_EQ(g.GetSelectedCellRange(), CGridCellRange(5, 1, 5, 1));
}

TEST(GridPresetInput, RowZeroChangesNothing) {
  PresetDialog d;
  CComboGridCtrl& g = *d.grid;
  Recorder rec(g);
  // Row 0 is the fixed header row; DoubleClick also sends a single click first.
  for (int col : {0, 1}) {
    DoubleClick(g, 0, col);
  }
  QApplication::processEvents();
  // Not even an ITEMCHANGING notice is sent for the header row.
  EXPECT_TRUE(rec.notices.empty());
  EXPECT_EQ(g.GetFocusCell(), CGridCellId(1, 1));
  // The header text set by FillPresetGrid is untouched, so no editing started.
  EXPECT_EQ(g.GetItemText(0, 1), "Preset");
}

// Each column gets a fresh dialog so the first pass's notices and focus cannot leak into the
// second; SCOPED_TRACE labels failures with the column.
TEST(GridPresetInput, DoubleClickInColumnZeroOrOneNotifies) {
  for (int col : {0, 1}) {
    SCOPED_TRACE(col);
    PresetDialog d;
    CComboGridCtrl& g = *d.grid;
    Recorder rec(g);
    DoubleClick(g, 4, col);
    QApplication::processEvents();
    ASSERT_FALSE(rec.notices.empty());
    // The double-click notice keeps the column that was clicked, 0 or 1, while the focus itself
    // always lands in column 1.
    EXPECT_EQ(rec.notices.back(), (Notice{NM_DBLCLK, 4, col}));
    EXPECT_EQ(g.GetFocusCell(), CGridCellId(4, 1));
    EXPECT_EQ(g.GetItemText(4, 1), "Bass boost");  // not editable: no editor, no change
    EXPECT_EQ(g.viewport()->findChild<CInPlaceEdit*>(), nullptr);
    // The focus stays with the highlighted slot, so keys move on from there.
    QTest::keyClick(&g, Qt::Key_Down);
    EXPECT_EQ(g.GetFocusCell(), CGridCellId(5, 1));
    EXPECT_EQ(g.GetSelectedCellRange(), CGridCellRange(5, 1, 5, 1));
  }
}

TEST(GridPresetInput, ArrowKeysWrapAndDeleteOnlyNotifies) {
  PresetDialog d;
  CComboGridCtrl& g = *d.grid;
  Recorder rec(g);
  QTest::keyClick(&g, Qt::Key_Up);  // from the first slot to the last
  // Up from row 1 wraps to row 6, the last of the seven rows.
  EXPECT_EQ(g.GetFocusCell(), CGridCellId(6, 1));
  EXPECT_EQ(g.GetSelectedCellRange(), CGridCellRange(6, 1, 6, 1));
  // A key move reports only the changing notice for the cell being left, unlike the mouse press,
  // which also reports the changed cell.
  EXPECT_EQ(rec.notices, (std::vector<Notice>{{LVN_ITEMCHANGING, 1, 1}}));  // no -101 from keys
  QTest::keyClick(&g, Qt::Key_Down);
  // Down from the last row wraps back to row 1.
  EXPECT_EQ(g.GetFocusCell(), CGridCellId(1, 1));
  QTest::keyClick(&g, Qt::Key_Down);
  QTest::keyClick(&g, Qt::Key_Left);  // never into the fixed column
  EXPECT_EQ(g.GetFocusCell(), CGridCellId(2, 1));

  // Cleared so only what Delete sends is checked.
  rec.notices.clear();
  QTest::keyClick(&g, Qt::Key_Delete);
  // Delete in a grid that cannot be edited only reports the focus cell to the owner.
  EXPECT_EQ(rec.notices, (std::vector<Notice>{{LVN_DELETEITEM, 2, 1}}));
  EXPECT_EQ(g.GetItemText(2, 1), "Club night");  // the dialog clears it after asking
  EXPECT_FALSE(g.GetModified(2, 1));
  // Typed characters start no editor in a grid that cannot be edited.
  QTest::keyClick(&g, Qt::Key_7);
  EXPECT_EQ(g.viewport()->findChild<CInPlaceEdit*>(), nullptr);
}

// Answers the context menu with a chosen command and keeps what it showed.
class MenuGrid : public CComboGridCtrl {
 public:
  using CComboGridCtrl::CComboGridCtrl;
  // Command id returned in place of the user's choice; 0 stands for nothing chosen.
  int answer = ID_GRID_DELETE_PRESET;
  // Grows by three entries for each menu opened and is never cleared, so its size counts the menus
  // shown.
  QStringList shown;

 protected:
  // Does not call the base, so no menu is shown; the texts are recorded and the preset answer is
  // returned at once.
  int TrackContextMenu(QMenu& menu, const QPoint&) override {
    for (QAction* a : menu.actions()) shown << a->text();
    return answer;
  }
};

TEST(GridPresetInput, ContextMenuReachesTheOwnerAndTheKeysWorkAfterIt) {
  PresetDialogOf<MenuGrid> d;
  MenuGrid& g = *d.grid;
  QSignalSpy commands(&g, &CGridCtrl::menuCommand);
  Click(g, 4, 1, Qt::RightButton);
  // Checked without processing events: the command reaches the owner while the right click is
  // still being handled.
  ASSERT_EQ(commands.count(), 1);
  EXPECT_EQ(commands.at(0).at(0).toInt(), ID_GRID_DELETE_PRESET);
  EXPECT_EQ(g.GetRightClickCell(), CGridCellId(4, 1));
  EXPECT_EQ(g.shown, (QStringList{"Load Machine Preset(&E)", "Save As Machine Preset(&I)",
                                  "Delete Machine Preset(&D)"}));
  // The mouse mode is back to 0, and Down then moves from row 4 to 5, so the right click also
  // moved the focus.
  EXPECT_EQ(g.GetMouseMode(), 0);
  QTest::keyClick(&g, Qt::Key_Down);
  EXPECT_EQ(g.GetFocusCell(), CGridCellId(5, 1));

  // On the focus cell itself, and then nothing chosen: no command, and the keys still move.
  g.answer = 0;
  Click(g, 5, 1, Qt::RightButton);
  EXPECT_EQ(commands.count(), 1);
  QTest::keyClick(&g, Qt::Key_Up);
  EXPECT_EQ(g.GetFocusCell(), CGridCellId(4, 1));
  // Row 0 opens no menu, and leaves the keys working.
  Click(g, 0, 1, Qt::RightButton);
  // Six entries are those of the two earlier menus; row 0 added none.
  EXPECT_EQ(g.shown.size(), 6);
  QTest::keyClick(&g, Qt::Key_Down);
  EXPECT_EQ(g.GetFocusCell(), CGridCellId(5, 1));
}

TEST(GridPresetInput, ChineseMenuTexts) {
  // The callback makes the grid choose Chinese texts; it is reset right after the click, once the
  // menu texts are recorded, so later tests get English again.
  CGridCtrl::SetChineseUiSource([] { return true; });
  PresetDialogOf<MenuGrid> d;
  Click(*d.grid, 2, 1, Qt::RightButton);
  CGridCtrl::SetChineseUiSource(nullptr);
  EXPECT_EQ(d.grid->shown, (QStringList{"加载 机器预置场景(&E)", "另存为 机器预置场景(&I)",
                                        "删除 机器预置场景(&D)"}));
}

// ---- an editable grid ------------------------------------------------------------------------

struct EditGrid {
  QWidget owner;
  // Created with owner as parent, so Qt deletes it along with owner.
  CGridCtrl* g;
  // Declared after owner and g, so it is destroyed first and disconnects before the grid goes
  // away; it is made last in the constructor, so setup notices are not recorded.
  std::unique_ptr<Recorder> rec;
  EditGrid() {
    owner.resize(400, 220);
    // 5 rows by 4 columns with one fixed row and column, leaving rows 1-4 and columns 1-3
    // editable.
    g = new CGridCtrl(5, 4, 1, 1, &owner);
    g->setGeometry(10, 10, 380, 200);
    g->SetDlgCtrlID(77);
    for (int c = 0; c < 4; ++c) g->SetColumnWidth(c, 90);
    // Indexed [r - 1][c - 1], so row 1 holds a b c and row 4 holds j k l.
    const char* texts[4][3] = {{"a", "b", "c"}, {"d", "e", "f"}, {"g", "h", "i"}, {"j", "k", "l"}};
    for (int r = 1; r < 5; ++r)
      for (int c = 1; c < 4; ++c) g->SetItemText(r, c, texts[r - 1][c - 1]);
    owner.show();
    owner.activateWindow();
    QApplication::processEvents();
    rec = std::make_unique<Recorder>(*g);
  }
  // Returns nullptr when no editor exists; an ended editor goes away only by a deferred delete, so
  // tests flush DeferredDelete before expecting nullptr.
  CInPlaceEdit* Editor() const { return g->viewport()->findChild<CInPlaceEdit*>(); }
};

TEST(GridEditing, CopyASelectionAsTabAndNewlineText) {
  EditGrid e;
  e.g->SetFocusCell(1, 1);
  e.g->SetSelectedRange(1, 1, 2, 3);
  // Emptied so the text checked below can only come from the grid.
  QApplication::clipboard()->clear();
  EXPECT_TRUE(e.g->OnUpdateEditCopy());
  QTest::keyClick(e.g, Qt::Key_C, Qt::ControlModifier);
  // Tab between the cells of a row, newline between rows, and no trailing newline.
  EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("a\tb\tc\nd\te\tf"));
}

TEST(GridEditing, PasteSplitsAtTabAndCommaWithNoticesPerCell) {
  EditGrid e;
  e.g->SetFocusCell(2, 2);
  // Cleared so only the paste's notices are checked.
  e.rec->notices.clear();
  // Comma and tab both split cells, and the block is anchored at the focus cell: "x,y" fills (2,2)
  // and (2,3), "z\tw" fills (3,2) and (3,3).
  QApplication::clipboard()->setText(QStringLiteral("x,y\nz\tw"));
  EXPECT_TRUE(e.g->OnUpdateEditPaste());
  QTest::keyClick(e.g, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(e.g->GetItemText(2, 2), "x");
  EXPECT_EQ(e.g->GetItemText(2, 3), "y");
  EXPECT_EQ(e.g->GetItemText(3, 2), "z");
  EXPECT_EQ(e.g->GetItemText(3, 3), "w");
  // Each pasted cell gets its own begin and end pair, row by row and left to right.
  const std::vector<Notice> want{{LVN_BEGINLABELEDIT, 2, 2}, {LVN_ENDLABELEDIT, 2, 2},
                                 {LVN_BEGINLABELEDIT, 2, 3}, {LVN_ENDLABELEDIT, 2, 3},
                                 {LVN_BEGINLABELEDIT, 3, 2}, {LVN_ENDLABELEDIT, 3, 2},
                                 {LVN_BEGINLABELEDIT, 3, 3}, {LVN_ENDLABELEDIT, 3, 3}};
  EXPECT_EQ(e.rec->notices, want);
  EXPECT_TRUE(e.g->GetModified(3, 3));
}

TEST(GridEditing, CutEmptiesTheSelectionAndCopiesIt) {
  EditGrid e;
  e.g->SetFocusCell(4, 1);
  e.g->SetSelectedRange(4, 1, 4, 2);
  // Ctrl+X copies the selection first and then empties only the selected cells.
  QTest::keyClick(e.g, Qt::Key_X, Qt::ControlModifier);
  EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("j\tk"));
  EXPECT_EQ(e.g->GetItemText(4, 1), "");
  EXPECT_EQ(e.g->GetItemText(4, 2), "");
  EXPECT_EQ(e.g->GetItemText(4, 3), "l");
}

TEST(GridEditing, TypingStartsAnEditorAndEscapeRestores) {
  EditGrid e;
  e.g->SetFocusCell(1, 1);
  e.g->setFocus();
  e.rec->notices.clear();
  QTest::keyClick(e.g, Qt::Key_7);
  CInPlaceEdit* ed = e.Editor();
  ASSERT_NE(ed, nullptr);
  EXPECT_EQ(ed->text(), QStringLiteral("7"));  // the typed key replaces the text
  // Only the begin notice is sent while the editor stays open.
  EXPECT_EQ(e.rec->notices, (std::vector<Notice>{{LVN_BEGINLABELEDIT, 1, 1}}));
  QTest::keyClicks(ed, "123456789");
  // "7" plus nine typed characters would make ten; the editor keeps the first eight.
  EXPECT_EQ(ed->text(), QStringLiteral("71234567"));  // eight characters at most
  e.owner.grab().save(Artefact("grid-inplace-edit.png"));
  // Escape puts back the old text, yet an end notice is still sent.
  QTest::keyClick(ed, Qt::Key_Escape);
  EXPECT_EQ(e.g->GetItemText(1, 1), "a");
  EXPECT_FALSE(e.g->GetModified(1, 1));
  EXPECT_EQ(e.rec->notices.back(), (Notice{LVN_ENDLABELEDIT, 1, 1}));
  QApplication::processEvents();
  // Flushes the deferred delete that removes the editor, so Editor() can return nullptr.
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(e.Editor(), nullptr);
}

TEST(GridEditing, TypedCharactersSharingKeyCodesAreTyped) {
  EditGrid e;
  e.g->SetFocusCell(2, 2);
  // keyClicks sends the character as text, so the grid has to take it as typed input and not as a
  // navigation key.
  QTest::keyClicks(e.g, "(");  // the code of the Down key
  CInPlaceEdit* ed = e.Editor();
  ASSERT_NE(ed, nullptr);
  EXPECT_EQ(ed->text(), QStringLiteral("("));
  // Return commits the editor's text to the cell.
  QTest::keyClick(ed, Qt::Key_Return);
  EXPECT_EQ(e.g->GetItemText(2, 2), "(");
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST(GridEditing, TabEndsTheEditAndOpensTheNextCell) {
  EditGrid e;
  e.g->SetFocusCell(1, 3);
  e.g->setFocus();
  QTest::keyClick(e.g, Qt::Key_Return);  // Return starts an edit keeping the text
  CInPlaceEdit* ed = e.Editor();
  ASSERT_NE(ed, nullptr);
  // The cell text is kept and typing appends to it: "c" plus "at" gives "cat".
  EXPECT_EQ(ed->text(), QStringLiteral("c"));
  QTest::keyClicks(ed, "at");
  QTest::keyClick(ed, Qt::Key_Tab);
  EXPECT_EQ(e.g->GetItemText(1, 3), "cat");
  EXPECT_TRUE(e.g->GetModified(1, 3));
  // The last column wraps to the first cell of the next row, which is being edited now.
  EXPECT_EQ(e.g->GetFocusCell(), CGridCellId(2, 1));
  // Flushes the old editor so findChild can only return the one opened for (2,1).
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  CInPlaceEdit* next = e.Editor();
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(next->GetRow(), 2);
  EXPECT_EQ(next->text(), QStringLiteral("d"));
  // Return ends without moving on.
  QTest::keyClick(next, Qt::Key_Return);
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(e.Editor(), nullptr);
  // Return leaves the focus where it was.
  EXPECT_EQ(e.g->GetFocusCell(), CGridCellId(2, 1));
}

TEST(GridEditing, MouseStartedEditKeepsTheTextAndArrowsMoveTheCaret) {
  EditGrid e;
  // A double click starts an editor that keeps the text, with the caret after it at position 1.
  DoubleClick(*e.g, 2, 2);
  CInPlaceEdit* ed = e.Editor();
  ASSERT_NE(ed, nullptr);
  EXPECT_EQ(ed->text(), QStringLiteral("e"));
  EXPECT_EQ(ed->cursorPosition(), 1);
  // A plain arrow only moves the caret inside the editor.
  QTest::keyClick(ed, Qt::Key_Left);
  EXPECT_EQ(e.Editor(), ed);  // still editing
  EXPECT_EQ(ed->cursorPosition(), 0);
  QTest::keyClick(ed, Qt::Key_Left, Qt::ControlModifier);  // Ctrl leaves the edit ...
  // Ctrl+Left moves the focus one column left, from (2,2) to (2,1).
  EXPECT_EQ(e.g->GetFocusCell(), CGridCellId(2, 1));
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  CInPlaceEdit* next = e.Editor();  // ... and editing goes on in the cell the arrow leads to
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(next->GetColumn(), 1);
  QTest::keyClick(next, Qt::Key_Escape);
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(e.Editor(), nullptr);
}

TEST(GridEditing, EditingOffRefusesCutPasteAndEditors) {
  EditGrid e;
  e.g->SetFocusCell(1, 1);
  e.g->SetSelectedRange(1, 1, 1, 2);
  // Turned off after the grid is filled.
  e.g->SetEditable(false);
  e.rec->notices.clear();
  QApplication::clipboard()->setText(QStringLiteral("zzz"));
  // The update handlers report cut and paste as unavailable.
  EXPECT_FALSE(e.g->OnUpdateEditCut());
  EXPECT_FALSE(e.g->OnUpdateEditPaste());
  QTest::keyClick(e.g, Qt::Key_X, Qt::ControlModifier);
  QTest::keyClick(e.g, Qt::Key_V, Qt::ControlModifier);
  QTest::keyClick(e.g, Qt::Key_Q);
  EXPECT_EQ(e.g->GetItemText(1, 1), "a");
  EXPECT_EQ(e.g->GetItemText(1, 2), "b");
  // The clipboard is unchanged, so Ctrl+X did not copy either.
  EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("zzz"));
  EXPECT_EQ(e.Editor(), nullptr);
  // Not even a begin notice is sent when editing is off.
  EXPECT_TRUE(e.rec->notices.empty());
}

TEST(GridEditing, ReadOnlyCellsKeepTheirTextUnderPasteAndDelete) {
  EditGrid e;
  // Only (2,2) is read-only; its neighbours stay editable.
  e.g->SetItemState(2, 2, GRID_STATE_READONLY);
  e.g->SetFocusCell(2, 1);
  QApplication::clipboard()->setText(QStringLiteral("p\tq\tr"));
  // Called directly: "q" is skipped at the read-only cell but "r" still lands in (2,3), so later
  // cells do not shift left.
  e.g->OnEditPaste();
  EXPECT_EQ(e.g->GetItemText(2, 1), "p");
  EXPECT_EQ(e.g->GetItemText(2, 2), "e");
  EXPECT_EQ(e.g->GetItemText(2, 3), "r");
  // Delete in an editable grid empties the cell and then tells the owner.
  e.rec->notices.clear();
  // The focus is still (2,1), where the paste was anchored.
  QTest::keyClick(e.g, Qt::Key_Delete);
  EXPECT_EQ(e.g->GetItemText(2, 1), "");
  EXPECT_EQ(e.rec->notices, (std::vector<Notice>{{LVN_DELETEITEM, 2, 1}}));
}

TEST(GridEditing, ShiftClickSelectsARectangleAndCtrlClickAddsToTheSelection) {
  EditGrid e;
  Click(*e.g, 1, 1);
  // Shift-click spans a rectangle from the anchor (1,1): rows 1-3 by columns 1-2, 3 x 2 = 6 cells.
  QTest::mouseClick(e.g->viewport(), Qt::LeftButton, Qt::ShiftModifier, Centre(*e.g, 3, 2));
  EXPECT_EQ(e.g->GetSelectedCellRange(), CGridCellRange(1, 1, 3, 2));
  EXPECT_EQ(e.g->GetSelectedCells().size(), 6u);
  // Ctrl-click adds (4,3) outside that rectangle, making 7 cells.
  QTest::mouseClick(e.g->viewport(), Qt::LeftButton, Qt::ControlModifier, Centre(*e.g, 4, 3));
  EXPECT_EQ(e.g->GetSelectedCells().size(), 7u);
  EXPECT_TRUE(e.g->IsSelected(4, 3));
  // A plain click starts over.
  Click(*e.g, 2, 3);
  EXPECT_EQ(e.g->GetSelectedCellRange(), CGridCellRange(2, 3, 2, 3));
  EXPECT_EQ(e.g->GetItemState(2, 3), GRID_STATE_SELECTED);  // exactly, after a click
}

// 30 rows of 20 pixels in a window that shows five of them.
struct TallGrid {
  QWidget owner;
  // Declared after owner, so it is destroyed first and leaves its parent before owner deletes its
  // children.
  CGridCtrl g{30, 3, 1, 1, &owner};
  TallGrid() {
    g.resize(240, 124);
    for (int r = 0; r < 30; ++r) g.SetRowHeight(r, 20);
    owner.show();
    // Called after the resize and row heights so the scroll range matches all 30 rows.
    g.ResetScrollBars();
  }
};

TEST(GridEditing, PageAndEndKeysScrollAndMoveTheFocus) {
  TallGrid t;
  CGridCtrl& g = t.g;
  g.SetFocusCell(1, 1);
  // End goes to the last row, 29, and scrolls it into view.
  QTest::keyClick(&g, Qt::Key_End);
  EXPECT_EQ(g.GetFocusCell(), CGridCellId(29, 1));
  EXPECT_TRUE(g.IsCellVisible(29, 1));
  QTest::keyClick(&g, Qt::Key_Home);
  EXPECT_EQ(g.GetFocusCell(), CGridCellId(1, 1));
  // Home scrolls back so row 1 is the first non-fixed row shown.
  EXPECT_EQ(g.GetTopleftNonFixedCell().row, 1);
  QTest::keyClick(&g, Qt::Key_PageDown);
  // Read back rather than fixed, since how far a page goes depends on the window height.
  const int top = g.GetTopleftNonFixedCell().row;
  EXPECT_GT(top, 1);
  EXPECT_EQ(g.GetFocusCell().row, top);  // moved as far as the view did
  QTest::keyClick(&g, Qt::Key_Down);
  // Tab moves one column right, from 1 to 2.
  QTest::keyClick(&g, Qt::Key_Tab);
  EXPECT_EQ(g.GetFocusCell(), CGridCellId(top + 1, 2));
  QTest::keyClick(&g, Qt::Key_Tab);  // past the last column: the next row's first cell
  EXPECT_EQ(g.GetFocusCell(), CGridCellId(top + 2, 1));
  // Shift+Tab goes back across the row boundary to the last column of the row above.
  QTest::keyClick(&g, Qt::Key_Backtab, Qt::ShiftModifier);
  EXPECT_EQ(g.GetFocusCell(), CGridCellId(top + 1, 2));
}

TEST(GridEditing, WheelNotchPostsThreeLineScrolls) {
  TallGrid t;
  CGridCtrl& g = t.g;
  // Scrolled to the bottom so a wheel turn upwards has room to move.
  g.OnVScroll(SB_BOTTOM);
  const int top = g.GetTopleftNonFixedCell().row;
  // 120 is one wheel notch; a positive delta scrolls up.
  g.OnMouseWheel(120);
  EXPECT_EQ(g.GetTopleftNonFixedCell().row, top);  // posted, not yet done
  QApplication::processEvents();
  // Once the posted scrolls run, the top row moves up by QApplication::wheelScrollLines rows.
  EXPECT_EQ(g.GetTopleftNonFixedCell().row, top - QApplication::wheelScrollLines());
}

// ---- sorting and drag and drop ---------------------------------------------------------------

// Turns on what the program leaves off: list mode and drag and drop.
class ListGrid : public CGridCtrl {
 public:
  ListGrid(int rows, int cols, int fixedRows, int fixedCols, QWidget* parent)
      : CGridCtrl(rows, cols, fixedRows, fixedCols, parent) {
    // Set in the constructor, before any input reaches the grid.
    m_bListMode = true;
  }
  void DragAndDrop(bool b) { m_bAllowDragAndDrop = b; }
  // Must be set before a drag starts: DoDragDrop dereferences it with no check.
  CGridCtrl* target = nullptr;  // where a drag from here is dropped
  // Drop position in the target's viewport coordinates, as Centre gives them.
  QPoint dropAt;

 protected:
  // Runs the target's enter, over and drop handlers synchronously in place of a real drag, so the
  // result is there when the drag call returns; Move is returned only if the target accepts the
  // drop.
  Qt::DropAction DoDragDrop(std::unique_ptr<QMimeData> pData) override {
    const GridPoint pt{dropAt.x(), dropAt.y()};
    // A refused enter stops before the over and drop handlers run.
    if (target->OnDragEnter(pData.get(), Qt::NoModifier, pt) == Qt::IgnoreAction)
      return Qt::IgnoreAction;
    target->OnDragOver(pData.get(), Qt::NoModifier, pt);
    // Taken after the drag-over, while the target shows its drop highlight.
    Snapshot(*target).save(Artefact("grid-drop-highlight.png"));
    return target->OnDrop(pData.get(), Qt::MoveAction, pt) ? Qt::MoveAction : Qt::IgnoreAction;
  }
};

TEST(GridSorting, FixedRowClickSortsAndKeepsRowsWhole) {
  QWidget owner;
  // 6 rows and 3 columns with 2 fixed rows and 1 fixed column, so the data rows are 2-5.
  ListGrid g(6, 3, 2, 1, &owner);
  g.resize(300, 200);
  owner.show();
  const char* names[] = {"pear", "apple", "fig", "kiwi"};
  for (int i = 0; i < 4; ++i) {
    g.SetItemText(2 + i, 1, names[i]);
    // The second column is derived from the first so the test can see that rows move whole.
    g.SetItemText(2 + i, 2, std::string(names[i]) + "-data");
  }
  g.SetItemText(1, 1, "Fruit");
  // A click on fixed row 1 sorts column 1 ascending: pear, apple, fig, kiwi become apple, fig,
  // kiwi, pear.
  Click(g, 1, 1);
  std::vector<std::string> col;
  for (int r = 2; r < 6; ++r) {
    col.push_back(g.GetItemText(r, 1));
    EXPECT_EQ(g.GetItemText(r, 2), col.back() + "-data");
  }
  EXPECT_EQ(col, (std::vector<std::string>{"apple", "fig", "kiwi", "pear"}));
  // A second click on the same header reverses the order, putting pear first.
  Click(g, 1, 1);
  EXPECT_EQ(g.GetItemText(2, 1), "pear");
  EXPECT_EQ(g.GetItemText(1, 1), "Fruit");  // fixed rows never move
  Click(g, 0, 1);                           // row 0 does nothing
  EXPECT_EQ(g.GetItemText(2, 1), "pear");
}

TEST(GridDragDrop, CellsMoveFromOneGridToAnother) {
  QWidget owner;
  owner.resize(640, 240);
  ListGrid from(4, 3, 1, 1, &owner);
  ListGrid to(4, 3, 1, 1, &owner);
  from.setGeometry(0, 0, 300, 200);
  to.setGeometry(320, 0, 300, 200);
  for (ListGrid* g : {&from, &to}) g->DragAndDrop(true);
  from.SetItemText(1, 1, "left");
  from.SetItemText(1, 2, "right");
  owner.show();
  QApplication::processEvents();
  // Made after setup and attached to the source only, so it sees the drag notices alone.
  Recorder rec(from);
  from.target = &to;
  // The two dragged cells land starting at (2,1) of the target, i.e. (2,1) and (2,2).
  from.dropAt = Centre(to, 2, 1);
  from.SetSelectedRange(1, 1, 1, 2);
  from.SetFocusCell(1, 1);
  from.setFocus();
  // A press on the selection of a focused grid prepares a drag; moving starts it.
  QTest::mousePress(from.viewport(), Qt::LeftButton, Qt::NoModifier, Centre(from, 1, 1));
  EXPECT_EQ(from.GetMouseMode(), 11);
  // Built by hand so the event carries LeftButton as held, 10 pixels right of the press.
  QMouseEvent move(QEvent::MouseMove, QPointF(Centre(from, 1, 1) + QPoint(10, 0)),
                   QPointF(from.viewport()->mapToGlobal(Centre(from, 1, 1))), Qt::NoButton,
                   Qt::LeftButton, Qt::NoModifier);
  // Sent synchronously: through the overridden DoDragDrop the whole drag and drop is done when
  // this returns.
  QApplication::sendEvent(from.viewport(), &move);
  EXPECT_EQ(to.GetItemText(2, 1), "left");
  EXPECT_EQ(to.GetItemText(2, 2), "right");
  // The drop highlight is cleared once the drop is done.
  EXPECT_EQ(to.GetItemState(2, 1) & GRID_STATE_DROPHILITED, 0u);
  EXPECT_EQ(from.GetItemText(1, 1), "");  // moved, so cut from the source
  ASSERT_FALSE(rec.notices.empty());
  // Only checks that a begin-drag notice for the pressed cell is present, not where it falls in
  // the order.
  EXPECT_NE(std::find(rec.notices.begin(), rec.notices.end(), Notice{LVN_BEGINDRAG, 1, 1}),
            rec.notices.end());

  // With drag and drop off a drop is refused and nothing is highlighted.
  to.DragAndDrop(false);
  QMimeData text;
  text.setText("x");
  EXPECT_EQ(to.OnDragEnter(&text, Qt::NoModifier, {Centre(to, 3, 1).x(), Centre(to, 3, 1).y()}),
            Qt::IgnoreAction);
  // The refused enter left no drop highlight; the state is 0.
  EXPECT_EQ(to.GetItemState(3, 1), 0u);
  EXPECT_FALSE(to.OnDrop(&text, Qt::CopyAction, {0, 0}));
  EXPECT_EQ(to.GetItemText(3, 1), "");
}

// ---- option lists and the title tip ----------------------------------------------------------

TEST(ComboGridEditing, OptionColumnEditsWithADropDown) {
  QWidget owner;
  CComboGridCtrl g(&owner);
  g.setGeometry(0, 0, 300, 150);
  g.SetRowCount(3);
  g.SetColumnCount(3);
  g.SetFixedRowCount(1);
  g.SetFixedColumnCount(1);
  // Options on column 2 make its cells edit through a drop-down list instead of a line edit.
  g.SetColumnOptions(2, {"On", "Off"});
  g.SetItemText(1, 2, "On");
  owner.show();
  g.SetFocusCell(1, 2);
  QTest::keyClick(&g, Qt::Key_Return);
  auto* list = g.viewport()->findChild<CInPlaceList*>();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->count(), 2);
  // The list starts on the option that matches the cell's text.
  EXPECT_EQ(list->currentText(), QStringLiteral("On"));
  owner.grab().save(Artefact("grid-inplace-list.png"));
  list->setCurrentIndex(1);
  // HandleKey returns true when it takes the key; Return commits the chosen option to the cell.
  EXPECT_TRUE(list->HandleKey(Qt::Key_Return, Qt::NoModifier));
  EXPECT_EQ(g.GetItemText(1, 2), "Off");
  // Flushes the deferred delete of the list so findChild can no longer find it.
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(g.viewport()->findChild<CInPlaceList*>(), nullptr);
}

TEST(TitleTip, ShowsOnlyATextTooWideForItsCell) {
  QWidget owner;
  owner.resize(300, 100);
  QLineEdit focusTaker(&owner);  // a tip shows only while a window of the program has the focus
  owner.show();
  owner.activateWindow();
  focusTaker.setFocus();
  QApplication::processEvents();
  // Precondition for the tip: some widget of the program must hold the focus.
  ASSERT_NE(QApplication::focusWidget(), nullptr);
  CTitleTip tip;
  ASSERT_TRUE(tip.Create(&owner));
  tip.Show(QRect(10, 10, 200, 20), QStringLiteral("fits"));
  // The text fits the 200-pixel rectangle, so no tip is shown.
  EXPECT_FALSE(tip.isVisible());
  tip.Show(QRect(10, 10, 40, 20), QStringLiteral("a text far wider than forty pixels"));
  EXPECT_TRUE(tip.isVisible());
  // The tip grows past the 40-pixel cell to show the whole text.
  EXPECT_GT(tip.width(), 40);
  tip.grab().save(Artefact("grid-title-tip.png"));
  tip.Hide();
  EXPECT_FALSE(tip.isVisible());
}

}  // namespace
