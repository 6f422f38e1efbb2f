/*
 * Tests the PNG-skinned button by grabbing it over a parent that paints a checker. SetUp writes
 * one picture per look id into a temporary directory: the left half is transparent and the right
 * half is a colour unique to that id. It then points the skin loader at that directory and places
 * a 40 x 30 button at (10, 10). A test reads a pixel in the opaque half to learn which look was
 * chosen, and reads the transparent half to check that the parent shows through. TearDown resets
 * the override directory and the language flag so that later tests start from the defaults.
 */
#include <gtest/gtest.h>

#include <QPainter>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "controls/BtnPng.h"
#include "controls/Skin.h"
#include "tests/controls/ControlsTestSupport.h"
#include "tests/support/TestSupport.h"

namespace {
// A parent that paints a checker of two colours, which the test can change.
class CheckerParent : public QWidget {
 public:
  // Public so that a test can change a colour and repaint the parent, to check that the button
  // shows the new background.
  QColor a{255, 255, 0}, b{0, 0, 255};
  // Cells are 4 pixels square and alternate by the sum of the cell indices. For example, (14, 21)
  // gives 3 + 5 = 8, which is even, so it gets colour a. Callers pass parent coordinates, so a
  // point in the button must first be offset by the button's position.
  QColor At(QPoint pt) const { return ((pt.x() / 4 + pt.y() / 4) % 2) ? b : a; }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    // Each 4 x 4 cell is filled with the colour for its top-left corner, so every pixel in a cell
    // equals At() of any point inside it.
    for (int y = 0; y < height(); y += 4)
      for (int x = 0; x < width(); x += 4) p.fillRect(x, y, 4, 4, At(QPoint(x, y)));
  }
};

// The ids are consecutive, and SetUp writes every id from kNormal to kTogDisabled. A new look must
// therefore stay inside that span or it gets no picture.
enum : int {
  kNormal = 92001,
  kHover,
  kDown,
  kTogNormal,
  kTogHover,
  kTogDown,
  kCnNormal,
  kCnHover,
  kCnDown,
  kCnTogNormal,
  kCnTogHover,
  kCnTogDown,
  kDisabled,
  kTogDisabled,
};

// Hues are 25 degrees apart, so the fourteen ids stay distinct below 360. The round trip through
// rgb() turns the HSV colour into an RGB one, so it compares equal to pixels read from a grabbed
// image.
QColor LookColor(int id) { return QColor(QColor::fromHsv((id - kNormal) * 25, 200, 200).rgb()); }

// Left half transparent, right half the look's colour.
void WriteHalfArt(const QString& dir, int id, QSize size) {
  // ARGB32 keeps the alpha channel, so the left half stays fully transparent in the saved PNG.
  QImage img(size, QImage::Format_ARGB32);
  img.fill(Qt::transparent);
  // The right half's width is the width less half of it, so an odd width still fills the last
  // column.
  QPainter(&img).fillRect(size.width() / 2, 0, size.width() - size.width() / 2, size.height(),
                          LookColor(id));
  img.save(QDir(dir).filePath(QString::number(id) + ".png"));
}

class BtnPngTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_dir.isValid());
    // The Chinese looks are written at 80 x 60, double the others. The Chinese test can then show
    // that the button keeps its English size when drawing them.
    for (int id = kNormal; id <= kTogDisabled; ++id)
      WriteHalfArt(m_dir.path(), id,
                   id >= kCnNormal && id <= kCnTogDown ? QSize(80, 60) : QSize(40, 30));
    CSkin::SetOverrideDir(m_dir.path());
    m_parent.resize(120, 80);
    m_btn = new CBtnPng(&m_parent, 3001);
    m_btn->move(10, 10);
    // Only the normal, hover and down looks are loaded here. The toggled, Chinese and disabled
    // sets are loaded by the tests that need them.
    m_btn->LoadPngImages(kNormal, kHover, kDown);
    m_parent.show();
  }
  void TearDown() override {
    CSkin::SetOverrideDir({});
    // The language flag is global, so a test that switched to Chinese must not leak that into the
    // next test.
    SetChineseUi(false);
  }

  // Colour inside the opaque half of the button.
  QColor Look() { return Shot(m_btn).pixelColor(30, 15); }

  QTemporaryDir m_dir;
  CheckerParent m_parent;
  CBtnPng* m_btn = nullptr;
};
}  // namespace

TEST_F(BtnPngTest, TransparentPartsShowTheParentAsItIsNow) {
  EXPECT_EQ(m_btn->size(), QSize(40, 30));
  QImage shot = Shot(m_btn);
  SaveArtefact(shot, "btnpng-over-checker");
  // All three points have x below 20, in the transparent half, so each must equal the parent's
  // checker at the same place.
  for (QPoint pt : {QPoint(1, 1), QPoint(6, 2), QPoint(13, 21)})
    EXPECT_EQ(shot.pixelColor(pt), m_parent.At(pt + m_btn->pos())) << pt.x() << "," << pt.y();
  EXPECT_EQ(shot.pixelColor(30, 15), LookColor(kNormal));

  // A new background of the parent shows through at once: nothing stale inside the button.
  m_parent.a = QColor(0, 128, 0);
  // The parent must repaint before the next grab, so that the button shows the new colour a.
  m_parent.update();
  shot = Shot(m_btn);
  const QPoint pt(1, 1);
  EXPECT_EQ(shot.pixelColor(pt), m_parent.At(pt + m_btn->pos()));
}

TEST_F(BtnPngTest, ChineseSetFollowsTheLanguageAtEachPaint) {
  SetChineseUi(true);
  EXPECT_EQ(Look(), LookColor(kNormal));  // no Chinese set: the flag changes nothing
  m_btn->LoadChinesePngImages(kCnNormal, kCnHover, kCnDown, kCnTogNormal, kCnTogHover, kCnTogDown);
  EXPECT_EQ(m_btn->size(), QSize(40, 30));  // drawn at the English size
  EXPECT_EQ(Look(), LookColor(kCnNormal));
  m_btn->SetToggled(true);
  EXPECT_EQ(Look(), LookColor(kCnTogNormal));
  SetChineseUi(false);
  m_btn->update();
  EXPECT_EQ(Look(), LookColor(kDown));  // toggled, English, no toggled images: the down look
}

TEST_F(BtnPngTest, MissingLooksShowTheLookComposedBeforeThem) {
  m_btn->SetToggled(true);
  EXPECT_EQ(Look(), LookColor(kDown));  // no toggled images: the down look
  m_btn->LoadCheckedPngImages(kTogNormal, kTogHover, kTogDown);
  m_btn->update();
  EXPECT_EQ(Look(), LookColor(kTogNormal));
  m_btn->setEnabled(false);
  EXPECT_EQ(Look(), LookColor(kTogDown));  // no disabled images: the last composed look
  m_btn->LoadDisabledPngImages(kDisabled, kTogDisabled);
  m_btn->update();
  EXPECT_EQ(Look(), LookColor(kTogDisabled));
}

TEST_F(BtnPngTest, HoverComesOnlyOnceTheMouseRests) {
  // The move notice is counted directly. It fires on the move itself, while hover is only set
  // after a wait.
  QSignalSpy notices(m_btn, &CSkinButtonBase::ctrlMouseMove);
  m_btn->EnableMouseMoveNotify(true);
  SendMove(m_btn, QPoint(30, 15));
  EXPECT_FALSE(m_btn->IsHover());
  EXPECT_EQ(notices.count(), 1);
  EXPECT_TRUE(QTest::qWaitFor([&] { return m_btn->IsHover(); }, lumora::test::kEventWait));
  EXPECT_EQ(Look(), LookColor(kHover));
  SendPress(m_btn, QPoint(30, 15));
  EXPECT_EQ(Look(), LookColor(kDown));
  SendRelease(m_btn, QPoint(30, 15));
  SendLeave(m_btn);
  EXPECT_EQ(Look(), LookColor(kNormal));
}

TEST_F(BtnPngTest, UnknownIdLoadsThePlaceholderAndReportsIt) {
  CPngBitmapResource png;
  // An unknown id fails, but a non-null placeholder bitmap is still set. A later load of a real id
  // succeeds.
  EXPECT_FALSE(png.Load(99999));
  ASSERT_NE(png.Bitmap(), nullptr);
  EXPECT_FALSE(png.Bitmap()->isNull());
  EXPECT_TRUE(png.Load(kNormal));
}

TEST_F(BtnPngTest, RotateFlipTurnsTheLook) {
  m_btn->SetRotateFlip(Rotate180FlipNone);  // the opaque half moves to the left
  m_btn->update();
  const QImage shot = Shot(m_btn);
  EXPECT_EQ(shot.pixelColor(5, 15), LookColor(kNormal));
  // After rotation the right half is transparent, so it shows the parent's checker.
  EXPECT_EQ(shot.pixelColor(30, 15), m_parent.At(QPoint(30, 15) + m_btn->pos()));
}
