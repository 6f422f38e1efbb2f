// The grid drawn offscreen: the device-preset set-up checked by pixels, grid lines, scrolling by
// cells, printing, and the combo grid's option lists.
#include <gtest/gtest.h>

#include <QFile>
#include <QPainter>
#include <QPrinter>
#include <QScrollBar>
#include <QWidget>

#include "tests/controls/GridPresetFixture.h"
#include "tests/support/TestSupport.h"

using namespace grid;
using gridtest::PresetDialog;
using gridtest::Snapshot;

namespace {

QString Artefact(const char* name) {
  return QString::fromStdString(lumora::test::ArtefactDir()) + "/" + name;
}

QRgb Rgb(const QColor& c) { return c.rgb(); }

// A pixel well inside a cell, away from its text.
QPoint Inside(CGridCtrl& g, int row, int col) {
  GridRect r;
  EXPECT_TRUE(g.GetCellRect(row, col, r));
  return {r.left + 3, r.top + 3};
}

TEST(GridDraw, PresetSetupLooksRight) {
  PresetDialog d;
  CComboGridCtrl& g = *d.grid;
  EXPECT_EQ(g.GetRowCount(), 7);
  EXPECT_EQ(g.GetColumnWidth(1), 262);
  EXPECT_FALSE(g.IsEditable());
  EXPECT_EQ(g.GetFocusCell(), CGridCellId(1, 1));
  EXPECT_EQ(g.GetItemState(1, 1), GRID_STATE_SELECTED);

  const QImage img = Snapshot(g);
  d.dlg.grab().save(Artefact("grid-preset-dialog.png"));
  img.save(Artefact("grid-preset-client.png"));
  const QPalette pal = QApplication::palette();

  // Grid lines lie on the last pixel row of each normal cell (the wide name column runs on
  // past the window's right edge).
  GridRect r21;
  ASSERT_TRUE(g.GetCellRect(2, 1, r21));
  EXPECT_EQ(img.pixel(r21.left + 5, r21.bottom), qRgb(51, 153, 255));
  EXPECT_EQ(img.pixel(r21.left + 5, r21.bottom - 1), Rgb(pal.color(QPalette::Base)));
  // The focus row shows the highlight, the others the window colour.
  EXPECT_EQ(img.pixel(Inside(g, 1, 1)), Rgb(pal.color(QPalette::Highlight)));
  EXPECT_EQ(img.pixel(Inside(g, 2, 1)), Rgb(pal.color(QPalette::Base)));
  // Fixed cells outside the focus row and column are raised: light above, dark at the bottom.
  GridRect r30;
  ASSERT_TRUE(g.GetCellRect(3, 0, r30));
  EXPECT_EQ(img.pixel(r30.left + 5, r30.top), Rgb(pal.color(QPalette::Light)));
  EXPECT_EQ(img.pixel(r30.left + 5, r30.bottom), Rgb(pal.color(QPalette::Shadow)));
  EXPECT_EQ(img.pixel(r30.right, r30.top + 5), Rgb(pal.color(QPalette::Shadow)));
  EXPECT_EQ(img.pixel(r30.left + 5, r30.top + 5), Rgb(pal.color(QPalette::Button)));
  // The fixed cell of the focus row is sunken: dark above.
  GridRect r10;
  ASSERT_TRUE(g.GetCellRect(1, 0, r10));
  EXPECT_EQ(img.pixel(r10.left + 5, r10.top), Rgb(pal.color(QPalette::Shadow)));

  // Without a focus cell every fixed cell is raised again.
  g.SetFocusCell(-1, -1);
  const QImage noFocus = Snapshot(g);
  EXPECT_EQ(noFocus.pixel(r10.left + 5, r10.top), Rgb(pal.color(QPalette::Light)));
}

TEST(GridDraw, FocusFrameSelectionAndGridLineSettings) {
  QWidget owner;
  CGridCtrl g(4, 3, 1, 1, &owner);
  g.resize(260, 140);
  for (int r = 0; r < 4; ++r) g.SetRowHeight(r, 24);
  for (int c = 0; c < 3; ++c) g.SetColumnWidth(c, 60);
  owner.show();
  g.SetItemText(1, 1, "focus");
  g.SetItemText(2, 2, "selected");
  g.SetFocusCell(1, 1);  // editable: normal colours and a black frame
  g.SetSelectedRange(2, 2, 2, 2);
  QImage img = Snapshot(g);
  img.save(Artefact("grid-editable.png"));
  GridRect r11;
  ASSERT_TRUE(g.GetCellRect(1, 1, r11));
  EXPECT_EQ(img.pixel(r11.left, r11.top + 5), qRgb(0, 0, 0));
  EXPECT_EQ(img.pixel(r11.left + 3, r11.top + 3),
            Rgb(QApplication::palette().color(QPalette::Base)));
  EXPECT_EQ(img.pixel(Inside(g, 2, 2)), Rgb(QApplication::palette().color(QPalette::Highlight)));

  GridRect r21;
  ASSERT_TRUE(g.GetCellRect(2, 1, r21));
  EXPECT_EQ(img.pixel(r21.right, r21.top + 5), qRgb(192, 192, 192));
  // Horizontal lines only: the line below a row stays, the one right of a column goes.
  g.SetGridColor(GridRGB(255, 0, 0));
  g.SetGridLines(1);
  img = Snapshot(g);
  GridRect r31;
  ASSERT_TRUE(g.GetCellRect(3, 1, r31));
  EXPECT_EQ(img.pixel(r31.left + 5, r31.bottom), qRgb(255, 0, 0));
  EXPECT_NE(img.pixel(r31.right, r31.top + 5), qRgb(255, 0, 0));
  // Fixed cells have their edges, never grid lines.
  GridRect r01;
  ASSERT_TRUE(g.GetCellRect(0, 1, r01));
  EXPECT_NE(img.pixel(r01.left + 5, r01.bottom), qRgb(255, 0, 0));
}

// 10 rows of 20 px and 5 columns of 60 px with one fixed row and column in a small window.
struct ScrollGrid {
  QWidget owner;
  CGridCtrl g{10, 5, 1, 1, &owner};
  explicit ScrollGrid(QSize client) {
    for (int r = 0; r < 10; ++r) g.SetRowHeight(r, 20);
    for (int c = 0; c < 5; ++c) g.SetColumnWidth(c, 60);
    g.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    g.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    g.resize(client + QSize(2, 2));  // the one-pixel frame on each side
    owner.show();
    g.ResetScrollBars();
  }
};

TEST(GridGeometryWidget, ScrollMaximaAndRangesWhenEverythingFits) {
  ScrollGrid s(QSize(400, 300));
  EXPECT_EQ(s.g.GetScrollMax(SB_VERT), 0);
  EXPECT_EQ(s.g.GetScrollMax(SB_HORZ), 0);
  EXPECT_EQ(s.g.verticalScrollBar()->maximum(), 0);
  EXPECT_EQ(s.g.horizontalScrollBar()->maximum(), 0);
  s.g.OnVScroll(SB_LINEDOWN);
  EXPECT_EQ(s.g.GetTopleftNonFixedCell(), CGridCellId(1, 1));
}

TEST(GridGeometryWidget, EnsureVisibleOnACutOffCell) {
  ScrollGrid s(QSize(210, 95));  // rows 1..3 whole, row 4 cut; columns 1 and 2 whole, 3 cut
  ASSERT_EQ(s.g.GetVisibleNonFixedCellRange(), CGridCellRange(1, 1, 4, 3));
  EXPECT_EQ(s.g.GetScrollMax(SB_VERT), 179);
  // A visible cell that is not cut off scrolls nothing.
  s.g.EnsureVisible(2, 2);
  EXPECT_EQ(s.g.GetTopleftNonFixedCell(), CGridCellId(1, 1));
  // Cut off at the bottom: exactly one line down.
  s.g.EnsureVisible(4, 1);
  EXPECT_EQ(s.g.GetTopleftNonFixedCell(), CGridCellId(2, 1));
  EXPECT_EQ(s.g.GetScrollPos32(SB_VERT), 20);
  // Cut off at the right: one column along.
  s.g.EnsureVisible(4, 3);
  EXPECT_EQ(s.g.GetTopleftNonFixedCell(), CGridCellId(2, 2));
  // A cell far below: scrolled into view from the bottom.
  s.g.EnsureVisible(9, 2);
  GridRect r;
  ASSERT_TRUE(s.g.GetCellRect(9, 2, r));
  EXPECT_LE(r.bottom, 95);
  // Back to the top-left cell.
  s.g.EnsureVisible(1, 1);
  EXPECT_EQ(s.g.GetTopleftNonFixedCell(), CGridCellId(1, 1));
  Snapshot(s.g).save(Artefact("grid-scrolled.png"));
}

TEST(GridGeometryWidget, LineScrollAtTheLastPositionChangesNothing) {
  ScrollGrid s(QSize(210, 95));
  s.g.OnVScroll(SB_BOTTOM);
  const int pos = s.g.GetScrollPos32(SB_VERT);
  const CGridCellId tl = s.g.GetTopleftNonFixedCell();
  EXPECT_GT(pos, 0);
  s.g.OnVScroll(SB_LINEDOWN);
  EXPECT_EQ(s.g.GetScrollPos32(SB_VERT), pos);
  EXPECT_EQ(s.g.GetTopleftNonFixedCell(), tl);
  s.g.OnVScroll(SB_TOP);
  EXPECT_EQ(s.g.GetScrollPos32(SB_VERT), 0);
  s.g.OnHScroll(SB_PAGERIGHT);
  EXPECT_EQ(s.g.GetTopleftNonFixedCell().col, 3);
}

TEST(GridGeometryWidget, ScrollBarStepsMoveByWholeCells) {
  ScrollGrid s(QSize(210, 95));
  QScrollBar* bar = s.g.verticalScrollBar();
  bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
  EXPECT_EQ(bar->value(), 20);  // one row, not the bar's own step
  EXPECT_EQ(s.g.GetTopleftNonFixedCell().row, 2);
  bar->triggerAction(QAbstractSlider::SliderSingleStepSub);
  EXPECT_EQ(bar->value(), 0);
  bar->setSliderPosition(45);  // dragging the thumb: rows follow whole
  EXPECT_EQ(bar->value(), 45);
  EXPECT_EQ(s.g.GetTopleftNonFixedCell().row, 4);
  s.g.horizontalScrollBar()->triggerAction(QAbstractSlider::SliderPageStepAdd);
  EXPECT_EQ(s.g.GetTopleftNonFixedCell().col, 3);
}

TEST(GridDraw, FontChangeKeepsSizesAndRemeasuresDefaults) {
  QWidget owner;
  CGridCtrl g(3, 3, 1, 1, &owner);
  g.SetColumnWidth(1, 77);
  const int defaultHeightBefore = g.GetDefaultRowHeight();
  QFont big(QStringLiteral("Arial"));
  big.setPixelSize(30);
  g.SetFont(big);
  EXPECT_EQ(g.GetColumnWidth(1), 77);
  EXPECT_GT(g.GetDefaultRowHeight(), defaultHeightBefore);
  EXPECT_EQ(g.GetItemFont(2, 2).nHeight, 30);
  g.SetRowCount(4);
  EXPECT_EQ(g.GetRowHeight(3), g.GetDefaultRowHeight());
}

TEST(GridPrint, SmallGridPrintsOnePageWithItsHeadings) {
  PresetDialog d;
  const QString pdf = Artefact("grid-print.pdf");
  QFile::remove(pdf);
  {
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    ASSERT_TRUE(d.grid->PrintTo(printer));
  }
  QFile f(pdf);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray bytes = f.readAll();
  EXPECT_TRUE(bytes.startsWith("%PDF"));
  EXPECT_EQ(bytes.count("/Type /Page\n") + bytes.count("/Type /Page "), 1);

  // The same page on an image: the heading row carries its texts between the header and rows.
  QImage page(850, 1100, QImage::Format_RGB32);
  page.fill(Qt::white);
  {
    QPainter dc(&page);
    ASSERT_TRUE(d.grid->OnBeginPrinting(dc, page.rect()));
    EXPECT_EQ(d.grid->GetPrintPageCount(), 1);
    d.grid->OnPrint(dc, 1);
    d.grid->OnEndPrinting();
  }
  page.save(Artefact("grid-print-page.png"));
  auto darkIn = [&](QRect area) {
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
      for (int x = area.left(); x <= area.right(); ++x)
        if (qGray(page.pixel(x, y)) < 100) ++n;
    return n;
  };
  // Logical units map onto the paper by its width: the grid is 2 x 8 px narrower than the page.
  const double scale = 850.0 / (d.grid->GetVirtualWidth() + 8 * 5);
  const int top = static_cast<int>(4 * 12 * scale);  // below the header band
  const int h = static_cast<int>(d.grid->GetRowHeight(0) * scale);
  EXPECT_GT(darkIn(QRect(0, top, 850, h)), 50);
  // Nothing to print without non-fixed rows.
  CGridCtrl empty(1, 2, 1, 0);
  QPainter dc(&page);
  EXPECT_FALSE(empty.OnBeginPrinting(dc, page.rect()));
}

TEST(ComboGrid, OptionListsRestrictNonFixedCells) {
  QWidget owner;
  CComboGridCtrl g(&owner);
  g.SetRowCount(3);
  g.SetColumnCount(3);
  g.SetFixedRowCount(1);
  g.SetFixedColumnCount(1);
  EXPECT_FALSE(g.SetColumnOptions(0, {"a"}));
  EXPECT_TRUE(g.SetColumnOptions(2, {"On", "Off"}));
  EXPECT_EQ(g.FindColumnOptions(2), 0);
  EXPECT_EQ(g.FindColumnOptions(1), -1);
  EXPECT_TRUE(g.SetItemText(1, 2, "On"));
  EXPECT_FALSE(g.SetItemText(1, 2, "on"));  // case counts
  EXPECT_EQ(g.GetItemText(1, 2), "On");
  EXPECT_TRUE(g.SetItemText(0, 2, "Heading"));  // a fixed row takes any text
  EXPECT_TRUE(g.SetItemText(1, 1, "free"));
  GridItemInfo info;
  info.row = 2;
  info.col = 2;
  info.mask = GRID_MASK_TEXT | GRID_MASK_FORMAT;
  info.strText = "Maybe";
  info.nFormat = gridfmt::kRight;
  EXPECT_FALSE(g.SetItemFromList(&info));
  EXPECT_EQ(g.GetItemFormat(2, 2), 0u);  // refused whole: the format did not go in either
  info.strText = "Off";
  EXPECT_TRUE(g.SetItemFromList(&info));
  EXPECT_EQ(g.GetItemFormat(2, 2), unsigned(gridfmt::kRight));
  EXPECT_FALSE(g.SetItemFromList(nullptr));
  EXPECT_TRUE(g.SetItemTextFromList(2, 2, 0));
  EXPECT_EQ(g.GetItemText(2, 2), "On");
  EXPECT_FALSE(g.SetItemTextFromList(2, 2, 2));
}

}  // namespace
