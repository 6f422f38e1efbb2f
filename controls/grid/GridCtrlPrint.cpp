// Printing of the grid: a header band, the fixed rows as headings on every page, the rows that fit,
// and a footer with the page number and the time.
#include <QApplication>
#include <QFontMetrics>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <algorithm>
#include <ctime>

#include "controls/grid/GridCtrl.h"

namespace {
// The print font's pixel height. OnPrint maps the logical page onto the paper, so the font scales
// with everything else.
constexpr int kPrintFontHeight = 9;
const char kAlphabet[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSATUVWXYZ";

// The title printed and given to the printer: the display name, or the application name when the
// display name is empty.
QString ApplicationTitle() {
  const QString s = QGuiApplication::applicationDisplayName();
  return s.isEmpty() ? QCoreApplication::applicationName() : s;
}
}  // namespace

void CGridCtrl::Print() {
  QPrinter printer;
  QPrintDialog dlg(&printer, this);
  // The dialog offers no page range, selection or print-to-file choice, because every page is
  // printed.
  dlg.setOption(QAbstractPrintDialog::PrintPageRange, false);
  dlg.setOption(QAbstractPrintDialog::PrintSelection, false);
  dlg.setOption(QAbstractPrintDialog::PrintToFile, false);
  if (dlg.exec() == QDialog::Accepted) PrintTo(printer);
}

bool CGridCtrl::PrintTo(QPrinter& printer) {
  printer.setDocName(ApplicationTitle());
  QPainter dc;
  if (!dc.begin(&printer)) return false;
  // The page rectangle is moved to the origin, because the painter's coordinates start at the
  // printable area's top-left.
  QRect rcPaper = printer.pageRect(QPrinter::DevicePixel).toRect();
  rcPaper.moveTo(0, 0);
  const bool bPages = OnBeginPrinting(dc, rcPaper);
  const int nPages = bPages ? static_cast<int>(m_arPageFirstRows.size()) : 0;
  for (int nPage = 1; nPage <= nPages; ++nPage) {
    // Each page after the first needs newPage. If that fails, the remaining pages are dropped.
    if (nPage > 1 && !printer.newPage()) break;
    OnPrint(dc, nPage);
  }
  // OnEndPrinting runs even when there was nothing to print.
  OnEndPrinting();
  dc.end();
  return bPages;
}

bool CGridCtrl::OnBeginPrinting(QPainter&, const QRect& rcPaper) {
  m_arPageFirstRows.clear();
  // With no rows below the fixed ones there are no pages, and PrintTo returns false.
  if (m_nFixedRows >= m_nRows) return false;
  m_PrinterFont = QFont(QStringLiteral("Times New Roman"));
  m_PrinterFont.setPixelSize(kPrintFontHeight);
  m_PrinterFont.setWeight(QFont::Normal);
  const QFontMetrics fm(m_PrinterFont);
  // The character size is the advance of the kAlphabet letters divided by 52, and the line height.
  // Both are at least 1.
  m_CharSize = QSize(std::max(1, fm.horizontalAdvance(QString::fromLatin1(kAlphabet)) / 52),
                     std::max(1, fm.height()));
  // The logical page is the grid's width plus 8 character widths, with its height in the paper's
  // proportions. For example, a width of 800, characters 5 wide and paper of 4800 by 6600 give 840
  // by 1155.
  const int nMargins = 8 * m_CharSize.width();
  m_rcPaper = rcPaper;
  m_nLogicalPageWidth = GetVirtualWidth() + nMargins;
  m_nLogicalPageHeight = static_cast<int>(static_cast<long long>(m_nLogicalPageWidth) *
                                          m_rcPaper.height() / std::max(1, m_rcPaper.width()));
  // The body of each page leaves room for the fixed-row headings and six character heights of
  // header and footer.
  m_nPageHeight = m_nLogicalPageHeight - GetFixedRowHeight() - 6 * m_CharSize.height();
  int y = 0;
  for (int r = m_nFixedRows; r < m_nRows; ++r) {
    const int h = GetRowHeight(r);
    // A new page starts when the next row would pass m_nPageHeight. A row taller than a page still
    // gets a page of its own, because y is 0 there.
    if (m_arPageFirstRows.empty() || (y > 0 && y + h > m_nPageHeight)) {
      m_arPageFirstRows.push_back(r);
      y = 0;
    }
    y += h;
  }
  return true;
}

void CGridCtrl::OnPrint(QPainter& dc, int nPage) {
  if (nPage < 1 || nPage > static_cast<int>(m_arPageFirstRows.size())) return;
  m_bPrinting = true;
  dc.save();
  dc.setFont(m_PrinterFont);
  dc.setViewport(m_rcPaper);
  // The window starts 4 character widths left of the grid, so the 8-width margin is split evenly
  // on both sides.
  dc.setWindow(-4 * m_CharSize.width(), 0, m_nLogicalPageWidth, m_nLogicalPageHeight);
  const int nHeaderTop = m_CharSize.height();
  PrintHeader(dc, nHeaderTop);
  // The headings start three lines below the header, and the body rows follow the fixed-row
  // height.
  int y = nHeaderTop + 3 * m_CharSize.height();
  PrintColumnHeadings(dc, y);
  y += GetFixedRowHeight();
  const int nFirst = m_arPageFirstRows[nPage - 1];
  // A page's rows run up to the first row of the next page, or to the end on the last page.
  const int nEnd =
      nPage < static_cast<int>(m_arPageFirstRows.size()) ? m_arPageFirstRows[nPage] : m_nRows;
  dc.setPen(QPen(ToQColor(m_crGridColour), 0));
  for (int r = nFirst; r < nEnd; ++r) {
    int x = 0;
    for (int c = 0; c < m_nCols; ++c) {
      const GridRect rect{x, y, x + GetColumnWidth(c) - 1, y + GetRowHeight(r) - 1};
      if (c < m_nFixedCols)
        DrawFixedCell(dc, r, c, rect, false);
      else
        DrawCell(dc, r, c, rect, false);
      // The pen is set again after each cell, so the lines do not use whatever pen the cell
      // drawing left.
      dc.setPen(QPen(ToQColor(m_crGridColour), 0));
      // m_nGridLines 1 draws bottom edges, 2 draws right edges, and 3 draws both.
      if (m_nGridLines == 1 || m_nGridLines == 3)
        dc.drawLine(rect.left, rect.bottom, rect.right, rect.bottom);
      if (m_nGridLines == 2 || m_nGridLines == 3)
        dc.drawLine(rect.right, rect.top, rect.right, rect.bottom);
      x = rect.right + 1;
    }
    y += GetRowHeight(r);
  }
  PrintFooter(dc, nPage);
  dc.restore();
  m_bPrinting = false;
}

void CGridCtrl::OnEndPrinting() { m_PrinterFont = QFont(); }

void CGridCtrl::PrintColumnHeadings(QPainter& dc, int nTop) {
  int y = nTop;
  // Every page repeats all the fixed rows as headings, drawing each column as a fixed cell.
  for (int r = 0; r < m_nFixedRows; ++r) {
    int x = 0;
    for (int c = 0; c < m_nCols; ++c) {
      const GridRect rect{x, y, x + GetColumnWidth(c) - 1, y + GetRowHeight(r) - 1};
      DrawFixedCell(dc, r, c, rect, false);
      x = rect.right + 1;
    }
    y += GetRowHeight(r);
  }
}

namespace {
// Header and footer text: the bold print font in black.
void BeginBand(QPainter& dc, const QFont& printFont) {
  QFont bold = printFont;
  bold.setWeight(QFont::Bold);
  dc.save();
  dc.setFont(bold);
  dc.setPen(Qt::black);
}
}  // namespace

void CGridCtrl::PrintHeader(QPainter& dc, int nTop) {
  BeginBand(dc, m_PrinterFont);
  const QRect band(0, nTop, GetVirtualWidth(), 2 * m_CharSize.height());
  dc.drawText(band, Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine, ApplicationTitle());
  QString strParent;
  // The centred text is the title of the nearest ancestor window that has a non-empty title.
  for (QWidget* w = parentWidget(); w && strParent.isEmpty(); w = w->parentWidget())
    strParent = w->windowTitle();
  dc.drawText(band, Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextSingleLine, strParent);
  dc.drawLine(band.left(), band.bottom() + 1, band.right(), band.bottom() + 1);
  dc.restore();
}

void CGridCtrl::PrintFooter(QPainter& dc, int nPage) {
  BeginBand(dc, m_PrinterFont);
  const QRect band(0, m_nLogicalPageHeight - 3 * m_CharSize.height(), GetVirtualWidth(),
                   2 * m_CharSize.height());
  dc.drawLine(band.left(), band.top(), band.right(), band.top());
  dc.drawText(band, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
              QStringLiteral("Page %1 of %2").arg(nPage).arg(m_arPageFirstRows.size()));
  char szTime[128] = {};
  const std::time_t now = std::time(nullptr);
  std::tm tmNow{};
  localtime_r(&now, &tmNow);
  // %c prints the date and time in the current locale's form.
  std::strftime(szTime, sizeof szTime, "%c", &tmNow);
  dc.drawText(band, Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine,
              QString::fromLocal8Bit(szTime));
  dc.restore();
}
