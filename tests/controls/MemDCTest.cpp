/*
 * Tests CMemDC, which collects drawing for one rectangle of a painter's target off screen and
 * writes it to the target only when the object goes out of scope. The first test checks that
 * undrawn parts of the area take the painter's background, that pixels outside the area stay as
 * they were, and that passing true starts the buffer from the target's current pixels. The second
 * test checks that a printer's painter is drawn on directly.
 */
#include "controls/MemDC.h"

#include <gtest/gtest.h>

#include <QPrinter>
#include <QTemporaryDir>

TEST(MemDC, DrawsOffScreenAndCopiesTheAreaAtTheEnd) {
  QImage target(40, 30, QImage::Format_ARGB32_Premultiplied);
  target.fill(Qt::blue);
  QPainter p(&target);
  p.setBackground(Qt::yellow);
  p.translate(5, 5);  // drawing uses the target's own coordinates
  const QRect area(0, 0, 20, 10);
  {
    CMemDC dc(&p, &area);
    ASSERT_TRUE(dc.IsMemDC());
    dc->fillRect(QRect(0, 0, 10, 10), Qt::red);
    EXPECT_EQ(target.pixelColor(6, 6), QColor(Qt::blue));  // nothing shown yet
  }
  // The painter is translated by 5, so target (6,6) is area point (1,1), inside the red square,
  // and target (20,6) is area x 15, past the square but still inside the 20-wide area.
  EXPECT_EQ(target.pixelColor(6, 6), QColor(Qt::red));
  EXPECT_EQ(target.pixelColor(20, 6), QColor(Qt::yellow));  // the rest of the area: background
  EXPECT_EQ(target.pixelColor(30, 6), QColor(Qt::blue));    // outside the area: untouched
  {
    CMemDC dc(&p, &area, true);  // starts from the target's pixels
    dc->fillRect(QRect(15, 0, 5, 10), Qt::green);
  }
  EXPECT_EQ(target.pixelColor(6, 6), QColor(Qt::red));
  EXPECT_EQ(target.pixelColor(22, 6), QColor(Qt::green));
  p.end();
}

TEST(MemDC, PrintingTargetIsDrawnStraight) {
  QTemporaryDir dir;
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(dir.filePath("page.pdf"));
  QPainter p(&printer);
  CMemDC dc(&p);
  EXPECT_FALSE(dc.IsMemDC());
  EXPECT_EQ(&dc.Painter(), &p);
  dc->drawText(QPoint(100, 100), "printed");
}
