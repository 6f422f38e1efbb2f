/*
 * Draws a row of tabs above a page area and tracks which tab the pointer is over, in one of three
 * modes. kSystem lets the widget style draw each whole tab. kOwnerItems lets the style draw each
 * tab's shape and a derived DrawItem fill it. kSelfPainted hands the main border, every tab and
 * every tab border to the derived class's virtual drawing operations. Tab geometry is worked out
 * on demand from m_sizeItem or the caption widths, so GetItemRect, GetDisplayRect and the paint
 * always agree. Each setter repaints, and each paint erases the background before laying the tabs
 * over it.
 */
#include "controls/BaseTabCtrl.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionTab>

#include "controls/SystemColors.h"

using namespace lumora::controls;

namespace {
// The strip above the tab row and the frame's margin around the page area.
constexpr int kTopStrip = 2;
// Tab height used while SetItemSize has given no positive height.
constexpr int kDefaultTabHeight = 20;
// Added to a caption's text width when tabs are sized from their captions.
constexpr int kCaptionPadding = 12;
}  // namespace

CBaseTabCtrl::CBaseTabCtrl(int nDrawMode, QWidget* parent) : QWidget(parent) {
  // Lets mouseMoveEvent see moves with no button held, which the hot tracking needs.
  setMouseTracking(true);
  // A mode outside 0..2 is refused here, leaving kSystem from the member initializer.
  SetDrawMode(nDrawMode);
}

void CBaseTabCtrl::SetBkColor(const QColor& clr) {
  m_clrBk = clr;
  update();
}

bool CBaseTabCtrl::SetDrawMode(int nMode) {
  if (nMode < kSystem || nMode > kSelfPainted) return false;
  m_nDrawMode = nMode;
  update();
  return true;
}

int CBaseTabCtrl::InsertItem(int nIndex, const QString& strText, int nImage) {
  // Clamped to 0..count, so a negative index inserts at the front and a large one appends. Only
  // the first insert selects tab 0; later inserts keep m_nCurSel as a number, so inserting before
  // the selected tab moves the selection to its neighbour.
  nIndex = std::clamp(nIndex, 0, GetItemCount());
  m_tabs.insert(m_tabs.begin() + nIndex, Tab{strText, nImage});
  if (m_nCurSel < 0) m_nCurSel = 0;
  update();
  return nIndex;
}

void CBaseTabCtrl::SetCurSel(int nIndex) {
  // Out-of-range indices, -1 included, are ignored, so this cannot clear the selection.
  if (nIndex < 0 || nIndex >= GetItemCount()) return;
  m_nCurSel = nIndex;
  update();
}

void CBaseTabCtrl::SetItemSize(const QSize& size) {
  m_sizeItem = size;
  update();
}

QString CBaseTabCtrl::GetItemText(int nIndex) const {
  return (nIndex >= 0 && nIndex < GetItemCount()) ? m_tabs[size_t(nIndex)].text : QString();
}

int CBaseTabCtrl::GetItemImage(int nIndex) const {
  return (nIndex >= 0 && nIndex < GetItemCount()) ? m_tabs[size_t(nIndex)].image : -1;
}

QRect CBaseTabCtrl::GetItemRect(int nIndex) const {
  if (nIndex < 0 || nIndex >= GetItemCount()) return {};
  const int h = m_sizeItem.height() > 0 ? m_sizeItem.height() : kDefaultTabHeight;
  int x = kTopStrip;
  // Tabs run left to right from x = kTopStrip, each as wide as the fixed item width or its caption
  // plus kCaptionPadding. The loop ends at nIndex, which the check above keeps in range. Example:
  // captions 50 and 30 px wide give tab 1 x = 2 + 62 = 64 and width 42.
  for (int i = 0;; ++i) {
    const int w = m_sizeItem.width() > 0
                      ? m_sizeItem.width()
                      : fontMetrics().horizontalAdvance(m_tabs[size_t(i)].text) + kCaptionPadding;
    if (i == nIndex) return QRect(x, kTopStrip, w, h);
    x += w;
  }
}

int CBaseTabCtrl::TabsBottom() const {
  // All tabs share one top and height, so tab 0's bottom serves for the whole row.
  return m_tabs.empty() ? kTopStrip : GetItemRect(0).bottom() + 1;
}

QRect CBaseTabCtrl::GetDisplayRect() const {
  // Example: default 20 px tabs give TabsBottom 2 + 20 = 22, so the pages start at y = 24, inset 2
  // px on the other sides.
  return rect().adjusted(kTopStrip, TabsBottom() + 2, -kTopStrip, -kTopStrip);
}

QColor CBaseTabCtrl::EffectiveBkColor() const {
  return m_clrBk.isValid() ? m_clrBk : SystemColor(SysColor::BtnFace);
}

// The base class draws nothing for kOwnerItems or kSelfPainted. These assert in debug builds, so a
// derived class must override them before using those modes.
void CBaseTabCtrl::DrawItem(TabDrawItem&) { Q_ASSERT(!"DrawItem needs a derived class"); }
void CBaseTabCtrl::DrawMainBorder(TabDrawItem&) {
  Q_ASSERT(!"DrawMainBorder needs a derived class");
}
void CBaseTabCtrl::DrawItemBorder(TabDrawItem&) {
  Q_ASSERT(!"DrawItemBorder needs a derived class");
}
QColor CBaseTabCtrl::GetTabColor(bool) const { return QColor(255, 0, 0); }
QColor CBaseTabCtrl::GetTabTextColor(bool) const { return SystemColor(SysColor::WindowText); }

void CBaseTabCtrl::EraseBackground(QPainter& p) {
  p.fillRect(rect(), SystemColor(SysColor::BtnFace));
  QRect u;
  // u is the union of all tab rects. It is grown 2 px sideways and 3 px vertically to place the
  // background-coloured bands over the top of the widget and at the sides of the tab row.
  for (int i = 0; i < GetItemCount(); ++i) u |= GetItemRect(i);
  const int h = u.height();
  const QRect inflated = u.isNull() ? QRect(-2, -3, 4, 6) : u.adjusted(-2, -3, 2, 3);
  const QColor bk = EffectiveBkColor();
  p.fillRect(QRect(0, 0, width(), inflated.top() + 3), bk);
  p.fillRect(QRect(0, 0, 2, h + 2), bk);
  const int rightFrom = inflated.width() - 2;
  p.fillRect(QRect(rightFrom, 0, width() - rightFrom, h + 2), bk);
}

void CBaseTabCtrl::PaintSystemTabs(QPainter& p) {
  QStyleOption frame;
  frame.initFrom(this);
  // The style's page frame sits 2 px outside the display rect.
  frame.rect = GetDisplayRect().adjusted(-2, -2, 2, 2);
  style()->drawPrimitive(QStyle::PE_FrameTabWidget, &frame, &p, this);
  for (int i = 0; i < GetItemCount(); ++i) {
    QStyleOptionTab opt;
    opt.initFrom(this);
    opt.rect = GetItemRect(i);
    if (i == m_nCurSel) opt.state |= QStyle::State_Selected;
    if (m_nDrawMode == kSystem) {
      opt.text = GetItemText(i);
      style()->drawControl(QStyle::CE_TabBarTab, &opt, &p, this);
    } else {
      style()->drawControl(QStyle::CE_TabBarTabShape, &opt, &p, this);
      TabDrawItem item{&p, opt.rect, i, i == m_nCurSel};
      DrawItem(item);
    }
  }
}

void CBaseTabCtrl::paintEvent(QPaintEvent*) {
  QPainter p(this);
  EraseBackground(p);
  if (m_nDrawMode != kSelfPainted) {
    PaintSystemTabs(p);
    return;
  }
  p.setFont(font());
  TabDrawItem border{&p, rect(), -1, false};
  // The main border runs from 2 px above the page area to the widget's bottom.
  border.rcItem.setTop(GetDisplayRect().top() - 2);
  DrawMainBorder(border);
  if (m_tabs.empty()) return;
  // Unselected tabs are drawn right to left, 2 px short at the bottom. The selected tab is drawn
  // last and grown 2 px up and down, so it overlaps its neighbours and the border.
  for (int i = GetItemCount() - 1; i >= 0; --i) {
    if (i == m_nCurSel) continue;
    TabDrawItem item{&p, GetItemRect(i).adjusted(0, 0, 0, -2), i, false};
    DrawItem(item);
    DrawItemBorder(item);
  }
  if (m_nCurSel >= 0) {
    TabDrawItem item{&p, GetItemRect(m_nCurSel).adjusted(0, -2, 0, 2), m_nCurSel, true};
    DrawItem(item);
    DrawItemBorder(item);
  }
}

void CBaseTabCtrl::mouseMoveEvent(QMouseEvent* event) {
  // The cursor shows what the previous move found, as the cursor is set before each move is
  // handled: the hand appears from the second move over a hot tab on.
  setCursor(m_bHot ? Qt::PointingHandCursor : Qt::ArrowCursor);
  m_bHot = false;
  const QPoint pt = event->position().toPoint();
  // Searched from the last tab, so the rightmost of overlapping rects wins. The selected tab and
  // tab 3 never become hot, and a move over any tab is consumed here.
  for (int i = GetItemCount() - 1; i >= 0; --i) {
    if (GetItemRect(i).contains(pt)) {
      m_bHot = i != 3 && i != m_nCurSel;
      return;
    }
  }
  // Only a move over no tab reaches the base class.
  QWidget::mouseMoveEvent(event);
}

QSize FitTextToWidth(QString& strCaption, const QFontMetrics& fm, int nWidth) {
  // A negative width counts as 0, and the returned height is capped at 20 px whatever the font.
  strCaption = fm.elidedText(strCaption, Qt::ElideRight, std::max(0, nWidth));
  return QSize(fm.horizontalAdvance(strCaption), std::min(fm.height(), 20));
}
