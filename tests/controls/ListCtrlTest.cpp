// The coloured report list of the advanced settings dialog, offscreen.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include "controls/ListCtrlCl.h"
#include "controls/SystemColors.h"
#include "tests/controls/WidgetShots.h"

using namespace lumora::controls;
using namespace lumora::test;

namespace {
// The channel table as the advanced settings dialog sets it up.
struct ChannelTable {
  // The list member is constructed before this body runs, even though it is declared last.
  ChannelTable() {
    list.resize(360, 220);
    list.SetExtendedStyle(CListCtrlCl::LVS_EX_GRIDLINES | CListCtrlCl::LVS_EX_FULLROWSELECT);
    list.SetBkColor(QColor(128, 128, 128));
    list.SetTextColor(Qt::white);
    list.SetRowHeight(18);
    const char* titles[] = {"Output", "Role", "Delay", "Level"};
    // Every column is centred, which is why the header test expects "1111".
    for (int c = 0; c < 4; ++c) list.InsertColumn(c, titles[c], CListCtrlCl::LVCFMT_CENTER, 85);
    for (int r = 0; r < 8; ++r) {
      list.InsertItem(r, QString("CH%1").arg(r + 1));
      list.SetItemText(r, 1, "FL Tweeter");
      list.SetItemText(r, 2, "0.00");
      list.SetItemText(r, 3, "-6");
    }
  }
  // A pixel near the top-left corner of a cell, clear of its text and the grid lines.
  QRgb CellPx(const QImage& img, int row, int col) {
    // visualRect is in viewport coordinates, so the point is mapped onto the list, whose whole
    // image is captured; the (3,2) offset keeps it off the grid lines and the text.
    const QRect r = list.visualRect(list.model()->index(row, col));
    const QPoint at = list.viewport()->mapTo(&list, r.topLeft() + QPoint(3, 2));
    return Px(img, at.x(), at.y());
  }
  CListCtrlCl list;
};
}  // namespace

TEST(CListCtrlCl, SingleCellColourReplacesThePreviousOne) {
  ChannelTable t;
  // The arguments are column then row: this is checked at row 2, column 1.
  t.list.SetSingleCellBkColor(1, 2, QColor(255, 0, 0));
  t.list.SetSingleCellBkColor(2, 4, QColor(0, 160, 0));
  const QImage img = Shot(t.list, "w3-listctrl");
  // The second single-cell colour replaced the first, so (row 2, column 1) shows the list
  // background again.
  EXPECT_EQ(t.CellPx(img, 2, 1), PxRgb(128, 128, 128));
  EXPECT_EQ(t.CellPx(img, 4, 2), PxRgb(0, 160, 0));
  EXPECT_EQ(t.CellPx(img, 0, 0), PxRgb(128, 128, 128));
  QColor found;
  // Lookups use the same column-then-row order; the replaced record is gone.
  EXPECT_FALSE(t.list.FindCellBkColor(1, 2, found));
  ASSERT_TRUE(t.list.FindCellBkColor(2, 4, found));
  EXPECT_EQ(found, QColor(0, 160, 0));
}

TEST(CListCtrlCl, CellRecordBeatsColumnRecordAndSelectionBeatsBoth) {
  ChannelTable t;
  t.list.SetColumnBkColor(3, QColor(0, 0, 200));
  t.list.SetColumnBkColor(3, QColor(200, 200, 0));  // a later record for the column: no effect
  t.list.SetRowBkColor(5, QColor(90, 0, 90));
  t.list.selectRow(5);
  const QImage img = Shot(t.list, "w3-listctrl-selected");
  // The column record colours every row of column 3, here rows 0 and 6.
  EXPECT_EQ(t.CellPx(img, 0, 3), PxRgb(0, 0, 200));
  EXPECT_EQ(t.CellPx(img, 6, 3), PxRgb(0, 0, 200));
  // The selected row shows the system highlight; the mask drops the alpha byte to compare with
  // PxRgb.
  EXPECT_EQ(t.CellPx(img, 5, 3), SystemColor(SysColor::Highlight).rgb() & 0xFFFFFF);
  t.list.clearSelection();
  const QImage after = t.list.grab().toImage();
  // Once deselected, the row colour shows even in column 3, which also has a column record.
  EXPECT_EQ(t.CellPx(after, 5, 3), PxRgb(90, 0, 90));
  EXPECT_EQ(t.CellPx(after, 5, 0), PxRgb(90, 0, 90));
}

TEST(CListCtrlCl, RowHeightZeroKeepsTheListsOwn) {
  CListCtrlCl list;
  const int own = list.GetRowHeight();
  list.SetRowHeight(18);
  EXPECT_EQ(list.GetRowHeight(), 18);
  // Zero restores the height the list had before any call.
  list.SetRowHeight(0);
  EXPECT_EQ(list.GetRowHeight(), own);
}

TEST(CListCtrlCl, DraggingAHeaderDividerKeepsTheColumnWidth) {
  ChannelTable t;
  t.list.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&t.list));
  QHeaderView* h = t.list.horizontalHeader();
  // The last pixel of section 0 is its divider.
  const QPoint divider(h->sectionViewportPosition(0) + h->sectionSize(0) - 1, h->height() / 2);
  QTest::mousePress(h->viewport(), Qt::LeftButton, {}, divider);
  QTest::mouseMove(h->viewport(), divider + QPoint(40, 0));
  QTest::mouseRelease(h->viewport(), Qt::LeftButton, {}, divider + QPoint(40, 0));
  // The column keeps its 85 pixels after a 40-pixel drag.
  EXPECT_EQ(t.list.columnWidth(0), 85);
}

TEST(CListCtrlCl, NavigationKeysAreSwallowedButPageUp) {
  ChannelTable t;
  // 40 rows in all, so the page keys have rows to move over.
  for (int r = 8; r < 40; ++r) t.list.InsertItem(r, QString("R%1").arg(r));
  t.list.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&t.list));
  const Qt::Key swallowed[] = {Qt::Key_Tab,   Qt::Key_PageDown, Qt::Key_End,
                               Qt::Key_Home,  Qt::Key_Left,     Qt::Key_Up,
                               Qt::Key_Right, Qt::Key_Down,     Qt::Key_Delete};
  for (Qt::Key k : swallowed) {
    // Reset before each key so one key's effect cannot carry into the next check.
    t.list.setCurrentCell(20, 1);
    QTest::keyClick(&t.list, k);
    EXPECT_EQ(t.list.currentRow(), 20) << QKeySequence(k).toString().toStdString();
    EXPECT_EQ(t.list.currentColumn(), 1) << QKeySequence(k).toString().toStdString();
    // Delete removes no row.
    EXPECT_EQ(t.list.GetItemCount(), 40);
  }
  t.list.setCurrentCell(20, 1);
  QTest::keyClick(&t.list, Qt::Key_PageUp);
  // Only PageUp gets through and moves the current row up.
  EXPECT_LT(t.list.currentRow(), 20);
}

TEST(CListCtrlCl, HeaderIsAGreyGradientWithSeparators) {
  ChannelTable t;
  t.list.show();
  const QImage img = Shot(t.list, "w3-listctrl-header");
  CHeaderCtrlCl& h = t.list.Header();
  const int last = h.height() - 1;
  const QPoint origin = h.mapTo(&t.list, QPoint(0, 0));
  EXPECT_EQ(Px(img, origin.x() + 2, origin.y()), PxRgb(180, 179, 179));
  EXPECT_EQ(Px(img, origin.x() + 2, origin.y() + last), h.GradientLine(last).rgb() & 0xFFFFFF);
  EXPECT_EQ(h.GradientLine(19), QColor(123, 122, 122));  // the last row of a 20-pixel header
  EXPECT_EQ(h.GradientLine(100), QColor(0, 0, 0));       // channels stop at 0
  // The first pixel column of column 1 keeps the background: the separator.
  const int sep = origin.x() + h.sectionViewportPosition(1);
  EXPECT_EQ(Px(img, sep, origin.y() + 5), SystemColor(SysColor::BtnFace).rgb() & 0xFFFFFF);
  EXPECT_EQ(h.m_titles, (QStringList{"Output", "Role", "Delay", "Level"}));
  EXPECT_EQ(h.m_strAlign, "1111");
}

TEST(CListCtrlCl, HeaderHeightFollowsItsFactor) {
  ChannelTable t;
  const int base = t.list.Header().sizeHint().height();
  t.list.SetHeaderHeight(1.5f);
  // The height is scaled and truncated: a base of 25 gives int(37.5) = 37.
  EXPECT_EQ(t.list.Header().sizeHint().height(), int(float(base) * 1.5f));
}

TEST(CListCtrlCl, ColumnFormatsBecomeAlignmentDigits) {
  CListCtrlCl list;
  list.InsertColumn(0, "L", CListCtrlCl::LVCFMT_LEFT, 40);
  list.InsertColumn(1, "R", CListCtrlCl::LVCFMT_RIGHT, 40);
  list.InsertColumn(2, "C", CListCtrlCl::LVCFMT_CENTER, 40);
  list.InsertColumn(3, "?", 7, 40);
  // Left gives 0, right 2, and centre 1; the unknown format 7 also gives 1.
  EXPECT_EQ(list.Header().m_strAlign, "0211");
  EXPECT_TRUE(list.ClearColumnTitles());
  EXPECT_TRUE(list.Header().m_titles.isEmpty());
  // Clearing the titles leaves the alignment digits unchanged.
  EXPECT_EQ(list.Header().m_strAlign, "0211");
}
