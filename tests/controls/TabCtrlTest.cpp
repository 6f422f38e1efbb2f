// The main window's tab frame and the owner-drawn tabs.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QMouseEvent>

#include "controls/EnTabCtrl.h"
#include "controls/SystemColors.h"
#include "tests/controls/WidgetShots.h"

using namespace lumora::controls;
using namespace lumora::test;

namespace {
// The main window's configuration of its page frame.
struct MainFrame {
  // EnableCustomLook sets one look for every CEnTabCtrl, so the destructor turns it off again to
  // keep it out of the next test.
  MainFrame() {
    CEnTabCtrl::EnableCustomLook(true, 0x1F);
    tab.SetBkColor(QColor(227, 228, 238));
    EXPECT_TRUE(tab.SetDrawMode(CBaseTabCtrl::kSelfPainted));
    tab.SetItemSize(QSize(-1, -20));
    tab.resize(300, 160);
  }
  ~MainFrame() { CEnTabCtrl::EnableCustomLook(false, 0); }
  CEnTabCtrl tab;
};

// Sends a move with no button straight to the widget, with the global position mapped from the
// local point, so no real pointer is needed.
void Move(QWidget& w, QPoint pt) {
  QMouseEvent e(QEvent::MouseMove, pt, w.mapToGlobal(pt), Qt::NoButton, Qt::NoButton,
                Qt::NoModifier);
  QApplication::sendEvent(&w, &e);
}
}  // namespace

TEST(CEnTabCtrl, EmptyFrameShowsTopStripAndThreeDimensionalBorder) {
  MainFrame f;
  const QImage img = Shot(f.tab, "w3-tabframe");
  const QRgb bk = PxRgb(227, 228, 238), light = PxRgb(255, 255, 255), shade = PxRgb(170, 171, 178);
  // Rows 0 and 1 keep the background strip across the whole width. Row 2, column 0, row 159 and
  // column 299 carry the light and shaded border, which leaves a 296x154 display rect at (2,4).
  for (int x : {0, 150, 299}) {
    EXPECT_EQ(Px(img, x, 0), bk) << x;
    EXPECT_EQ(Px(img, x, 1), bk) << x;
  }
  EXPECT_EQ(Px(img, 150, 2), light);    // top edge
  EXPECT_EQ(Px(img, 0, 80), light);     // left edge
  EXPECT_EQ(Px(img, 150, 159), shade);  // bottom edge
  EXPECT_EQ(Px(img, 299, 80), shade);   // right edge
  EXPECT_EQ(f.tab.GetDisplayRect(), QRect(2, 4, 296, 154));
  EXPECT_EQ(Px(img, 150, 80), SystemColor(SysColor::BtnFace).rgb() & 0xFFFFFF);
  // No tab under the pointer: the arrow stays.
  Move(f.tab, {50, 50});
  // Two moves, since the hand cursor shows only from the second move on. Over no tab the control
  // stays not hot and keeps the arrow.
  Move(f.tab, {60, 50});
  EXPECT_FALSE(f.tab.IsHot());
  EXPECT_EQ(f.tab.cursor().shape(), Qt::ArrowCursor);
}

TEST(CEnTabCtrl, DrawModeOutsideTheRangeIsRefused) {
  CEnTabCtrl tab;
  // Only modes 0 to 2 are accepted, and a refused call leaves the mode as it was.
  EXPECT_TRUE(tab.SetDrawMode(2));
  EXPECT_FALSE(tab.SetDrawMode(3));
  EXPECT_FALSE(tab.SetDrawMode(-1));
  EXPECT_EQ(tab.GetDrawMode(), 2);
}

TEST(CEnTabCtrl, StyleWordReachesEveryControlAtItsNextPaint) {
  CEnTabCtrl::EnableCustomLook(true, 0x1F);
  CEnTabCtrl a, b;
  for (CEnTabCtrl* t : {&a, &b}) {
    t->SetBkColor(QColor(100, 100, 100));
    t->SetDrawMode(2);
    t->resize(100, 60);
  }
  EXPECT_EQ(Px(a.grab().toImage(), 50, 59), PxRgb(170, 171, 178));
  // The look word is read at paint time, so this one call changes both a and b at their next grab,
  // with no call on either control.
  CEnTabCtrl::EnableCustomLook(true, ETC_FLAT);  // unselected tabs now take the background
  EXPECT_EQ(Px(a.grab().toImage(), 50, 59), PxRgb(75, 75, 75));
  EXPECT_EQ(Px(b.grab().toImage(), 50, 59), PxRgb(75, 75, 75));
  CEnTabCtrl::EnableCustomLook(false, 0x1F);
  // Turning the look off zeroes the global word whatever word is passed.
  EXPECT_EQ(g_dwEnTabLook, 0u);
}

TEST(CEnTabCtrl, TabThreeHasNoBorderAndNeverShowsTheHand) {
  MainFrame f;
  for (int i = 0; i < 5; ++i) f.tab.InsertItem(i, QString("Tab %1").arg(i));
  f.tab.SetItemSize(QSize(60, 24));
  f.tab.SetCurSel(0);
  const QImage img = Shot(f.tab, "w3-tabs");
  const QRect t1 = f.tab.GetItemRect(1), t3 = f.tab.GetItemRect(3);
  // Tab 1 gets a light left edge from its blue; tab 3 only its own fill.
  EXPECT_EQ(Px(img, t1.left(), t1.top() + 5), PxRgb(171, 226, 255));
  EXPECT_NE(Px(img, t3.left(), t3.top() + 5), PxRgb(255, 255, 255));
  EXPECT_EQ(Px(img, t3.left(), t3.top() + 5), Px(img, t3.left() + 10, t3.top() + 5));

  struct Case {
    int tab;
    bool hot;
  } cases[] = {{1, true}, {3, false}, {0, false}, {4, true}};
  // Tab 0 is the current selection and tab 3 is never hot, so only tabs 1 and 4 light up and show
  // the hand.
  for (const Case& c : cases) {
    const QPoint pt = f.tab.GetItemRect(c.tab).center();
    Move(f.tab, pt);
    EXPECT_EQ(f.tab.IsHot(), c.hot) << c.tab;
    Move(f.tab, pt + QPoint(1, 0));  // the hand shows from the second move on
    EXPECT_EQ(f.tab.cursor().shape(), c.hot ? Qt::PointingHandCursor : Qt::ArrowCursor) << c.tab;
  }
}

TEST(CEnTabCtrl, SystemAndOwnerItemModesPaintTheirTabs) {
  MainFrame f;
  for (int i = 0; i < 3; ++i) f.tab.InsertItem(i, QString("Page %1").arg(i));
  f.tab.SetItemSize(QSize(70, 22));
  f.tab.SetCurSel(1);
  // The rect is taken once in self-painted mode and reused. In each of the other two modes, more
  // than 20 pixels on its middle row must differ from the background.
  const QRect t0 = f.tab.GetItemRect(0);
  const QRgb bk = PxRgb(227, 228, 238);
  for (int mode : {0, 1}) {
    ASSERT_TRUE(f.tab.SetDrawMode(mode));
    const QImage img = Shot(f.tab, mode == 0 ? "w3-tabs-system" : "w3-tabs-owner-items");
    int painted = 0;
    for (int x = t0.left() + 2; x < t0.right() - 2; ++x)
      painted += Px(img, x, t0.center().y()) != bk;
    EXPECT_GT(painted, 20) << mode;
  }
}
