#pragma once
// CGridCtrl: the table widget. The cells, the selection and the geometry live in CGridModel; this
// class paints them into a scroll area (only the damaged region), scrolls by whole cells, answers
// the mouse and the keyboard, runs the in-place editor, the clipboard and drag and drop, and
// prints. What it reports to its owner arrives as the signals below.
#include <QAbstractScrollArea>
#include <QFont>
#include <QMenu>
#include <QPointer>
#include <memory>
#include <vector>

#include "controls/core/grid/GridModel.h"

class QMimeData;
class QPainter;
class QPrinter;
class CTitleTip;
class CGridDropTarget;

class CGridCtrl : public QAbstractScrollArea, public CGridModel {
  Q_OBJECT

 public:
  explicit CGridCtrl(int nRows = 0, int nCols = 0, int nFixedRows = 0, int nFixedCols = 0,
                     QWidget* pParent = nullptr);
  ~CGridCtrl() override;

  // Places the grid on its owner with a control id, as a dialog's control would be.
  bool Create(const QRect& rect, QWidget* pParent, int nID);
  void SetDlgCtrlID(int nID) { m_nID = nID; }
  int GetDlgCtrlID() const { return m_nID; }

  // Where the menu texts learn the interface language; the shell points it at its own flag.
  static void SetChineseUiSource(bool (*pfnChineseUi)());

  // Fonts and metrics.
  void SetFont(const QFont& font, bool bRedraw = true);
  QFont GetFont() const { return m_fontGrid; }
  GridSize GetTextExtent(int nRow, int nCol) const;
  GridSize MeasureText(const std::string& strText, bool bBold) const override;
  bool AutoSizeColumn(int nCol);
  bool AutoSizeRow(int nRow);
  bool AutoSizeColumns() override;
  bool AutoSizeRows();
  void AutoSize();
  void ExpandColumnsToFit();
  void ExpandRowsToFit();
  void ExpandToFit();
  void SetRedraw(bool bAllowDraw, bool bResetScrollbars = false);

  // Drawing.
  virtual void OnDraw(QPainter& dc, const QRect& rcClip);
  virtual bool DrawFixedCell(QPainter& dc, int nRow, int nCol, GridRect rect, bool bEraseBk);
  virtual bool DrawCell(QPainter& dc, int nRow, int nCol, GridRect rect, bool bEraseBk);
  void EraseBkgnd(QPainter& dc, const QRect& rcClip);
  bool RedrawCell(int nRow, int nCol) override;
  bool RedrawRow(int nRow);
  bool RedrawColumn(int nCol);
  bool InvalidateCellRect(const CGridCellId& cell) override;
  bool InvalidateCellRect(const CGridCellRange& range);

  // Scrolling.
  void OnHScroll(int nSBCode);
  void OnVScroll(int nSBCode);
  void EnsureVisible(int nRow, int nCol);
  void EnsureVisible(const CGridCellId& cell) { EnsureVisible(cell.row, cell.col); }
  bool HasWindow() const override { return true; }
  GridSize GetClientSize() const override;
  int GetScrollPos32(int nBar, bool bGetTrackPos = false) const override;
  bool SetScrollPos32(int nBar, int nPos, bool bRedraw = true) override;
  int GetMouseScrollLines() const;

  // Mouse and keyboard, in client coordinates; the Qt event handlers call these.
  void OnLButtonDown(GridPoint pt, Qt::KeyboardModifiers mods);
  void OnLButtonUp(GridPoint pt);
  void OnLButtonDblClk(GridPoint pt);
  void OnRButtonDown(GridPoint pt, Qt::KeyboardModifiers mods);
  void OnMouseWheel(int nDelta);
  void OnKeyDown(unsigned nChar, Qt::KeyboardModifiers mods);
  void OnChar(unsigned nChar, Qt::KeyboardModifiers mods);
  int GetMouseMode() const { return m_MouseMode; }
  CTitleTip* GetTitleTip() const { return m_pTitleTip.get(); }

  // Editing.
  virtual void OnEditCell(int nRow, int nCol, unsigned nChar);
  virtual void CreateInPlaceEditControl(const GridRect& rect, unsigned nStyle, int nID, int nRow,
                                        int nCol, const std::string& strText, unsigned nChar);
  virtual void OnEndEditCell(int nRow, int nCol, const std::string& strText);
  void OnEndInPlaceEdit(const GridItemInfo& info);

  // Clipboard and selection commands.
  virtual void OnEditCut();
  virtual void OnEditCopy();
  virtual void OnEditPaste();
  virtual void OnEditSelectAll();
  bool OnUpdateEditCopy() const;
  bool OnUpdateEditCut() const;
  bool OnUpdateEditPaste() const;
  bool OnUpdateEditSelectAll() const { return m_bEnableSelection; }

  // Drag and drop; the drop target forwards the viewport's drag events here.
  Qt::DropAction OnDragEnter(const QMimeData* pData, Qt::KeyboardModifiers mods, GridPoint pt);
  Qt::DropAction OnDragOver(const QMimeData* pData, Qt::KeyboardModifiers mods, GridPoint pt);
  void OnDragLeave();
  bool OnDrop(const QMimeData* pData, Qt::DropAction action, GridPoint pt);
  void OnBeginDrag();
  virtual QPixmap CreateDragImage(QPoint* pHotSpot);

  virtual void OnFixedRowClick(const CGridCellId& cell);
  virtual void OnFixedColumnClick(const CGridCellId& cell);

  // Printing. Print asks for a printer; PrintTo prints on one already set up; the page steps
  // work on any painter given the paper size in its pixels.
  void Print();
  bool PrintTo(QPrinter& printer);
  virtual bool OnBeginPrinting(QPainter& dc, const QRect& rcPaper);
  virtual void OnPrint(QPainter& dc, int nPage);
  virtual void OnEndPrinting();
  int GetPrintPageCount() const { return static_cast<int>(m_arPageFirstRows.size()); }
  virtual void PrintColumnHeadings(QPainter& dc, int nTop);
  virtual void PrintHeader(QPainter& dc, int nTop);
  virtual void PrintFooter(QPainter& dc, int nPage);

  static QColor ToQColor(GridColour cr);
  static GridColour FromQColor(const QColor& c);
  static QFont ToQFont(const GridFont& lf);
  static GridFont FromQFont(const QFont& font);

 signals:
  // A notify code for the owner, with the cell it concerns.
  void gridNotify(int nID, int nCode, int nRow, int nCol);
  // Posted after every left-button release on a cell, as a button click of the grid.
  void clicked(int nID);
  // A command chosen from the context menu, for the owner.
  void menuCommand(int nCommand);

 protected:
  // The context menu runs here; tests answer it without a real pop-up.
  virtual int TrackContextMenu(QMenu& menu, const QPoint& ptGlobal);
  // Runs the drag; tests deliver the data to another grid themselves.
  virtual Qt::DropAction DoDragDrop(std::unique_ptr<QMimeData> pData);

  void SendMessageToParent(int nRow, int nCol, int nCode) const override;
  void InvalidateAll() override;
  void ApplyScrollRanges(int nHPage, int nHMax, int nVPage, int nVMax) override;
  void OnSysColorChange();

  void paintEvent(QPaintEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void scrollContentsBy(int dx, int dy) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void wheelEvent(QWheelEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  bool focusNextPrevChild(bool bNext) override;
  void changeEvent(QEvent* e) override;

  int m_nID = 0;
  int m_nRowsPerWheelNotch = 3;
  bool m_bPrinting = false;
  QFont m_fontGrid;
  QMenu m_Menu;
  std::unique_ptr<CTitleTip> m_pTitleTip;
  std::unique_ptr<CGridDropTarget> m_pDropTarget;

 private:
  struct SysColours;
  static bool IsChineseUi();
  SysColours GetSysColours() const;
  void ApplyFontMetrics(const QFont& font);
  void OnScroll(int nBar, int nSBCode);
  void OnScrollBarAction(int nBar, int nAction);
  void FillCellRect(QPainter& dc, const QRect& rc, const QColor& c) const;
  void DrawCellText(QPainter& dc, const std::string& strText, unsigned nFormat, const QRect& rc,
                    const GridFont& lf, const QColor& fg) const;

  bool m_bSettingScroll = false;
  bool m_bInSize = false;
  // Printing metrics: character size, logical page and the first row of each page.
  QSize m_CharSize;
  int m_nLogicalPageWidth = 0;
  int m_nLogicalPageHeight = 0;
  int m_nPageHeight = 0;
  std::vector<int> m_arPageFirstRows;
  QFont m_PrinterFont;
  QRect m_rcPaper;
};
