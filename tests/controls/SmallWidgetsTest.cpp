// Progress bar, group box, hyperlink and file dialog, offscreen.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QTest>
#include <QThread>
#include <thread>

#include "controls/FileDialogST.h"
#include "controls/GradientProgressCtrl.h"
#include "controls/HyLink.h"
#include "controls/SxGroupBox.h"
#include "controls/SystemColors.h"
#include "controls/core/WinStyles.h"
#include "tests/controls/WidgetShots.h"

using namespace lumora::controls;
using namespace lumora::test;

namespace {
// Records the thread of every paint so a test can tell where the repaint ran.
class PaintProbe : public CGradientProgressCtrl {
 public:
  // Counts paints; the threading test polls it until a repaint lands after the worker's SetPos.
  std::atomic<int> paints{0};
  QThread* paintThread = nullptr;

 protected:
  void paintEvent(QPaintEvent* e) override {
    // Holds the thread of the latest paint, which is compared with the GUI thread at the end of
    // the threading test.
    paintThread = QThread::currentThread();
    ++paints;
    CGradientProgressCtrl::paintEvent(e);
  }
};
}  // namespace

TEST(GradientProgressCtrl, FullAndEmptyBarsByPixels) {
  CGradientProgressCtrl bar;
  bar.resize(510, 20);
  bar.SetBkColor(QColor(128, 128, 128));
  bar.SetRange(0, 100);

  QImage empty = Shot(bar, "w3-progress-0");
  // With no position set, the bar is background from edge to edge; the expected colour is masked
  // to 24 bits to match Px.
  for (int x : {0, 255, 509}) EXPECT_EQ(Px(empty, x, 10), qRgb(128, 128, 128) & 0xFFFFFF) << x;

  bar.SetPos(100);
  QImage full = Shot(bar, "w3-progress-100");
  // The full gradient runs from red to blue over 510 columns, about half a step per column. At x =
  // 200, red has dropped by 100 to 155 and blue has risen to 100; at x = 509 the colour is (1, 0,
  // 254). Rows 0 and 19 share one colour per column.
  EXPECT_EQ(Px(full, 0, 0), 0xFF0000u);
  EXPECT_EQ(Px(full, 200, 19), QColor(155, 0, 100).rgb() & 0xFFFFFF);
  EXPECT_EQ(Px(full, 509, 10), QColor(1, 0, 254).rgb() & 0xFFFFFF);

  bar.SetPos(50);
  QImage half = Shot(bar, "w3-progress-50");
  // At 50 the last filled column is 255, and it holds (128, 0, 127), the colour a full bar has
  // there. The gradient therefore keeps the full width and is cut off, not squeezed into the
  // filled part.
  EXPECT_EQ(Px(half, 255, 10), QColor(128, 0, 127).rgb() & 0xFFFFFF);
  EXPECT_EQ(Px(half, 256, 10), qRgb(128, 128, 128) & 0xFFFFFF);
}

TEST(GradientProgressCtrl, VerticalBarRunsFromTopToBottom) {
  CGradientProgressCtrl bar;
  bar.resize(16, 255);
  bar.SetVertical(true);
  bar.SetRange(0, 100);
  bar.SetPos(100);
  const QImage img = Shot(bar, "w3-progress-vertical");
  EXPECT_EQ(Px(img, 8, 0), 0xFF0000u);
  // Vertically the gradient spans 255 rows at one step per row: row 100 is (155, 0, 100), even at
  // the edge column x = 0.
  EXPECT_EQ(Px(img, 8, 254), PxRgb(1, 0, 254));
  EXPECT_EQ(Px(img, 0, 100), PxRgb(155, 0, 100));
}

TEST(GradientProgressCtrl, PositionClampsToUpperOnlyAndRangeResetsIt) {
  CGradientProgressCtrl bar;
  bar.resize(100, 10);
  bar.SetRange(10, 200);
  // SetRange moves the position to the new lower bound, 10 here.
  EXPECT_EQ(bar.GetPos(), 10);
  EXPECT_EQ(bar.GetRangeUpper(), 200);
  bar.SetPos(500);
  EXPECT_EQ(bar.GetPos(), 200);
  bar.SetPos(-5);
  EXPECT_EQ(bar.GetPos(), -5);  // no lower clamp; it paints the background
  // With no SetBkColor, the background is the system button-face colour.
  EXPECT_EQ(Px(Shot(bar, "w3-progress-negative"), 50, 5),
            SystemColor(SysColor::BtnFace).rgb() & 0xFFFFFF);
}

TEST(GradientProgressCtrl, EmptyRangePaintsBackgroundOnly) {
  CGradientProgressCtrl bar;
  bar.resize(100, 10);
  bar.SetBkColor(Qt::white);
  bar.SetShowPercent(true);
  // A zero-width range draws neither fill nor percent caption, leaving every pixel of the white
  // background.
  bar.SetRange(0, 0);
  bar.SetPos(0);
  const QImage img = Shot(bar, "w3-progress-empty-range");
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 100; ++x) ASSERT_EQ(Px(img, x, y), 0xFFFFFFu) << x << "," << y;
}

TEST(GradientProgressCtrl, PercentCaptionIsDrawnInTheMiddle) {
  CGradientProgressCtrl bar;
  bar.resize(200, 24);
  bar.SetBkColor(Qt::white);
  bar.SetRange(0, 100);
  bar.SetPos(100);
  const QImage plain = Shot(bar, "w3-progress-no-percent");
  bar.SetShowPercent(true);
  const QImage withText = Shot(bar, "w3-progress-percent");
  int darkInMiddle = 0;
  // Counts pixels in the middle 60×16 box that differ between the two shots; more than 20 means a
  // caption was drawn there.
  for (int x = 70; x < 130; ++x)
    for (int y = 4; y < 20; ++y)
      if (withText.pixel(x, y) != plain.pixel(x, y)) ++darkInMiddle;
  EXPECT_GT(darkInMiddle, 20);
  EXPECT_EQ(withText.pixel(2, 2), plain.pixel(2, 2));  // the ends keep the gradient
}

TEST(GradientProgressCtrl, PositionFromAnotherThreadRepaintsOnTheGuiThread) {
  PaintProbe bar;
  bar.resize(100, 10);
  bar.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&bar));
  QApplication::processEvents();
  const int before = bar.paints;
  // SetPos runs on a plain std::thread, not the GUI thread. The repaint it causes must still run
  // on the GUI thread, which QTRY_VERIFY allows by spinning the event loop.
  std::thread worker([&] {
    bar.SetPos(60);
    // No SetRange was made, so 100 is the default upper bound, read here off the GUI thread.
    EXPECT_EQ(bar.GetRangeUpper(), 100);
  });
  worker.join();
  EXPECT_EQ(bar.GetPos(), 60);
  QTRY_VERIFY(bar.paints > before);
  EXPECT_EQ(bar.paintThread, QApplication::instance()->thread());
}

namespace {
// A box with navy and yellow lines, so frame pixels are told apart from the caption's.
void SetUpBox(CSxGroupBox& box, int w, int h, const QString& caption) {
  box.resize(w, h);
  box.PreSubclassWindow({caption});
  box.SetLineColors(QColor(0, 0, 128), QColor(255, 255, 0), false);
}
}  // namespace

TEST(SxGroupBox, CentredCaptionLeavesAGapInTheTopLine) {
  QWidget host;
  host.resize(240, 120);
  host.setStyleSheet("background: rgb(227,228,238)");
  CSxGroupBox box(&host);
  box.move(10, 10);
  SetUpBox(box, 220, 100, "Output 1");
  const QImage img = Shot(box, "w3-groupbox");
  const CaptionGap gap = box.CaptionGapNow();
  const int y = box.CaptionLineY();
  EXPECT_EQ(y, 7);
  ASSERT_GT(gap.x2 - gap.x1, 20);
  // The gap is centred: a gap 60 wide in the 220-wide box would give x1 = (220 - 60) / 2 = 80.
  EXPECT_EQ(gap.x1, (220 - (gap.x2 - gap.x1)) / 2);
  EXPECT_EQ(Px(img, 2, y), 0x000080u);      // the dark line left of the gap
  EXPECT_EQ(Px(img, 210, y), 0x000080u);    // and right of it
  EXPECT_EQ(Px(img, 2, y + 1), 0xFFFF00u);  // the light line under it
  int lineInGap = 0;
  // Counts light-line pixels strictly between the gap's ends; the caption gap must cut this line
  // too.
  for (int x = gap.x1 + 1; x < gap.x2; ++x) lineInGap += Px(img, x, y + 1) == 0xFFFF00u;
  EXPECT_EQ(lineInGap, 0);
  EXPECT_EQ(Px(img, 0, 60), 0x000080u);    // left side
  EXPECT_EQ(Px(img, 219, 60), 0x000080u);  // right side
}

TEST(SxGroupBox, DisabledBoxKeepsTheGapButDropsTheCaption) {
  CSxGroupBox box;
  SetUpBox(box, 200, 80, "Compressor");
  const QImage enabled = Shot(box, "w3-groupbox-enabled");
  box.setEnabled(false);
  const QImage disabled = Shot(box, "w3-groupbox-disabled");
  const CaptionGap gap = box.CaptionGapNow();
  const int y = box.CaptionLineY();
  // When disabled, the frame line turns from navy to the system button-shadow colour.
  EXPECT_EQ(Px(disabled, 2, y), SystemColor(SysColor::BtnShadow).rgb() & 0xFFFFFF);
  int captionPixels = 0, gapLine = 0;
  for (int x = gap.x1 + 1; x < gap.x2; ++x) {
    // Any difference in the 13 rows around the line inside the gap counts as caption, which is
    // present when enabled and gone when disabled.
    for (int dy = -6; dy <= 6; ++dy)
      captionPixels += enabled.pixel(x, y + dy) != disabled.pixel(x, y + dy);
    gapLine += Px(disabled, x, y) == (SystemColor(SysColor::BtnShadow).rgb() & 0xFFFFFF);
  }
  EXPECT_GT(captionPixels, 10);  // the caption was there while enabled, and is gone
  EXPECT_EQ(gapLine, 0);
}

TEST(SxGroupBox, EmptyCaptionClosesTheFrame) {
  CSxGroupBox box;
  SetUpBox(box, 120, 60, "");
  const QImage img = Shot(box, "w3-groupbox-empty");
  const int y = box.CaptionLineY();
  // With no caption there is no gap: the dark line runs unbroken across columns 0 to 118.
  for (int x = 0; x < 119; ++x) ASSERT_EQ(Px(img, x, y), 0x000080u) << x;
}

TEST(SxGroupBox, SettersRefuseUnknownStylesAndAlignments) {
  CSxGroupBox box;
  box.resize(200, 80);
  box.PreSubclassWindow({"Caption", kGroupAlignRight});
  const int right = box.CaptionGapNow().x2;
  // Right alignment ends the gap 8 px short of the right edge; the fallback to left alignment
  // starts it 8 px from the left.
  EXPECT_EQ(right, 200 - 8);
  box.SetAlignment(0x400);  // unknown: left
  EXPECT_EQ(box.CaptionGapNow().x1, 8);
  const int before = box.CaptionGapNow().x2 - box.CaptionGapNow().x1;
  // After SetText with true, the gap already fits the longer caption.
  box.SetText("A much longer caption", true);
  EXPECT_EQ(box.GetText(), "A much longer caption");
  EXPECT_GT(box.CaptionGapNow().x2 - box.CaptionGapNow().x1, before);
  box.SetBoxStyle(99);  // unknown: etched
  box.SetBoxStyle(CSxGroupBox::kFlat);
  const QImage flat = Shot(box, "w3-groupbox-flat");
  EXPECT_EQ(Px(flat, 0, 79), SystemColor(SysColor::BtnShadow).rgb() & 0xFFFFFF);  // closed corner
}

TEST(CHyLink, HoverTurnsRedAndClickOpensTheText) {
  QStringList opened;
  // The opener records the text instead of opening anything. It captures opened by reference, so
  // it is replaced at the end, before opened goes out of scope.
  CHyLink::SetOpener([&](const QString& t) {
    opened << t;
    return true;
  });
  CHyLink link("www.example.invalid");
  link.resize(220, 24);
  link.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&link));
  // Collects the distinct 24-bit colours of a fresh grab; red among them means the hover look is
  // showing.
  auto colours = [&] {
    const QImage img = link.grab().toImage();
    QSet<QRgb> set;
    for (int y = 0; y < img.height(); ++y)
      for (int x = 0; x < img.width(); ++x) set.insert(img.pixel(x, y) & 0xFFFFFF);
    return set;
  };
  EXPECT_FALSE(colours().contains(0xFF0000u));
  QTest::mouseMove(&link, QPoint(10, 10));
  QTRY_VERIFY(link.IsHover());
  EXPECT_TRUE(colours().contains(0xFF0000u));
  Shot(link, "w3-hylink-hover");
  QTest::mouseClick(&link, Qt::LeftButton, {}, QPoint(10, 10));
  EXPECT_EQ(opened, QStringList{"www.example.invalid"});
  EXPECT_TRUE(link.IsHover());  // a click does not end the hover look
  // A move to x = 300, outside the 220-wide link, is sent straight to the widget so hover ends
  // without waiting for the event loop.
  QMouseEvent away(QEvent::MouseMove, QPointF(300, 10), QPointF(300, 10), Qt::NoButton,
                   Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(&link, &away);
  EXPECT_FALSE(link.IsHover());
  EXPECT_FALSE(colours().contains(0xFF0000u));
  CHyLink::SetOpener([](const QString&) { return false; });
}

TEST(CHyLink, TextFormatFollowsTheStaticStyle) {
  struct Case {
    unsigned style, format;
  } cases[] = {
      {SS_LEFT, DT_WORDBREAK},
      {SS_CENTER, DT_CENTER | DT_WORDBREAK},
      {SS_RIGHT | SS_NOPREFIX, DT_RIGHT | DT_NOPREFIX | DT_WORDBREAK},
      {SS_CENTERIMAGE, DT_VCENTER | DT_SINGLELINE},
      {SS_LEFTNOWORDWRAP, 0},
      {0xB, DT_CENTER | DT_RIGHT},  // a simple static: its type bits read as alignment, no wrap
      {SS_ENDELLIPSIS, DT_WORD_ELLIPSIS | DT_END_ELLIPSIS},
      {SS_PATHELLIPSIS, DT_WORD_ELLIPSIS | DT_PATH_ELLIPSIS},
  };
  // Left, centre and right alignment keep word wrap; CENTERIMAGE becomes a vertically centred
  // single line, and LEFTNOWORDWRAP maps to no flags at all.
  for (const Case& c : cases) EXPECT_EQ(HyLinkFormat(c.style), c.format) << std::hex << c.style;
}

namespace {
// Answers the dialog's prompts without opening a window: AskFiles records the request and returns
// files, and an empty optional reads as cancel.
class AnsweringSeam : public FileDialogSeam {
 public:
  std::optional<QStringList> files;
  std::optional<QString> folder;
  FileDialogRequest last;
  std::optional<QStringList> AskFiles(const FileDialogRequest& r) override {
    last = r;
    return files;
  }
  std::optional<QString> AskFolder(const QString&, const QString&, QWidget*) override {
    return folder;
  }
};
}  // namespace

TEST(CFileDialogST, ChosenPathIsSplitByTheGetters) {
  AnsweringSeam seam;
  // Installed globally for DoModal, and removed at the end because the seam lives on this test's
  // stack.
  InstallFileDialogSeam(&seam);
  seam.files = QStringList{"/home/user/presets/Car one.v2.qwhs"};
  CFileDialogST dlg(false, "qwhs", "Car one", CFileDialogST::OFN_OVERWRITEPROMPT,
                    "Preset (*.qwhs)|*.qwhs|All files|*.*||", nullptr);
  EXPECT_EQ(dlg.DoModal(), CFileDialogST::IDOK);
  EXPECT_FALSE(seam.last.bOpen);
  EXPECT_TRUE(seam.last.bOverwritePrompt);
  // The bar-separated filter becomes Qt's form: each description gets its pattern in brackets, *.*
  // becomes *, and the pairs are joined with ;;.
  EXPECT_EQ(seam.last.strFilter, "Preset (*.qwhs) (*.qwhs);;All files (*)");
  EXPECT_EQ(seam.last.strDefaultExt, "qwhs");
  EXPECT_EQ(dlg.GetPathName(), "/home/user/presets/Car one.v2.qwhs");
  EXPECT_EQ(dlg.GetFileName(), "Car one.v2.qwhs");
  // Only the last extension is stripped from the title, so .v2 stays.
  EXPECT_EQ(dlg.GetFileTitle(), "Car one.v2");
  EXPECT_EQ(dlg.GetFileExt(), "qwhs");
  EXPECT_EQ(dlg.GetFileDir(), "/home/user/presets/");
  EXPECT_EQ(dlg.GetFileDrive(), "");
  InstallFileDialogSeam(nullptr);
}

TEST(CFileDialogST, CancelLeavesNothingChosenAndMultiSelectionIterates) {
  AnsweringSeam seam;
  InstallFileDialogSeam(&seam);
  CFileDialogST dlg(true, "", "", CFileDialogST::OFN_ALLOWMULTISELECT, "", nullptr);
  EXPECT_EQ(dlg.DoModal(), CFileDialogST::IDCANCEL);
  EXPECT_TRUE(seam.last.bMultiSelect);
  EXPECT_EQ(dlg.GetPathName(), "");
  seam.files = QStringList{"/a/1.qwhs", "/a/2.qwhs"};
  ASSERT_EQ(dlg.DoModal(), CFileDialogST::IDOK);
  int pos = 0;
  // Each call advances pos; past the last file, an empty string comes back.
  EXPECT_EQ(dlg.GetNextPathName(pos), "/a/1.qwhs");
  EXPECT_EQ(dlg.GetNextPathName(pos), "/a/2.qwhs");
  EXPECT_EQ(dlg.GetNextPathName(pos), "");

  // folder is unset, so the folder prompt cancels and no folder is selected.
  EXPECT_EQ(dlg.SelectFolder("Folder", "/a", nullptr), CFileDialogST::IDCANCEL);
  EXPECT_EQ(dlg.GetSelectedFolder(), "");
  seam.folder = "/a/b";
  EXPECT_EQ(dlg.SelectFolder("Folder", "/a", nullptr), CFileDialogST::IDOK);
  EXPECT_EQ(dlg.GetSelectedFolder(), "/a/b");
  InstallFileDialogSeam(nullptr);
}
