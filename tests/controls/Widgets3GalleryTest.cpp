// One window with the tab frame, group box, progress bar, report list, drop-list button and
// hyperlink together, kept as a screenshot of how they look side by side.
#include <gtest/gtest.h>

#include "controls/ComBoxBtn.h"
#include "controls/EnTabCtrl.h"
#include "controls/GradientProgressCtrl.h"
#include "controls/HyLink.h"
#include "controls/ListCtrlCl.h"
#include "controls/SxGroupBox.h"
#include "tests/controls/WidgetShots.h"

TEST(Widgets3Gallery, PagesSitInsideTheTabFrame) {
  CEnTabCtrl::EnableCustomLook(true, 0x1F);
  CEnTabCtrl frame;
  frame.resize(640, 320);
  frame.SetBkColor(QColor(227, 228, 238));
  frame.SetDrawMode(CBaseTabCtrl::kSelfPainted);

  QWidget page(&frame);
  page.setGeometry(frame.GetDisplayRect().adjusted(1, 1, -1, -1));
  page.setStyleSheet("background: rgb(227,228,238)");

  CSxGroupBox box(&page);
  box.setGeometry(10, 8, 300, 140);
  box.PreSubclassWindow({"Transfer"});
  CGradientProgressCtrl bar(&box);
  bar.setGeometry(16, 30, 268, 18);
  bar.SetBkColor(QColor(128, 128, 128));
  bar.SetShowPercent(true);
  bar.SetRange(0, 200);
  bar.SetPos(130);
  CComBoxBtn drop(&box, 10);
  drop.setGeometry(16, 64, 140, 22);  // no bitmaps: the plain face, so dark text
  drop.SetTextColors(Qt::black, Qt::black);
  drop.CreateDropList(&page, 10);
  for (const char* s : {"Butterworth", "Linkwitz-Riley", "Bessel"}) drop.AddString(s);
  drop.SetCurSel(1);
  CHyLink link("www.lumora.invalid", &box);
  link.setGeometry(16, 100, 200, 24);

  CListCtrlCl list(&page);
  list.setGeometry(320, 8, 290, 250);
  list.SetExtendedStyle(CListCtrlCl::LVS_EX_GRIDLINES | CListCtrlCl::LVS_EX_FULLROWSELECT);
  list.SetBkColor(QColor(128, 128, 128));
  list.SetTextColor(Qt::white);
  list.SetRowHeight(18);
  for (int c = 0; c < 3; ++c)
    list.InsertColumn(c, QStringList{"Out", "Role", "Level"}[c], CListCtrlCl::LVCFMT_CENTER, 90);
  for (int r = 0; r < 8; ++r) {
    list.InsertItem(r, QString("CH%1").arg(r + 1));
    list.SetItemText(r, 1, "Woofer");
    list.SetItemText(r, 2, "0 dB");
  }
  list.SetSingleCellBkColor(1, 2, QColor(13, 133, 138));

  frame.show();
  const QImage img = lumora::test::Shot(frame, "w3-gallery");
  // The page area lies inside the frame's border, below the top strip.
  EXPECT_EQ(lumora::test::Px(img, 320, 0), lumora::test::PxRgb(227, 228, 238));
  EXPECT_EQ(lumora::test::Px(img, 320, 2), lumora::test::PxRgb(255, 255, 255));
  CEnTabCtrl::EnableCustomLook(false, 0);
}
