#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QWheelEvent>

#include "controls/BitmapSlider.h"
#include "controls/Skin.h"
#include "model/Filter.h"
#include "tests/controls/ControlsTestSupport.h"
#include "tests/controls/WidgetTestWindow.h"
#include "tests/support/TestSupport.h"

namespace {
enum : int { kTrack = 91101, kThumb, kTallThumb, kDisabledThumb, kActiveThumb };
const QColor kThumbColour(200, 200, 200);
const QColor kDisabledColour(90, 90, 90);

// A 40 x 130 track with a 20 x 10 thumb and no margins: the travel is 120 pixels, so over the
// range 0..40 the thumb centre of position p sits at 5 + 3p.
class BitmapSliderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_dir.isValid());
    WriteSolidArt(m_dir.path(), {{kTrack, QColor(20, 30, 40), QSize(40, 130)},
                                 {kThumb, kThumbColour, QSize(20, 10)},
                                 {kActiveThumb, QColor(0, 200, 0), QSize(20, 10)},
                                 {kTallThumb, kThumbColour, QSize(20, 140)},
                                 {kDisabledThumb, kDisabledColour, QSize(20, 10)}});
    CSkin::SetOverrideDir(m_dir.path());
    m_slider = new CBitmapSlider(&m_win.w, 2571);
    m_slider->move(10, 10);
    ASSERT_TRUE(m_slider->LoadTrackBitmaps(kTrack, kTrack));
    ASSERT_TRUE(m_slider->LoadThumbBitmaps(kThumb, kActiveThumb));
    m_slider->SetThumbMaskBitmap(kDisabledThumb);
    m_slider->SetRange(0, 40);
    m_slider->SetMargins(0, 0, 0, 0);
    m_slider->m_nMovingMs = 50;
    m_slider->show();
    m_other = new QWidget(&m_win.w);
    m_other->setFocusPolicy(Qt::StrongFocus);
    FocusAway(m_other);
  }
  void TearDown() override { CSkin::SetOverrideDir({}); }

  QColor PixelAt(int y) { return m_slider->grab().toImage().pixelColor(10, y); }

  void Wheel(int nDelta) {
    QWheelEvent e(QPointF(10, 10), m_slider->mapToGlobal(QPointF(10, 10)), QPoint(),
                  QPoint(0, nDelta), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(m_slider, &e);
  }

  QTemporaryDir m_dir;
  ActiveWindow m_win;
  CBitmapSlider* m_slider = nullptr;
  QWidget* m_other = nullptr;
};
}  // namespace

TEST_F(BitmapSliderTest, PixelAndPositionMapping) {
  EXPECT_EQ(m_slider->size(), QSize(40, 130));
  struct Case {
    int pos, pixel;
  } cases[] = {{0, 5}, {1, 8}, {13, 44}, {40, 125}};
  for (const Case& c : cases) {
    EXPECT_EQ(m_slider->PosToPixel(c.pos), c.pixel);
    EXPECT_EQ(m_slider->PixelToPos(c.pixel), c.pos);
  }
  EXPECT_EQ(m_slider->PixelToPos(7), 0);  // truncated
  m_slider->SetMargins(0, 10, 0, 10);     // travel 100
  EXPECT_EQ(m_slider->PosToPixel(40), 115);
  EXPECT_EQ(m_slider->PixelToPos(65), 20);

  // An empty range or a thumb taller than the track maps everything to the top.
  m_slider->SetRange(0, 0);
  EXPECT_EQ(m_slider->PosToPixel(0), 15);
  EXPECT_EQ(m_slider->PixelToPos(100), 0);
  m_slider->SetRange(0, 40);
  ASSERT_TRUE(m_slider->LoadThumbBitmaps(kTallThumb));
  EXPECT_EQ(m_slider->PixelToPos(100), 0);
  m_slider->SetPos(20);
  QTest::mouseClick(m_slider, Qt::LeftButton, Qt::NoModifier, QPoint(10, 100));
  (void)m_slider->grab();  // painting must not divide by zero either
}

TEST_F(BitmapSliderTest, ClickBesideTheThumbMovesOneStepWithoutDragging) {
  m_slider->SetPos(20);  // centre at 65
  QSignalSpy moving(m_slider, &CBitmapSlider::sliderMoving);
  QSignalSpy moved(m_slider, &CBitmapSlider::sliderMoved);
  QTest::mousePress(m_slider, Qt::LeftButton, Qt::NoModifier, QPoint(10, 110));
  EXPECT_EQ(m_slider->GetPos(), 21);
  EXPECT_FALSE(m_slider->IsDragging());
  QTest::mouseMove(m_slider, QPoint(10, 120));
  EXPECT_EQ(m_slider->GetPos(), 21);
  EXPECT_TRUE(QTest::qWaitFor([&] { return moving.count() >= 2; }, lumora::test::kEventWait));
  // Later ticks have nothing new to tell.
  m_slider->OnTimer();
  m_slider->OnTimer();
  DrainPosted();
  // Gaining the focus told the position before anything moved, then the timer told the step.
  ASSERT_EQ(moving.count(), 2);
  EXPECT_EQ(moving.value(0).value(1).toInt(), 20);
  EXPECT_EQ(moving.value(1).value(0).toInt(), 2571);
  EXPECT_EQ(moving.value(1).value(1).toInt(), 21);
  QTest::mouseRelease(m_slider, Qt::LeftButton, Qt::NoModifier, QPoint(10, 120));
  DrainPosted();
  ASSERT_EQ(moved.count(), 1);
  EXPECT_EQ(moved.value(0).value(1).toInt(), 21);
  QTest::mouseClick(m_slider, Qt::LeftButton, Qt::NoModifier, QPoint(10, 6));
  EXPECT_EQ(m_slider->GetPos(), 20);  // and one step up
  // A release whose press happened elsewhere still tells the position.
  moved.clear();
  DrainPosted();
  moved.clear();
  SendRelease(m_slider, QPoint(10, 30));
  DrainPosted();
  EXPECT_EQ(moved.count(), 1);
}

TEST_F(BitmapSliderTest, DragFollowsThePointerAndTellsAtMostOncePerTick) {
  m_slider->SetPos(20);
  m_slider->setFocus(Qt::TabFocusReason);
  DrainPosted();
  QSignalSpy moving(m_slider, &CBitmapSlider::sliderMoving);
  QSignalSpy moved(m_slider, &CBitmapSlider::sliderMoved);
  QTest::mousePress(m_slider, Qt::LeftButton, Qt::NoModifier, QPoint(10, 67));  // on the thumb
  EXPECT_TRUE(m_slider->IsDragging());
  EXPECT_EQ(m_slider->GetPos(), 20);
  for (int y : {70, 80, 90, 97}) QTest::mouseMove(m_slider, QPoint(10, y));
  EXPECT_EQ(m_slider->GetPos(), 30);  // pixel 95 = 97 less the offset of 2
  // One notice for all the moves before the timer's tick, and none from a tick with nothing new.
  EXPECT_TRUE(QTest::qWaitFor([&] { return moving.count() >= 1; }, lumora::test::kEventWait));
  m_slider->OnTimer();
  DrainPosted();
  ASSERT_EQ(moving.count(), 1);
  EXPECT_EQ(moving.value(0).value(1).toInt(), 30);
  // One pixel more maps to the same position, and still tells on the next tick.
  QTest::mouseMove(m_slider, QPoint(10, 98));
  m_slider->OnTimer();
  DrainPosted();
  EXPECT_EQ(moving.count(), 2);
  EXPECT_EQ(m_slider->GetPos(), 30);
  QTest::mouseMove(m_slider, QPoint(10, 500));  // beyond the travel: the bottom
  QTest::mouseRelease(m_slider, Qt::LeftButton, Qt::NoModifier, QPoint(10, 500));
  DrainPosted();
  EXPECT_FALSE(m_slider->IsDragging());
  ASSERT_EQ(moved.count(), 1);
  EXPECT_EQ(moved.value(0).value(1).toInt(), 40);
}

TEST_F(BitmapSliderTest, KeysAndWheelMoveAndAlwaysTellMoved) {
  m_slider->setFocus(Qt::TabFocusReason);
  m_slider->SetScaleMode(10);
  struct Case {
    int from, key, wheel, to;
  } cases[] = {
      {20, Qt::Key_Home, 0, 0},
      {20, Qt::Key_End, 0, 40},
      {5, Qt::Key_PageUp, 0, 0},
      {5, Qt::Key_PageDown, 0, 18},
      {5, Qt::Key_Up, 0, 4},
      {5, Qt::Key_Left, 0, 4},
      {5, Qt::Key_Down, 0, 6},
      {5, Qt::Key_Right, 0, 6},
      {0, Qt::Key_Up, 0, 0},
      {5, 0, 120, 4},
      {5, 0, -120, 6},
      {5, 0, 240, 5},
      {5, 0, 60, 5},
  };
  for (const Case& c : cases) {
    m_slider->SetPos(c.from);
    DrainPosted();
    QSignalSpy moved(m_slider, &CBitmapSlider::sliderMoved);
    if (c.key)
      SendKey(m_slider, c.key);
    else
      Wheel(c.wheel);
    DrainPosted();
    EXPECT_EQ(m_slider->GetPos(), c.to) << c.key << " " << c.wheel;
    ASSERT_EQ(moved.count(), 1) << c.key << " " << c.wheel;
    EXPECT_EQ(moved.value(0).value(1).toInt(), c.to);
  }
  // Home puts the top of the gain scale: maximum + 80.
  SendKey(m_slider, Qt::Key_Home);
  EXPECT_EQ(m_slider->GetValue(), 120);
}

TEST_F(BitmapSliderTest, DisabledSliderIgnoresClicksKeysAndWheelAndShowsItsDisabledPicture) {
  m_slider->SetPos(20);
  EXPECT_EQ(PixelAt(65), kThumbColour);
  m_slider->Enable(false);
  EXPECT_EQ(PixelAt(65), kDisabledColour);
  QSignalSpy moving(m_slider, &CBitmapSlider::sliderMoving);
  QSignalSpy moved(m_slider, &CBitmapSlider::sliderMoved);
  QTest::mouseClick(m_slider, Qt::LeftButton, Qt::NoModifier, QPoint(10, 110));
  SendKey(m_slider, Qt::Key_Home);
  Wheel(120);
  DrainPosted();
  EXPECT_EQ(m_slider->GetPos(), 20);
  EXPECT_FALSE(m_slider->hasFocus());
  EXPECT_EQ(moving.count() + moved.count(), 0);
  // Disabling during a drag ends it.
  m_slider->Enable(true);
  QTest::mousePress(m_slider, Qt::LeftButton, Qt::NoModifier, QPoint(10, 65));
  EXPECT_TRUE(m_slider->IsDragging());
  m_slider->Enable(false);
  EXPECT_FALSE(m_slider->IsDragging());
}

TEST_F(BitmapSliderTest, ValueAndFrequencyMappingsStayInRange) {
  struct Case {
    int mode, max, value, pos;
  } cases[] = {
      {0, 40, 10, 30},     {0, 40, 1000, 0},   {0, 40, -50, 40},
      {10, 240, 200, 120}, {10, 240, 80, 240}, {10, 240, 400, 0},
  };
  for (const Case& c : cases) {
    m_slider->SetScaleMode(c.mode);
    m_slider->SetRange(0, c.max);
    m_slider->SetValue(c.value);
    EXPECT_EQ(m_slider->GetPos(), c.pos) << c.mode << " " << c.value;
  }
  m_slider->SetRange(0, 240);
  m_slider->SetScaleMode(1);
  m_slider->SetFrequency(1000);
  EXPECT_EQ(m_slider->GetPos(), 104);  // 1000 Hz is grid point 136
  EXPECT_EQ(m_slider->GetFrequency(), 1000);
  m_slider->SetScaleMode(2);
  m_slider->SetRange(0, 48);
  m_slider->SetFrequency(100);  // below grid point 192: past the maximum, so the maximum
  EXPECT_EQ(m_slider->GetPos(), 48);
  m_slider->SetScaleMode(0);
  m_slider->SetFrequency(100);  // other modes leave the position
  EXPECT_EQ(m_slider->GetPos(), 48);
}

TEST_F(BitmapSliderTest, SetValuePaintsOnlyAMove) {
  // A graph drag sets the band's gain at every step: a new value is painted with the step, the
  // value already shown is not painted again.
  m_slider->SetValue(10);
  DrainPosted();
  PaintCounter paints(m_slider);
  m_slider->SetValue(10);
  DrainPosted();
  EXPECT_EQ(paints.nPaints, 0);
  m_slider->SetValue(20);
  EXPECT_EQ(m_slider->GetPos(), 20);
  DrainPosted();
  EXPECT_EQ(paints.nPaints, 1);
  EXPECT_EQ(PixelAt(65), kThumbColour);  // the thumb of position 20 is centred at 65
}

TEST_F(BitmapSliderTest, ThumbPicturesLoadForgetAndFail) {
  m_slider->SetPos(20);
  EXPECT_TRUE(m_slider->LoadThumbBitmaps(kThumb));  // the same id: nothing
  EXPECT_EQ(PixelAt(65), kThumbColour);
  EXPECT_TRUE(m_slider->LoadThumbBitmaps(0));
  EXPECT_EQ(PixelAt(65), kDisabledColour);          // no thumb: the disabled picture stands in
  EXPECT_FALSE(m_slider->LoadThumbBitmaps(91999));  // no such picture
  EXPECT_EQ(PixelAt(65), kDisabledColour);
  EXPECT_FALSE(m_slider->LoadTrackBitmaps(91998));
  EXPECT_EQ(m_slider->size(), QSize(40, 130));
  m_slider->setFocus(Qt::TabFocusReason);
  ASSERT_TRUE(m_slider->LoadThumbBitmaps(kThumb, kActiveThumb));
  EXPECT_EQ(PixelAt(65), QColor(0, 200, 0));  // the focus look shows the active thumb
}

// A crossover filter of the model moves the fader it is attached to.
TEST_F(BitmapSliderTest, AttachedFilterMovesTheFader) {
  CFilter filter;
  filter.SetBand(false);
  filter.AttachSlider(m_slider);
  m_slider->SetRange(0, 240);
  m_slider->SetScaleMode(1);
  filter.SetFreq(1000, true);
  EXPECT_EQ(m_slider->GetPos(), 104);
  filter.SetFreq(100000, true);  // past the grid: the top end, within the range
  EXPECT_EQ(m_slider->GetPos(), 0);
}
