// The drop-list button and its pop-up list, offscreen.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include "controls/ComBoxBtn.h"
#include "controls/DropListBox.h"
#include "controls/DropWnd.h"
#include "controls/core/ControlMessages.h"
#include "controls/core/SkinCatalog.h"
#include "tests/controls/WidgetShots.h"

using namespace lumora::test;

namespace {
// Button pictures for these tests only, in the look the crossover lists use.
constexpr int kTestNormal = 96101, kTestHover = 96102, kTestDisabled = 96103;
// All three entries are 96 x 22 with the same shape and differ only in look. The button takes that
// size as its own, as the first test checks.
const SkinEntry kTestSkins[] = {
    {kTestNormal, SkinKind::Bitmap, 96, 22, kShapeMenuKey, SkinLook::Normal, SkinLang::Any, "", "",
     "Tests: drop list"},
    {kTestHover, SkinKind::Bitmap, 96, 22, kShapeMenuKey, SkinLook::Hover, SkinLang::Any, "", "",
     "Tests: drop list"},
    {kTestDisabled, SkinKind::Bitmap, 96, 22, kShapeMenuKey, SkinLook::Disabled, SkinLang::Any, "",
     "", "Tests: drop list"},
};
// Registration runs during static initialisation, so these ids are in the catalog before any test
// builds a button.
const CSkinTableRegistrar kRegisterTestSkins(kTestSkins);

// The id given to CreateDropList. It comes back as the first argument of dropListSelect.
constexpr unsigned kNotifyId = 1234;

// A page holding one drop-list button set up as the output page does.
struct Page {
  // Entry i reads 6(i + 1) dB/oct; for example, index 2 is "18 dB/oct". Entry 0 is selected so
  // that a non-empty list starts with a caption.
  explicit Page(int entries, QPoint at = {40, 40}) {
    page.resize(300, 200);
    btn = new CComBoxBtn(&page, 77);
    btn->move(at);
    btn->SetBitmaps(kTestNormal, kTestHover);
    btn->SetDisabledBitmap(kTestDisabled);
    btn->SetTextLayout({2, 10, 0x1});
    EXPECT_TRUE(btn->CreateDropList(&page, kNotifyId));
    btn->ResetContent();
    for (int i = 0; i < entries; ++i) btn->AddString(QString("%1 dB/oct").arg(6 * (i + 1)));
    btn->SetCurSel(0);
  }
  void Show() {
    page.show();
    page.activateWindow();
    // The pop-up, keyboard and focus tests need an active window. Without one the test stops here.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&page));
  }
  void Open() {
    // The point (10, 10) lies inside the 96 x 22 button, and a click there must leave the list
    // dropped.
    QTest::mouseClick(btn, Qt::LeftButton, {}, QPoint(10, 10));
    ASSERT_TRUE(btn->IsDropped());
  }
  CDropListBox& List() { return btn->DropWnd()->List(); }
  QWidget page;
  CComBoxBtn* btn;
};

// A delta of 120 is one wheel notch, and a negative delta steps down the list.
void Wheel(QWidget* w, int delta) {
  QWheelEvent e(QPointF(5, 5), w->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, delta),
                Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(w, &e);
}
}  // namespace

TEST(CComBoxBtn, SizesItselfToItsBitmapAndListTakesItsWidth) {
  Page p(3);
  EXPECT_EQ(p.btn->size(), QSize(96, 22));
  // Entries are 14 pixels tall, which is why three entries give a 42-pixel pop-up below.
  EXPECT_EQ(p.List().ItemHeight(), 14);
  EXPECT_EQ(p.btn->text(), "6 dB/oct");
}

// An entry's underscore lies low in its line: the entry below must not paint over it.
TEST(CComBoxBtn, UnderscoresOfAnEntryStayVisible) {
  // Each shot builds a fresh page whose first entry varies, with "Bessel" selected below it. The
  // two grabs can therefore differ only by that first entry's text.
  auto listShot = [](const char* pszFirst) {
    Page p(0);
    p.btn->AddString(QString::fromLatin1(pszFirst));
    p.btn->AddString(QStringLiteral("Bessel"));
    p.btn->SetCurSel(1);
    p.Show();
    p.Open();
    QApplication::processEvents();
    return p.btn->DropWnd()->grab().toImage();
  };
  // The underscore is a short run of text pixels: most of it, not a faint fringe, must show.
  const QImage with = listShot("Link_Ril"), without = listShot("Link Ril");
  ASSERT_EQ(with.size(), without.size());
  int nShown = 0;
  // Counts the pixels whose grey level differs by more than 100 between the two grabs. At least
  // four such pixels means the underscore was painted and was not covered by the entry below.
  for (int y = 0; y < with.height(); ++y)
    for (int x = 0; x < with.width(); ++x)
      if (std::abs(qGray(with.pixel(x, y)) - qGray(without.pixel(x, y))) > 100) ++nShown;
  EXPECT_GE(nShown, 4);
}

TEST(CComBoxBtn, ListOpensBelowOverlappingByOnePixelOrAboveNearTheBottom) {
  struct Case {
    int entries;
    bool nearBottom;
    int height;
  } cases[] = {{3, false, 42}, {20, false, 130}, {0, false, 130}, {3, true, 42}};
  for (const Case& c : cases) {
    Page p(c.entries);
    p.Show();
    const QRect work = p.page.screen()->availableGeometry();
    // Leaves only about 100 pixels of work area below the page, so the list must open above the
    // button.
    if (c.nearBottom) p.page.move(p.page.x(), work.bottom() - 100);
    QApplication::processEvents();
    p.Open();
    const QRect b(p.btn->mapToGlobal(QPoint(0, 0)), p.btn->size());
    const QRect pop = p.btn->PopupRect();
    EXPECT_EQ(pop.left(), b.left()) << c.entries;
    EXPECT_EQ(pop.width(), 96) << c.entries;
    if (c.nearBottom) {
      EXPECT_EQ(pop.bottom() + 1, b.top()) << c.entries;  // touching the button's top
      EXPECT_EQ(pop.height(), c.height);
    } else {
      // The pop-up's top sits on the button's last row, which is the one-pixel overlap, and its
      // height adds below that row.
      EXPECT_EQ(pop.top(), b.bottom()) << c.entries;  // over the button's bottom row
      EXPECT_EQ(pop.bottom(), b.bottom() + c.height) << c.entries;
    }
    EXPECT_EQ(p.btn->DropWnd()->geometry(), pop);
    if (c.entries == 20) {
      SaveArtefact(p.btn->DropWnd()->grab().toImage(), "w3-droplist-open");
      EXPECT_TRUE(p.List().verticalScrollBar()->isVisible());
    }
    p.btn->DropWnd()->hide();
  }
}

// A click closes the list and updates the caption at once, but the notice is only delivered once
// the event loop runs.
TEST(CComBoxBtn, ChoosingAnEntryNotifiesAfterTheEventLoop) {
  Page p(4);
  p.Show();
  QSignalSpy spy(p.btn, &CComBoxBtn::dropListSelect);
  p.Open();
  const QRect item2 = p.List().visualItemRect(p.List().item(2));
  QCursor::setPos(p.List().viewport()->mapToGlobal(item2.center()));
  QTest::mouseMove(p.List().viewport(), item2.center());
  EXPECT_EQ(p.btn->GetCurSel(), 2);  // hot tracking selects without a notice
  QTest::mouseClick(p.List().viewport(), Qt::LeftButton, {}, item2.center());
  EXPECT_FALSE(p.btn->IsDropped());
  EXPECT_EQ(p.btn->text(), "18 dB/oct");
  EXPECT_EQ(spy.count(), 0);  // posted, not yet delivered
  QApplication::processEvents();
  ASSERT_EQ(spy.count(), 1);
  EXPECT_EQ(spy[0][0].toUInt(), kNotifyId);
  EXPECT_EQ(spy[0][1].toInt(), 2);
  EXPECT_EQ(p.List().GetRememberedEntry(), 2);
}

TEST(CComBoxBtn, ArrowKeyWithThePointerOutsideClosesAndRestoresWithoutNotice) {
  Page p(4);
  p.btn->SetCurSel(1);
  p.Show();
  QSignalSpy spy(p.btn, &CComBoxBtn::dropListSelect);
  p.Open();
  // Puts the pointer 50 pixels beyond the pop-up's bottom-right corner, outside the list.
  QCursor::setPos(p.btn->DropWnd()->geometry().bottomRight() + QPoint(50, 50));
  QTest::keyClick(&p.List(), Qt::Key_Down);
  EXPECT_FALSE(p.btn->IsDropped());
  EXPECT_EQ(p.btn->GetCurSel(), 1);
  EXPECT_EQ(p.btn->text(), "12 dB/oct");
  QApplication::processEvents();
  EXPECT_EQ(spy.count(), 0);
}

TEST(CComBoxBtn, ListClosedWithoutAChoiceKeepsTheShownEntry) {
  Page p(4);
  p.btn->SetCurSel(3);
  p.Show();
  p.Open();
  // Only the current row moves; no entry is chosen.
  p.List().setCurrentRow(0);  // the pointer passed over the first entry
  p.btn->DropWnd()->hide();   // a click elsewhere
  EXPECT_EQ(p.btn->GetCurSel(), 3);
  EXPECT_EQ(p.btn->text(), "24 dB/oct");
}

// Deltas add up until they make a full notch, and each full notch posts a notice even when the
// selection is already at an end. For example, 60 then 60 steps up once, while the final -60 stays
// pending and posts nothing.
TEST(CComBoxBtn, WheelStepsOneEntryPerNotchAndPostsEvenAtTheEnds) {
  Page p(3);
  p.Show();
  p.btn->setFocus();
  ASSERT_TRUE(p.btn->hasFocus());
  QSignalSpy spy(p.btn, &CComBoxBtn::dropListSelect);
  struct Step {
    int delta;
    int sel;
    int notices;  // total so far
  } steps[] = {
      {-120, 1, 1}, {-120, 2, 2}, {-120, 2, 3},  // at the last entry: posted again
      {60, 2, 3},   {60, 1, 4},                  // half notches add up
      {120, 0, 5},  {120, 0, 6},  {-60, 0, 6},
  };
  for (const Step& s : steps) {
    Wheel(p.btn, s.delta);
    QApplication::processEvents();
    EXPECT_EQ(p.btn->GetCurSel(), s.sel) << s.delta;
    ASSERT_EQ(spy.count(), s.notices) << s.delta;
    EXPECT_EQ(spy.back()[1].toInt(), s.sel);
  }
}

// AddString between the two wheels ensures the second wheel does nothing only because the button
// has lost focus.
TEST(CComBoxBtn, WheelDoesNothingWithoutFocusOrEntries) {
  Page p(0);
  p.Show();
  p.btn->setFocus();
  QSignalSpy spy(p.btn, &CComBoxBtn::dropListSelect);
  Wheel(p.btn, -120);
  p.btn->AddString("A");
  p.btn->clearFocus();
  Wheel(p.btn, -120);
  QApplication::processEvents();
  EXPECT_EQ(spy.count(), 0);
}

// With either flag value, a disabled button's text is "NULL". SetCurSel while disabled still
// records index 2, which enabling then shows.
TEST(CComBoxBtn, DisabledCaptionIsNullAndEnablingAlwaysShowsTheEntry) {
  for (bool nullFlag : {false, true}) {
    Page p(3);
    p.btn->SetNullWhenDisabled(nullFlag);
    p.btn->EnableWindow(false);
    p.btn->SetCurSel(2);
    EXPECT_EQ(p.btn->text(), "NULL") << nullFlag;
    EXPECT_EQ(p.btn->GetCurSel(), 2);
    SaveArtefact(Shot(p.btn), nullFlag ? "w3-droplist-disabled-null" : "w3-droplist-disabled");
    p.btn->EnableWindow(true);
    EXPECT_EQ(p.btn->text(), "18 dB/oct") << nullFlag;
    SaveArtefact(Shot(p.btn), "w3-droplist-enabled");
  }
}

// Unlike EnableWindow above, setEnabled leaves the entry as the button's text.
TEST(CComBoxBtn, DisabledButtonWithNullFlagPaintsNullOverItsEntry) {
  Page withFlag(3), without(3);
  withFlag.btn->SetNullWhenDisabled(true);
  withFlag.btn->setEnabled(false);
  without.btn->setEnabled(false);
  // Both keep the entry as their text; only the flagged one paints "NULL" over it.
  EXPECT_EQ(withFlag.btn->text(), "6 dB/oct");
  EXPECT_NE(Shot(withFlag.btn), Shot(without.btn));
}

TEST(CComBoxBtn, IndexOutsideTheListChangesNothing) {
  Page p(3);
  p.btn->SetCurSel(1);
  // These cover -1, one past the last entry, and a value far past it.
  for (int bad : {-1, 3, 100}) {
    p.btn->SetCurSel(bad);
    EXPECT_EQ(p.btn->GetCurSel(), 1) << bad;
    EXPECT_EQ(p.btn->text(), "12 dB/oct") << bad;
  }
}

// A value the list has no entry for: none chosen, no caption, no notice; a list opened and closed
// without a choice returns to none, and an entry chosen afterwards shows as usual.
TEST(CComBoxBtn, NoEntryChosenShowsNoCaptionUntilOneIs) {
  Page p(4);
  p.btn->SetCurSel(2);
  p.Show();
  QSignalSpy spy(p.btn, &CComBoxBtn::dropListSelect);
  p.btn->ClearSel();
  EXPECT_EQ(p.btn->GetCurSel(), -1);
  EXPECT_TRUE(p.btn->text().isEmpty()) << p.btn->text().toStdString();
  p.Open();
  p.List().setCurrentRow(1);  // the pointer passed over an entry
  p.btn->DropWnd()->hide();   // a click elsewhere
  EXPECT_EQ(p.btn->GetCurSel(), -1);
  EXPECT_TRUE(p.btn->text().isEmpty());
  p.btn->EnableWindow(false);
  p.btn->EnableWindow(true);
  EXPECT_TRUE(p.btn->text().isEmpty()) << "enabling shows the entry, and there is none";
  // Calls the selection handler directly, as the list does when an entry is chosen, so the caption
  // changes at once and the notice is posted.
  p.btn->OnDropListSelect(3);
  EXPECT_EQ(p.btn->GetCurSel(), 3);
  EXPECT_EQ(p.btn->text(), "24 dB/oct");
  QApplication::processEvents();
  ASSERT_EQ(spy.count(), 1);
  EXPECT_EQ(spy.back()[1].toInt(), 3);
}

TEST(CComBoxBtn, MouseMoveNoticeOnlyWithoutFocusAndOncePerPoint) {
  Page p(3);
  p.Show();
  p.btn->clearFocus();  // the window gave it the focus when it was shown
  p.btn->EnableMouseMoveNotify(true);
  QSignalSpy spy(p.btn, &CComBoxBtn::ctrlMouseMove);
  // Each move carries Shift, which must come back in the notice as MK_SHIFT, followed by the
  // button id 77.
  auto move = [&](QPoint pt) {
    QMouseEvent e(QEvent::MouseMove, pt, p.btn->mapToGlobal(pt), Qt::NoButton, Qt::NoButton,
                  Qt::ShiftModifier);
    QApplication::sendEvent(p.btn, &e);
  };
  move({5, 5});
  move({5, 5});
  move({6, 5});
  // The repeated point sent no second notice, so there are two notices for three moves.
  ASSERT_EQ(spy.count(), 2);
  EXPECT_EQ(spy[0][0].toInt(), MK_SHIFT);
  EXPECT_EQ(spy[0][1].toInt(), 77);
  p.btn->setFocus();
  move({7, 5});
  // Once the button has focus, moving the pointer to a new point sends no notice.
  EXPECT_EQ(spy.count(), 2);
}
