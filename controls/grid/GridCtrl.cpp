/*
 * Draws and scrolls a spreadsheet-style grid on a Qt scroll area, with fixed header rows and
 * columns and a height for each row and a width for each column. The widget paints everything
 * itself: paintEvent calls OnDraw, which erases the background region by region and then draws
 * fixed cells and body cells whose contents come from GetItem. The grid drives its scroll bars
 * itself: OnScrollBarAction turns slider actions into line, page and thumb codes, and OnScroll
 * moves by whole cells, with m_bSettingScroll marking positions the grid sets itself. Colours
 * follow the application palette until a caller changes them, and the font metrics set the margin
 * and the default cell sizes.
 */
#include "controls/grid/GridCtrl.h"

#include <QAction>
#include <QApplication>
#include <QFontMetrics>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>

#include "controls/core/grid/GridNotify.h"
#include "controls/grid/GridDropTarget.h"
#include "controls/grid/GridEditorLink.h"
#include "controls/grid/TitleTip.h"

using namespace grid;

namespace {
// This is the default language source until SetChineseUiSource installs another; the constructor
// reads it once to choose the context menu texts.
bool NotChinese() { return false; }
bool (*g_pfnChineseUi)() = &NotChinese;

// A rectangle given by its left, top and exclusive right and bottom edges.
QRect Ltrb(int l, int t, int r, int b) {
  // Negative widths or heights clamp to zero, so an inverted rectangle becomes empty rather than
  // flipped; e.g. Ltrb(10, 5, 8, 9) gives width 0 and height 4.
  return QRect(l, t, std::max(0, r - l), std::max(0, b - t));
}

// The whole inclusive cell: right and bottom pixels included.
QRect Inclusive(const GridRect& r) { return Ltrb(r.left, r.top, r.right + 1, r.bottom + 1); }

}  // namespace

// Palette colours are read fresh for each cell painted: the selection fill and its text, plus the
// light and dark bevel pens for fixed cells.
struct CGridCtrl::SysColours {
  QColor highlight, highlightText, btnHighlight, dkShadow, light;
};

bool CGridCtrl::IsChineseUi() { return g_pfnChineseUi(); }

void CGridCtrl::SetChineseUiSource(bool (*pfnChineseUi)()) {
  // Null restores the default, so IsChineseUi never calls through a null pointer.
  g_pfnChineseUi = pfnChineseUi ? pfnChineseUi : &NotChinese;
}

QColor CGridCtrl::ToQColor(GridColour cr) {
  // Only red, green and blue are carried across; any alpha is lost.
  return QColor(GridRed(cr), GridGreen(cr), GridBlue(cr));
}

GridColour CGridCtrl::FromQColor(const QColor& c) { return GridRGB(c.red(), c.green(), c.blue()); }

QFont CGridCtrl::ToQFont(const GridFont& lf) {
  // An empty face name takes the application font's family. The height's sign is dropped and it
  // becomes a pixel size of at least 1. The weight falls to one of three steps: 700 and up is
  // bold, 600 and up is demi-bold, and anything lower is normal.
  QFont f = lf.strFace.empty() ? QApplication::font() : QFont(QString::fromStdString(lf.strFace));
  f.setPixelSize(std::max(1, std::abs(lf.nHeight)));
  f.setWeight(lf.nWeight >= 700   ? QFont::Bold
              : lf.nWeight >= 600 ? QFont::DemiBold
                                  : QFont::Normal);
  f.setItalic(lf.bItalic);
  f.setUnderline(lf.bUnderline);
  return f;
}

GridFont CGridCtrl::FromQFont(const QFont& font) {
  GridFont lf;
  lf.strFace = font.family().toStdString();
  // A font sized in points reports a pixelSize() of -1, so its height comes from the font metrics
  // instead.
  lf.nHeight = font.pixelSize() > 0 ? font.pixelSize() : QFontMetrics(font).height();
  // Weights map back only to 700, 600 or 400, so a round trip through ToQFont and FromQFont keeps
  // just those three steps.
  lf.nWeight = font.weight() >= QFont::Bold ? 700 : font.weight() >= QFont::DemiBold ? 600 : 400;
  lf.bItalic = font.italic();
  lf.bUnderline = font.underline();
  return lf;
}

CGridCtrl::CGridCtrl(int nRows, int nCols, int nFixedRows, int nFixedCols, QWidget* pParent)
    : QAbstractScrollArea(pParent) {
  setFocusPolicy(Qt::StrongFocus);
  setFrameStyle(QFrame::Box | QFrame::Plain);
  setLineWidth(1);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
  viewport()->setAutoFillBackground(false);
  connect(horizontalScrollBar(), &QScrollBar::actionTriggered, this,
          [this](int a) { OnScrollBarAction(SB_HORZ, a); });
  connect(verticalScrollBar(), &QScrollBar::actionTriggered, this,
          [this](int a) { OnScrollBarAction(SB_VERT, a); });

  // OnSysColorChange fills the system colour members, which the lines below copy into the text and
  // background colours, so it has to run first.
  OnSysColorChange();
  m_nRowsPerWheelNotch = GetMouseScrollLines();
  m_Logfont = FromQFont(QApplication::font());
  // The window exists at once here, so the first rows and columns already take the font's sizes.
  ApplyFontMetrics(ToQFont(m_Logfont));
  SetRowCount(nRows);
  SetColumnCount(nCols);
  SetFixedRowCount(nFixedRows);
  SetFixedColumnCount(nFixedCols);
  // Each of these colours starts out equal to its system colour. That equality is what lets
  // OnSysColorChange keep it following the palette later.
  m_crTextColour = m_crFixedTextColour = m_crWindowText;
  m_crTextBkColour = m_crWindowColour;
  m_crBkColour = m_crShadow;
  m_crFixedBkColour = m_cr3DFace;

  const bool bChinese = g_pfnChineseUi();
  m_Menu
      .addAction(bChinese ? QStringLiteral("加载 机器预置场景(&E)")
                          : QStringLiteral("Load Machine Preset(&E)"))
      ->setData(ID_GRID_LOAD_PRESET);
  m_Menu
      .addAction(bChinese ? QStringLiteral("另存为 机器预置场景(&I)")
                          : QStringLiteral("Save As Machine Preset(&I)"))
      ->setData(ID_GRID_SAVE_PRESET);
  // The third entry is added with empty text; like the other two, it carries its command id in the
  // action's data.
  m_Menu.addAction(QString())->setData(ID_GRID_DELETE_PRESET);

  // The window exists from here on: register for drops, make the title tip, take the metrics.
  m_pDropTarget = std::make_unique<CGridDropTarget>();
  m_pDropTarget->Register(this);
  // A title tip exists only when m_bTitleTips is set at this point; OnScroll checks for null
  // before hiding it.
  if (m_bTitleTips) {
    m_pTitleTip = std::make_unique<CTitleTip>();
    m_pTitleTip->Create(this);
  }
  ResetScrollBars();
}

CGridCtrl::~CGridCtrl() {
  // Emptying the grid moves the focus away; an owner being torn down must not hear of it.
  blockSignals(true);
  // Open editors report to nobody once the grid is going.
  for (QObject* pChild : viewport()->children())
    if (auto* pLink = dynamic_cast<CGridEditorLink*>(pChild)) pLink->Detach();
  m_pDropTarget.reset();
  m_pTitleTip.reset();
  DeleteAllItems();
}

// A null parent fails and changes nothing. Otherwise every row and column is reset to the default
// height and width, which drops any sizes set before.
bool CGridCtrl::Create(const QRect& rect, QWidget* pParent, int nID) {
  if (!pParent) return false;
  setParent(pParent);
  setGeometry(rect);
  m_nID = nID;
  m_arRowHeights.assign(m_nRows, m_nDefCellHeight);
  m_arColWidths.assign(m_nCols, m_nDefCellWidth);
  ResetScrollBars();
  return true;
}

int CGridCtrl::GetMouseScrollLines() const { return QApplication::wheelScrollLines(); }

CGridCtrl::SysColours CGridCtrl::GetSysColours() const {
  const QPalette pal = QApplication::palette();
  return {pal.color(QPalette::Highlight), pal.color(QPalette::HighlightedText),
          pal.color(QPalette::Light), pal.color(QPalette::Shadow), pal.color(QPalette::Midlight)};
}

void CGridCtrl::OnSysColorChange() {
  const QPalette pal = QApplication::palette();
  const GridColour crWindowText = FromQColor(pal.color(QPalette::Text));
  const GridColour crWindow = FromQColor(pal.color(QPalette::Base));
  const GridColour cr3DFace = FromQColor(pal.color(QPalette::Button));
  const GridColour crShadow = FromQColor(pal.color(QPalette::Dark));
  // Only colours still equal to the system colour they came from follow the system.
  if (m_crTextColour == m_crWindowText) m_crTextColour = crWindowText;
  if (m_crFixedTextColour == m_crWindowText) m_crFixedTextColour = crWindowText;
  if (m_crTextBkColour == m_crWindowColour) m_crTextBkColour = crWindow;
  if (m_crBkColour == m_crShadow) m_crBkColour = crShadow;
  if (m_crFixedBkColour == m_cr3DFace) m_crFixedBkColour = cr3DFace;
  // The stored system colours are updated last, because the comparisons above need the old values.
  // E.g. a text colour still equal to the old window-text colour moves to the new one, while a
  // colour a caller changed stays as it is.
  m_crWindowText = crWindowText;
  m_crWindowColour = crWindow;
  m_cr3DFace = cr3DFace;
  m_crShadow = crShadow;
}

void CGridCtrl::changeEvent(QEvent* e) {
  // A palette change on the widget itself or on the application refreshes the colours and repaints
  // the whole grid.
  if (e->type() == QEvent::PaletteChange || e->type() == QEvent::ApplicationPaletteChange) {
    OnSysColorChange();
    InvalidateAll();
  }
  QAbstractScrollArea::changeEvent(e);
}

// ---- fonts and metrics -----------------------------------------------------------------------

void CGridCtrl::ApplyFontMetrics(const QFont& font) {
  // Three values are passed on: the width of a space, the line height plus leading plus two
  // spaces, and twelve average characters plus two spaces. E.g. a space of 4, a height of 16,
  // leading 0 and an average width of 7 give 4, 24 and 92.
  m_fontGrid = font;
  const QFontMetrics fm(font);
  const int nMargin = fm.horizontalAdvance(QLatin1Char(' '));
  SetFontMetrics(nMargin, fm.height() + std::max(0, fm.leading()) + 2 * nMargin,
                 fm.averageCharWidth() * 12 + 2 * nMargin);
}

// Updates the widget font, then the stored grid font, then the metrics, and finally repaints. The
// second parameter is ignored.
void CGridCtrl::SetFont(const QFont& font, bool) {
  QAbstractScrollArea::setFont(font);
  SetGridFont(FromQFont(font));
  ApplyFontMetrics(font);
  InvalidateAll();
}

// Bold here means demi-bold, the same weight 600 that GetTextExtent uses for fixed cells. A margin
// is added on each side in both directions.
GridSize CGridCtrl::MeasureText(const std::string& strText, bool bBold) const {
  QFont f = m_fontGrid;
  if (bBold) f.setWeight(QFont::DemiBold);
  const QSize s = QFontMetrics(f).size(Qt::TextSingleLine, QString::fromStdString(strText));
  return {s.width() + 2 * m_nMargin, s.height() + 2 * m_nMargin};
}

// Fixed cells are measured at weight 600, the demi-bold that MeasureText uses for bold. The width
// adds two margins per side and the height one.
GridSize CGridCtrl::GetTextExtent(int nRow, int nCol) const {
  GridFont lf = GetItemFont(nRow, nCol);
  if (IsCellFixed(nRow, nCol)) lf.nWeight = 600;
  const QSize s = QFontMetrics(ToQFont(lf))
                      .size(Qt::TextSingleLine, QString::fromStdString(GetItemText(nRow, nCol)));
  return {s.width() + 4 * m_nMargin, s.height() + 2 * m_nMargin};
}

// Takes the widest extent over every row, fixed rows included; with no rows the column gets width
// 0.
bool CGridCtrl::AutoSizeColumn(int nCol) {
  if (nCol < 0 || nCol >= m_nCols) return false;
  int nWidth = 0;
  for (int r = 0; r < m_nRows; ++r) nWidth = std::max(nWidth, GetTextExtent(r, nCol).cx);
  m_arColWidths[nCol] = nWidth;
  ResetScrollBars();
  return true;
}

bool CGridCtrl::AutoSizeRow(int nRow) {
  if (nRow < 0 || nRow >= m_nRows) return false;
  int nHeight = 0;
  for (int c = 0; c < m_nCols; ++c) nHeight = std::max(nHeight, GetTextExtent(nRow, c).cy);
  m_arRowHeights[nRow] = nHeight;
  ResetScrollBars();
  return true;
}

bool CGridCtrl::AutoSizeColumns() {
  for (int c = 0; c < m_nCols; ++c) AutoSizeColumn(c);
  return true;
}

bool CGridCtrl::AutoSizeRows() {
  for (int r = 0; r < m_nRows; ++r) AutoSizeRow(r);
  return true;
}

// Every size is zeroed first so the result can shrink as well as grow. In one pass each column
// takes its widest cell and each row its tallest.
void CGridCtrl::AutoSize() {
  std::fill(m_arColWidths.begin(), m_arColWidths.end(), 0);
  std::fill(m_arRowHeights.begin(), m_arRowHeights.end(), 0);
  for (int r = 0; r < m_nRows; ++r)
    for (int c = 0; c < m_nCols; ++c) {
      const GridSize s = GetTextExtent(r, c);
      m_arColWidths[c] = std::max(m_arColWidths[c], s.cx);
      m_arRowHeights[r] = std::max(m_arRowHeights[r], s.cy);
    }
  ResetScrollBars();
  if (m_bAllowDraw) InvalidateAll();
}

namespace {
// Spreads the difference between the client and the content over the sizes; the remainder goes
// one pixel each to the first entries.
void SpreadToFit(std::vector<int>& sizes, int nClient) {
  // E.g. widths {50,50,50} in a client of 160: d is 10, each is 3 and rest is 1, giving
  // {54,53,53}. With a client of 140, d is -10 and each is -3 (division truncates toward zero),
  // giving {46,47,47}. A shrink is not bounded below.
  if (sizes.empty()) return;
  int nTotal = 0;
  for (int s : sizes) nTotal += s;
  const int n = static_cast<int>(sizes.size());
  const int d = nClient - nTotal;
  const int each = d / n;
  const int rest = std::abs(d) % n;
  for (int i = 0; i < n; ++i) {
    sizes[i] += each;
    if (i < rest) sizes[i] += d > 0 ? 1 : -1;
  }
}
}  // namespace

void CGridCtrl::ExpandColumnsToFit() {
  SpreadToFit(m_arColWidths, GetClientSize().cx);
  if (m_bAllowDraw) InvalidateAll();
}

void CGridCtrl::ExpandRowsToFit() {
  SpreadToFit(m_arRowHeights, GetClientSize().cy);
  if (m_bAllowDraw) InvalidateAll();
}

void CGridCtrl::ExpandToFit() {
  ExpandColumnsToFit();
  ExpandRowsToFit();
  ExpandColumnsToFit();
}

void CGridCtrl::SetRedraw(bool bAllowDraw, bool bResetScrollbars) {
  // Turning drawing back on schedules a full repaint, because InvalidateAll and the cell
  // invalidators do nothing while drawing is off.
  if (bAllowDraw && !m_bAllowDraw) viewport()->update();
  m_bAllowDraw = bAllowDraw;
  if (bResetScrollbars) ResetScrollBars();
}

// ---- painting --------------------------------------------------------------------------------

void CGridCtrl::paintEvent(QPaintEvent* e) {
  // The backing store already double-buffers; nothing is erased before OnDraw paints it all.
  QPainter dc(viewport());
  OnDraw(dc, e->rect());
}

// Invalid rectangles, empty or inverted, are skipped.
void CGridCtrl::FillCellRect(QPainter& dc, const QRect& rc, const QColor& c) const {
  if (rc.isValid()) dc.fillRect(rc, c);
}

// Fills only what the clip box touches. The fixed-column strip runs down to the bottom of the
// visible cells and the fixed-row strip across to their right, the visible body gets the text
// background, and the area past the visible cells gets m_crBkColour. V is filled with the pixel
// box of the visible non-fixed cells.
void CGridCtrl::EraseBkgnd(QPainter& dc, const QRect& rcClip) {
  const int W = GetFixedColumnWidth(), H = GetFixedRowHeight();
  GridRect V;
  GetVisibleNonFixedCellRange(&V);
  const int cl = rcClip.left(), ct = rcClip.top(), cr = rcClip.right() + 1,
            cb = rcClip.bottom() + 1;
  const QColor fixedBk = ToQColor(m_crFixedBkColour), textBk = ToQColor(m_crTextBkColour),
               bk = ToQColor(m_crBkColour);
  if (cl < W && ct < V.bottom) FillCellRect(dc, Ltrb(cl, ct, W, V.bottom), fixedBk);
  if (ct < H && W < cr && cl < V.right) FillCellRect(dc, Ltrb(W - 1, ct, V.right, H), fixedBk);
  const int il = std::max(cl, V.left), it = std::max(ct, V.top), ir = std::min(cr, V.right),
            ib = std::min(cb, V.bottom);
  if (il < ir && it < ib) FillCellRect(dc, Ltrb(std::max(il, W), std::max(it, H), ir, ib), textBk);
  if (V.right < cr) FillCellRect(dc, Ltrb(V.right, ct, cr, cb), bk);
  if (V.bottom < cb && cl < V.right) FillCellRect(dc, Ltrb(cl, V.bottom, V.right, cb), bk);
}

void CGridCtrl::OnDraw(QPainter& dc, const QRect& rcClip) {
  if (rcClip.isEmpty()) return;
  EraseBkgnd(dc, rcClip);
  const int W = GetFixedColumnWidth(), H = GetFixedRowHeight();
  GridRect V;
  const CGridCellRange vis = GetVisibleNonFixedCellRange(&V);
  const int minRow = vis.nMinRow, maxRow = vis.nMaxRow, minCol = vis.nMinCol, maxCol = vis.nMaxCol;
  const int clipL = rcClip.left(), clipT = rcClip.top(), clipR = rcClip.right(),
            clipB = rcClip.bottom();
  GridRect rect;

  // Corner cells are laid out from the origin. rect keeps inclusive edges, so each cell starts one
  // past the previous right or bottom; e.g. widths 40 then 60 give columns at pixels 0..39 and
  // 40..99.
  rect.bottom = -1;
  for (int r = 0; r < m_nFixedRows; ++r) {
    rect.top = rect.bottom + 1;
    rect.bottom = rect.top + GetRowHeight(r) - 1;
    rect.right = -1;
    for (int c = 0; c < m_nFixedCols; ++c) {
      rect.left = rect.right + 1;
      rect.right = rect.left + GetColumnWidth(c) - 1;
      DrawFixedCell(dc, r, c, rect, false);
    }
  }

  // Walks rows and columns from the given edges, skipping cells outside the clip box.
  auto walk = [&](int r0, int r1, int top, int c0, int c1, int left, auto draw) {
    rect.bottom = top - 1;
    for (int r = r0; r <= r1; ++r) {
      rect.top = rect.bottom + 1;
      rect.bottom = rect.top + GetRowHeight(r) - 1;
      // Rows run in increasing y, so once one starts below the clip box, none after it can reach
      // into it.
      if (rect.top > clipB) break;
      if (rect.bottom < clipT) continue;
      rect.right = left - 1;
      for (int c = c0; c <= c1; ++c) {
        rect.left = rect.right + 1;
        rect.right = rect.left + GetColumnWidth(c) - 1;
        if (rect.left > clipR) break;
        if (rect.right < clipL) continue;
        draw(r, c);
      }
    }
  };
  // Draws the fixed columns beside the visible rows, then the fixed rows above the visible
  // columns, then the body cells. Each pass starts from the fixed edge W or H.
  walk(minRow, maxRow, H, 0, m_nFixedCols - 1, 0,
       [&](int r, int c) { DrawFixedCell(dc, r, c, rect, false); });
  walk(0, m_nFixedRows - 1, 0, minCol, maxCol, W,
       [&](int r, int c) { DrawFixedCell(dc, r, c, rect, false); });
  walk(minRow, maxRow, H, minCol, maxCol, W,
       [&](int r, int c) { DrawCell(dc, r, c, rect, false); });

  dc.save();
  dc.setPen(QPen(ToQColor(m_crGridColour), 0));
  // Values 2 and 3 draw vertical lines and values 1 and 3 draw horizontal lines; any other value
  // draws none. Each line sits on the last pixel of its column or row.
  if (m_nGridLines == 2 || m_nGridLines == 3) {
    int x = W;
    for (int c = minCol; c <= maxCol; ++c) {
      x += GetColumnWidth(c);
      if (V.bottom - 1 >= H) dc.drawLine(x - 1, H, x - 1, V.bottom - 1);
    }
  }
  if (m_nGridLines == 1 || m_nGridLines == 3) {
    int y = H;
    for (int r = minRow; r <= maxRow; ++r) {
      y += GetRowHeight(r);
      if (V.right - 1 >= W) dc.drawLine(W, y - 1, V.right - 1, y - 1);
    }
  }
  dc.restore();
}

void CGridCtrl::DrawCellText(QPainter& dc, const std::string& strText, unsigned nFormat,
                             const QRect& rc, const GridFont& lf, const QColor& fg) const {
  if (rc.width() <= 0 || rc.height() <= 0) return;
  const QFont font = ToQFont(lf);
  dc.setFont(font);
  dc.setPen(fg);
  // Centre wins over right. Vertical alignment applies only to single-line text, so multi-line
  // text always aligns to the top.
  int flags = (nFormat & gridfmt::kCenter)  ? Qt::AlignHCenter
              : (nFormat & gridfmt::kRight) ? Qt::AlignRight
                                            : Qt::AlignLeft;
  const bool bSingle = nFormat & gridfmt::kSingleLine;
  if (bSingle && (nFormat & gridfmt::kVCenter))
    flags |= Qt::AlignVCenter;
  else if (bSingle && (nFormat & gridfmt::kBottom))
    flags |= Qt::AlignBottom;
  else
    flags |= Qt::AlignTop;
  if (!bSingle && (nFormat & gridfmt::kWordBreak)) flags |= Qt::TextWordWrap;
  // Without kNoPrefix an ampersand marks a mnemonic and is not drawn itself.
  if (!(nFormat & gridfmt::kNoPrefix)) flags |= Qt::TextShowMnemonic;
  QString text = QString::fromStdString(strText);
  // Line breaks become spaces, so words stay apart on a single line.
  if (bSingle) text.replace(QLatin1Char('\n'), QLatin1Char(' '));
  if (nFormat & gridfmt::kEndEllipsis)
    text = QFontMetrics(font).elidedText(text, Qt::ElideRight, rc.width());
  dc.save();
  // The clip keeps overlong text inside its cell.
  dc.setClipRect(rc, Qt::IntersectClip);
  dc.drawText(rc, flags, text);
  dc.restore();
}

bool CGridCtrl::DrawFixedCell(QPainter& dc, int nRow, int nCol, GridRect rect, bool) {
  if (!m_bAllowDraw) return false;
  GridItemInfo info;
  info.row = nRow;
  info.col = nCol;
  info.mask =
      GRID_MASK_TEXT | GRID_MASK_IMAGE | GRID_MASK_BKCLR | GRID_MASK_FGCLR | GRID_MASK_FORMAT;
  if (!GetItem(info)) return false;
  const SysColours sys = GetSysColours();
  // While printing, the background is left unpainted.
  if (!m_bPrinting)
    FillCellRect(dc, Ltrb(rect.left, rect.top, rect.right, rect.bottom),
                 ToQColor(info.crBkClr == GRID_CLR_DEFAULT ? m_crFixedBkColour : info.crBkClr));
  const QColor fg = ToQColor(info.crFgClr == GRID_CLR_DEFAULT ? m_crFixedTextColour : info.crFgClr);
  dc.save();
  const int l = rect.left, t = rect.top, r = rect.right, b = rect.bottom;
  QRect rcText;
  // Fixed cells in the current cell's row or column draw sunken, and all other fixed cells draw
  // raised. The text box shrinks by the bevel and a margin on each side.
  if (IsValid(m_idCurrentCell) && (m_idCurrentCell.row == nRow || m_idCurrentCell.col == nCol)) {
    // Sunken: dark above and left, light below and right, over the whole cell.
    dc.setPen(QPen(sys.dkShadow, 0));
    dc.drawLine(l, t, r, t);
    dc.drawLine(l, t, l, b);
    dc.setPen(QPen(sys.light, 0));
    dc.drawLine(l + 1, b, r, b);
    dc.drawLine(r, t + 1, r, b);
    rcText = Ltrb(l + 1 + m_nMargin, t + 1, r - m_nMargin, b);
  } else {
    // Raised: highlight along the top and left, dark shadow along the right and bottom.
    dc.setPen(QPen(sys.btnHighlight, 0));
    if (r > l) dc.drawLine(l + 1, t, r, t);
    if (b > t) dc.drawLine(l, t, l, b - 1);
    dc.setPen(QPen(sys.dkShadow, 0));
    if (b > t) dc.drawLine(r, t, r, b - 1);
    if (r > l) dc.drawLine(l + 1, b, r, b);
    rcText = Ltrb(l + 1 + m_nMargin, t + 1, r - 1 - m_nMargin, b - 1);
  }
  DrawCellText(dc, info.strText, info.nFormat, rcText, GetItemFont(nRow, nCol), fg);
  dc.restore();
  return true;
}

bool CGridCtrl::DrawCell(QPainter& dc, int nRow, int nCol, GridRect rect, bool) {
  if (!m_bAllowDraw) return false;
  GridItemInfo info;
  info.row = nRow;
  info.col = nCol;
  info.mask = GRID_MASK_TEXT | GRID_MASK_IMAGE | GRID_MASK_STATE | GRID_MASK_BKCLR |
              GRID_MASK_FGCLR | GRID_MASK_FORMAT;
  if (!GetItem(info)) return false;
  const SysColours sys = GetSysColours();
  const QColor bk = ToQColor(info.crBkClr == GRID_CLR_DEFAULT ? m_crTextBkColour : info.crBkClr);
  QColor fg = ToQColor(info.crFgClr == GRID_CLR_DEFAULT ? m_crTextColour : info.crFgClr);
  dc.save();
  auto frame = [&](const GridRect& rc) {
    // A one-pixel black frame inside the cell, short of its grid lines.
    dc.setPen(QPen(Qt::black, 0));
    dc.setBrush(Qt::NoBrush);
    dc.drawRect(QRect(rc.left, rc.top, rc.right - rc.left - 1, rc.bottom - rc.top - 1));
  };
  GridRect rc = rect;
  // Focus takes precedence over selection. A focused cell keeps its own background, gets a frame,
  // and draws its text one pixel further in; a selected cell takes the palette's highlight
  // colours. While printing, the cell state is ignored.
  if (!m_bPrinting && (info.nState & GRID_STATE_FOCUSED)) {
    FillCellRect(dc, Inclusive(rc), bk);
    frame(rc);
    rc = {rc.left + 1, rc.top + 1, rc.right - 1, rc.bottom - 1};
  } else if (!m_bPrinting && (info.nState & GRID_STATE_SELECTED)) {
    FillCellRect(dc, Inclusive(rc), sys.highlight);
    fg = sys.highlightText;
  } else {
    FillCellRect(dc, Inclusive(rc), bk);
  }
  // The drop-highlight frame uses the full cell rectangle, whatever the focus frame did.
  if (!m_bPrinting && (info.nState & GRID_STATE_DROPHILITED)) frame(rect);
  DrawCellText(dc, info.strText, info.nFormat,
               Ltrb(rc.left + m_nMargin, rc.top, rc.right - m_nMargin, rc.bottom),
               GetItemFont(nRow, nCol), fg);
  dc.restore();
  return true;
}

bool CGridCtrl::RedrawCell(int nRow, int nCol) {
  GridRect rect;
  // Repaints at once when the viewport is visible, so the change shows before the call returns; a
  // hidden viewport only queues an update.
  if (!m_bAllowDraw || !IsCellVisible(nRow, nCol) || !GetCellRect(nRow, nCol, rect)) return false;
  // Painting happens in paint events only: repaint the cell now, lines included.
  const QRect rc = Inclusive(rect);
  if (viewport()->isVisible())
    viewport()->repaint(rc);
  else
    viewport()->update(rc);
  return true;
}

bool CGridCtrl::RedrawRow(int nRow) {
  bool bAll = true;
  // Every cell is tried even after one fails, because RedrawCell runs before the &&. The result is
  // true only if all of them succeeded.
  for (int c = 0; c < m_nCols; ++c) bAll = RedrawCell(nRow, c) && bAll;
  return bAll;
}

bool CGridCtrl::RedrawColumn(int nCol) {
  bool bAll = true;
  for (int r = 0; r < m_nRows; ++r) bAll = RedrawCell(r, nCol) && bAll;
  return bAll;
}

bool CGridCtrl::InvalidateCellRect(const CGridCellId& cell) {
  GridRect rect;
  if (!m_bAllowDraw || !IsCellVisible(cell) || !GetCellRect(cell.row, cell.col, rect)) return false;
  // Unlike RedrawCell, this only queues the area, one pixel wider and taller than the inclusive
  // cell.
  viewport()->update(Inclusive(rect).adjusted(0, 0, 1, 1));
  return true;
}

bool CGridCtrl::InvalidateCellRect(const CGridCellRange& range) {
  if (!IsValid(range) || !m_bAllowDraw) return false;
  // Only the part of the range inside the visible non-fixed cells is invalidated.
  const CGridCellRange vis = range.Intersect(GetVisibleNonFixedCellRange());
  GridRect rect;
  if (!GetCellRangeRect(vis, rect)) return false;
  viewport()->update(Inclusive(rect).adjusted(0, 0, 1, 1));
  return true;
}

void CGridCtrl::InvalidateAll() {
  if (m_bAllowDraw) viewport()->update();
}

// ---- scrolling -------------------------------------------------------------------------------

GridSize CGridCtrl::GetClientSize() const { return {viewport()->width(), viewport()->height()}; }

int CGridCtrl::GetScrollPos32(int nBar, bool bGetTrackPos) const {
  const QScrollBar* sb = nBar == SB_VERT ? verticalScrollBar() : horizontalScrollBar();
  // The track position is where the slider is being dragged, and it can differ from value() until
  // the drag is applied.
  return bGetTrackPos ? sb->sliderPosition() : sb->value();
}

bool CGridCtrl::SetScrollPos32(int nBar, int nPos, bool) {
  QScrollBar* sb = nBar == SB_VERT ? verticalScrollBar() : horizontalScrollBar();
  // m_bSettingScroll marks the move as the grid's own. Setting the slider afterwards brings it
  // onto the clamped value; e.g. setValue(500) on a range of 0..300 leaves both at 300.
  m_bSettingScroll = true;
  sb->setValue(nPos);
  sb->setSliderPosition(sb->value());
  m_bSettingScroll = false;
  return true;
}

void CGridCtrl::ApplyScrollRanges(int nHPage, int nHMax, int nVPage, int nVMax) {
  // The maxima count like a scroll range whose page is shown whole: the last position is the
  // maximum less the page plus one.
  m_bSettingScroll = true;
  // E.g. a page of 400 and a maximum of 999 give a range of 0..600.
  horizontalScrollBar()->setPageStep(nHPage);
  horizontalScrollBar()->setRange(0, std::max(0, nHMax - nHPage + 1));
  verticalScrollBar()->setPageStep(nVPage);
  verticalScrollBar()->setRange(0, std::max(0, nVMax - nVPage + 1));
  m_bSettingScroll = false;
}

void CGridCtrl::scrollContentsBy(int, int) {
  // Scrolling moves by whole cells in OnHScroll and OnVScroll, which repaint what they uncover.
}

void CGridCtrl::OnScrollBarAction(int nBar, int nAction) {
  QScrollBar* sb = nBar == SB_VERT ? verticalScrollBar() : horizontalScrollBar();
  const int nTrack = sb->sliderPosition();
  int nCode = -1;
  switch (nAction) {
    case QAbstractSlider::SliderSingleStepSub:
      nCode = SB_LINEUP;
      break;
    case QAbstractSlider::SliderSingleStepAdd:
      nCode = SB_LINEDOWN;
      break;
    case QAbstractSlider::SliderPageStepSub:
      nCode = SB_PAGEUP;
      break;
    case QAbstractSlider::SliderPageStepAdd:
      nCode = SB_PAGEDOWN;
      break;
    case QAbstractSlider::SliderToMinimum:
      nCode = SB_TOP;
      break;
    case QAbstractSlider::SliderToMaximum:
      nCode = SB_BOTTOM;
      break;
    case QAbstractSlider::SliderMove:
      nCode = SB_THUMBTRACK;
      break;
    default:
      break;
  }
  // The slider has moved its own way already; put it back and scroll by the grid's rules.
  sb->setSliderPosition(sb->value());
  // During a drag the slider is put back where the user holds it, so OnScroll can read it as the
  // track position.
  if (nCode == SB_THUMBTRACK) {
    m_bSettingScroll = true;
    sb->setSliderPosition(nTrack);
    m_bSettingScroll = false;
  }
  if (nCode >= 0) {
    if (nBar == SB_VERT)
      OnVScroll(nCode);
    else
      OnHScroll(nCode);
  }
  // Afterwards the slider sits on the value the grid chose.
  sb->setSliderPosition(sb->value());
}

void CGridCtrl::OnHScroll(int nSBCode) { OnScroll(SB_HORZ, nSBCode); }

void CGridCtrl::OnVScroll(int nSBCode) { OnScroll(SB_VERT, nSBCode); }

// Both bars work alike: along columns right of the fixed columns, or along rows below the fixed
// rows. Line steps move by one whole cell and shift the pixels already drawn.
void CGridCtrl::OnScroll(int nBar, int nSBCode) {
  // Any scroll takes the focus and hides the title tip.
  if (!hasFocus()) setFocus();
  if (m_pTitleTip) m_pTitleTip->Hide();
  const bool bVert = nBar == SB_VERT;
  const int nFixed = bVert ? GetFixedRowHeight() : GetFixedColumnWidth();
  const QRect rc = viewport()->rect();
  const int nClient = bVert ? rc.height() : rc.width();
  const int nMax = bVert ? m_nVScrollMax : m_nHScrollMax;
  const int nFirst = bVert ? m_nFixedRows : m_nFixedCols;
  const int P = GetScrollPos32(nBar);
  const CGridCellId tl = GetTopleftNonFixedCell();
  const int nTop = bVert ? tl.row : tl.col;
  auto size = [&](int i) { return bVert ? GetRowHeight(i) : GetColumnWidth(i); };
  // Only the part past the fixed rows (or columns) moves; the fixed strip stays where it is.
  const QRect rcScroll = bVert ? QRect(0, nFixed, rc.width(), std::max(0, rc.height() - nFixed))
                               : QRect(nFixed, 0, std::max(0, rc.width() - nFixed), rc.height());
  auto shift = [&](int d) {
    if (bVert)
      viewport()->scroll(0, d, rcScroll);
    else
      viewport()->scroll(d, 0, rcScroll);
  };
  switch (nSBCode) {
    case SB_LINEUP:
      // Steps back by the size of the cell just before the first one shown, so the view stays on
      // cell edges. E.g. if that row is 30 pixels high, the position falls by 30 and the drawn
      // pixels move down 30.
      if (P > 0 && nTop > nFirst) {
        const int d = size(nTop - 1);
        SetScrollPos32(nBar, std::max(0, P - d));
        shift(d);
      }
      break;
    case SB_LINEDOWN:
      if (P < nMax) {
        const int d = size(nTop);
        SetScrollPos32(nBar, P + d);
        // If the bar was already at its end and clamped the new position, nothing moved and no
        // pixels are shifted.
        if (GetScrollPos32(nBar) == P) break;
        shift(-d);
      }
      break;
    case SB_PAGEUP:
      if (P > 0) {
        // A page is the client size less the fixed strip. The uncovered area is repainted whole
        // rather than shifted.
        SetScrollPos32(nBar, std::max(0, P - (nClient - nFixed)));
        viewport()->update(rcScroll);
      }
      break;
    case SB_PAGEDOWN:
      if (P < nMax) {
        SetScrollPos32(nBar, std::min(nMax, P + (nClient - nFixed)));
        viewport()->update(rcScroll);
      }
      break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
      SetScrollPos32(nBar, GetScrollPos32(nBar, true));
      // Repaints only when the drag changed which cell is first.
      if (!(GetTopleftNonFixedCell() == tl)) viewport()->update(rcScroll);
      break;
    case SB_TOP:
      if (P > 0) {
        SetScrollPos32(nBar, 0);
        InvalidateAll();
      }
      break;
    case SB_BOTTOM:
      if (P < nMax) {
        SetScrollPos32(nBar, nMax);
        InvalidateAll();
      }
      break;
    default:
      break;
  }
}

void CGridCtrl::resizeEvent(QResizeEvent* e) {
  // m_bInSize ignores a resize that arrives while another one is being handled.
  if (m_bInSize) return;
  m_bInSize = true;
  QAbstractScrollArea::resizeEvent(e);
  ResetScrollBars();
  m_bInSize = false;
}

// Scrolls one cell per row or column the target lies beyond the visible range, counted from the
// range taken before scrolling. It then steps once more on each axis whose edge still reaches past
// the client.
void CGridCtrl::EnsureVisible(int nRow, int nCol) {
  const CGridCellRange vis = GetVisibleNonFixedCellRange();
  for (int i = nCol - vis.nMaxCol; i > 0; --i) OnHScroll(SB_LINERIGHT);
  for (int i = vis.nMinCol - nCol; i > 0; --i) OnHScroll(SB_LINELEFT);
  for (int i = nRow - vis.nMaxRow; i > 0; --i) OnVScroll(SB_LINEDOWN);
  for (int i = vis.nMinRow - nRow; i > 0; --i) OnVScroll(SB_LINEUP);
  GridRect rect;
  if (GetCellRect(nRow, nCol, rect)) {
    const GridSize client = GetClientSize();
    if (rect.right > client.cx) OnHScroll(SB_LINERIGHT);
    if (rect.bottom > client.cy) OnVScroll(SB_LINEDOWN);
  }
}

// ---- notifications ---------------------------------------------------------------------------

void CGridCtrl::SendMessageToParent(int nRow, int nCol, int nCode) const {
  // Without a parent nothing is sent. Otherwise gridNotify carries the grid's id, the code and the
  // cell.
  if (!parentWidget()) return;
  emit const_cast<CGridCtrl*>(this)->gridNotify(m_nID, nCode, nRow, nCol);
}
