/*
 * Wraps a table widget as a report list. The custom header holds the titles and the per-column
 * alignment digits, and the colour table holds the background and text records. A delegate routes
 * the painting of every cell to DrawCell, which resolves that cell's colours and draws its text
 * with the header's digit. Inserting a column appends its title and digit to the header's lists
 * whatever index is given, so those lists follow insertion order while the table's columns follow
 * the index.
 */
#include "controls/ListCtrlCl.h"

#include <QKeyEvent>
#include <QPainter>
#include <QStyledItemDelegate>

#include "controls/ListFonts.h"
#include "controls/SystemColors.h"

using namespace lumora::controls;

namespace {
// Colours are kept as 24-bit 0xRRGGBB; the mask discards alpha.
Rgb ToRgb(const QColor& c) { return c.rgb() & 0xFFFFFF; }

// The list owns this delegate as its Qt parent. Of the style option it passes on only the
// rectangle and the selected flag.
class CellPainter final : public QStyledItemDelegate {
 public:
  explicit CellPainter(CListCtrlCl* list) : QStyledItemDelegate(list), m_list(list) {}
  void paint(QPainter* p, const QStyleOptionViewItem& opt,
             const QModelIndex& index) const override {
    m_list->DrawCell(*p, opt.rect, index.row(), index.column(), opt.state & QStyle::State_Selected);
  }

 private:
  CListCtrlCl* m_list;
};
}  // namespace

CListCtrlCl::CListCtrlCl(QWidget* parent)
    : QTableWidget(parent), m_pHeader(new CHeaderCtrlCl(this)) {
  setHorizontalHeader(m_pHeader);
  verticalHeader()->hide();
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  verticalHeader()->setMinimumSectionSize(1);
  // The starting default row height is remembered so that SetRowHeight(0) can restore it.
  m_nOwnRowHeight = verticalHeader()->defaultSectionSize();
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setShowGrid(false);
  setWordWrap(false);
  setItemDelegate(new CellPainter(this));
}

int CListCtrlCl::InsertColumn(int nCol, const QString& strTitle, int nFormat, int nWidth, int) {
  m_pHeader->m_titles.append(strTitle);
  // LVCFMT_LEFT gives '0' and LVCFMT_RIGHT gives '2'; any other format, LVCFMT_CENTER included,
  // gives '1'.
  m_pHeader->m_strAlign.append(nFormat == LVCFMT_LEFT ? '0' : nFormat == LVCFMT_RIGHT ? '2' : '1');
  // The index is clamped, so 7 with three columns appends at 3 and -1 inserts at 0; the index
  // actually used is returned.
  nCol = std::clamp(nCol, 0, columnCount());
  insertColumn(nCol);
  setColumnWidth(nCol, nWidth);
  return nCol;
}

int CListCtrlCl::InsertItem(int nRow, const QString& strText) {
  nRow = std::clamp(nRow, 0, rowCount());
  insertRow(nRow);
  // Only column 0 gets an item here; the other cells stay empty, and GetItemText returns an empty
  // string for them until SetItemText fills them.
  setItem(nRow, 0, new QTableWidgetItem(strText));
  return nRow;
}

bool CListCtrlCl::SetItemText(int nRow, int nCol, const QString& strText) {
  // An out-of-range cell returns false and creates nothing.
  if (nRow < 0 || nRow >= rowCount() || nCol < 0 || nCol >= columnCount()) return false;
  if (QTableWidgetItem* it = item(nRow, nCol))
    it->setText(strText);
  else
    setItem(nRow, nCol, new QTableWidgetItem(strText));
  return true;
}

QString CListCtrlCl::GetItemText(int nRow, int nCol) const {
  const QTableWidgetItem* it = item(nRow, nCol);
  return it ? it->text() : QString();
}

void CListCtrlCl::SetExtendedStyle(unsigned dwStyle) {
  // Both flags are set on each call, so a style without LVS_EX_GRIDLINES turns the grid off.
  setShowGrid(dwStyle & LVS_EX_GRIDLINES);
  setSelectionBehavior((dwStyle & LVS_EX_FULLROWSELECT) ? SelectRows : SelectItems);
}

void CListCtrlCl::SetBkColor(const QColor& clr) {
  m_clrBk = clr;
  QPalette pal = palette();
  pal.setColor(QPalette::Base, clr);
  setPalette(pal);
}

void CListCtrlCl::SetRowHeight(int nHeight) {
  // Zero or a negative height goes back to the remembered starting height.
  verticalHeader()->setDefaultSectionSize(nHeight > 0 ? nHeight : m_nOwnRowHeight);
}

bool CListCtrlCl::SetTextColor(const QColor& clr) {
  m_colors.text = ToRgb(clr);
  return true;
}

void CListCtrlCl::SetSingleCellBkColor(int nCol, int nRow, const QColor& clr) {
  // Clearing first keeps at most one single-cell background record.
  m_colors.cellBk.Clear();
  m_colors.cellBk.Append(nRow, nCol, ToRgb(clr));
}

void CListCtrlCl::SetColumnBkColor(int nCol, const QColor& clr) {
  m_colors.columnBk.Append(-1, nCol, ToRgb(clr));
}

void CListCtrlCl::SetRowBkColor(int nRow, const QColor& clr) {
  // One cell record is added for each column present now; columns inserted later get none for this
  // row.
  for (int c = 0; c < m_pHeader->count(); ++c) m_colors.cellBk.Append(nRow, c, ToRgb(clr));
}

void CListCtrlCl::SetColumnTextColor(int nCol, const QColor& clr) {
  m_colors.columnText.Append(-1, nCol, ToRgb(clr));
}

void CListCtrlCl::SetSingleCellTextColor(int nCol, int nRow, const QColor& clr) {
  m_colors.cellText.Clear();
  m_colors.cellText.Append(nRow, nCol, ToRgb(clr));
}

void CListCtrlCl::SetRowTextColor(int nRow, const QColor& clr) {
  for (int c = 0; c < m_pHeader->count(); ++c) m_colors.cellText.Append(nRow, c, ToRgb(clr));
}

namespace {
// The caller's colour is written only when a record exists, otherwise it is left as passed in.
bool Found(std::optional<Rgb> found, QColor& clr) {
  if (found) clr = QColor::fromRgb(*found);
  return found.has_value();
}
}  // namespace

bool CListCtrlCl::FindColumnBkColor(int nCol, QColor& clr) const {
  return Found(m_colors.columnBk.FindColumn(nCol), clr);
}
bool CListCtrlCl::FindColumnTextColor(int nCol, QColor& clr) const {
  return Found(m_colors.columnText.FindColumn(nCol), clr);
}
bool CListCtrlCl::FindCellBkColor(int nCol, int nRow, QColor& clr) const {
  return Found(m_colors.cellBk.FindCell(nCol, nRow), clr);
}
bool CListCtrlCl::FindCellTextColor(int nCol, int nRow, QColor& clr) const {
  return Found(m_colors.cellText.FindCell(nCol, nRow), clr);
}

void CListCtrlCl::SetHeaderBkColor(int nRed, int nGreen, int nBlue, int nStep) {
  m_pHeader->m_nRed = nRed;
  m_pHeader->m_nGreen = nGreen;
  m_pHeader->m_nBlue = nBlue;
  m_pHeader->m_nStep = nStep;
}

void CListCtrlCl::SetHeaderHeight(float fFactor) {
  m_pHeader->m_fHeightFactor = fFactor;
  m_pHeader->updateGeometry();
  updateGeometries();
}

void CListCtrlCl::SetHeaderTextColor(const QColor& clr) { m_pHeader->m_clrText = clr; }

bool CListCtrlCl::ClearColumnTitles() {
  m_pHeader->m_titles.clear();
  return true;
}

void CListCtrlCl::DrawCell(QPainter& p, const QRect& rcCell, int nRow, int nCol,
                           bool bSelected) const {
  // The list's background and the system highlight colour are handed to Resolve as the fallback
  // colours.
  const CellColours c = m_colors.Resolve(nRow, nCol, bSelected, ToRgb(m_clrBk),
                                         ToRgb(SystemColor(SysColor::Highlight)));
  p.fillRect(rcCell, QColor::fromRgb(c.background));
  const QFont font = ListCellFont();
  // A column without an alignment digit is centred.
  const QChar digit =
      nCol < m_pHeader->m_strAlign.size() ? m_pHeader->m_strAlign[nCol] : QChar('1');
  // The text is drawn top-aligned in a rectangle shifted down by half the spare height: a 24-pixel
  // cell with a 16-pixel font moves it down 4.
  QRect r = rcCell.translated(0, (rcCell.height() - QFontMetrics(font).height()) / 2);
  // Saving and restoring leaves the view's painter as it was for the other cells.
  p.save();
  p.setFont(font);
  p.setPen(QColor::fromRgb(c.text));
  p.drawText(r, AlignmentFromDigit(digit) | Qt::AlignTop, GetItemText(nRow, nCol));
  p.restore();
}

void CListCtrlCl::keyPressEvent(QKeyEvent* event) {
  // The list is a table to look at: only Page Up still moves through it.
  switch (event->key()) {
    case Qt::Key_Tab:
    case Qt::Key_PageDown:
    case Qt::Key_End:
    case Qt::Key_Home:
    case Qt::Key_Left:
    case Qt::Key_Up:
    case Qt::Key_Right:
    case Qt::Key_Down:
    case Qt::Key_Delete:
      // Accepting the key stops it here, so neither the table nor the parent acts on it.
      event->accept();
      return;
    default:
      QTableWidget::keyPressEvent(event);
  }
}
