/*
 * Checks the picture button's looks by pixel colour and size. SetUp writes one solid-colour
 * picture per look into a temporary folder, points the skin at that folder and builds one button
 * under a shown parent. Each test then drives leave, move, press, toggle and enable through
 * synthetic events and reads back a grabbed pixel, the size, a look or a signal. TearDown clears
 * the skin override, so later tests get the regular art again. The disabled pictures are 90x30 and
 * the rest 60x24, so a size alone tells which group of pictures is showing.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QPainter>
#include <QSignalSpy>
#include <QTemporaryDir>

#include "controls/BitButton.h"
#include "controls/Skin.h"
#include "controls/core/ControlMessages.h"
#include "controls/core/WinStyles.h"
#include "tests/controls/ControlsTestSupport.h"

namespace {
// Each look has a picture of its own colour; the disabled one is larger.
enum : int {
  // The ids count up by one from 91001, so kTogDisabled is 91007; SetUp gives each one its own
  // colour, and that colour identifies the look in a grab.
  kNormal = 91001,
  kHover,
  kDown,
  kTogNormal,
  kTogHover,
  kTogDown,
  kDisabled,
  kTogDisabled,
};

class BitButtonTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_dir.isValid());
    const QSize s(60, 24);
    WriteSolidArt(m_dir.path(), {{kNormal, QColor(10, 20, 30), s},
                                 {kHover, QColor(40, 50, 60), s},
                                 {kDown, QColor(70, 80, 90), s},
                                 {kTogNormal, QColor(100, 110, 120), s},
                                 {kTogHover, QColor(130, 140, 150), s},
                                 {kTogDown, QColor(160, 170, 180), s},
                                 {kDisabled, QColor(190, 200, 210), QSize(90, 30)},
                                 {kTogDisabled, QColor(220, 230, 240), QSize(90, 30)}});
    // The override is set before SetBitmaps and SetDisabledBitmaps below take these ids.
    CSkin::SetOverrideDir(m_dir.path());
    m_parent.resize(200, 100);
    m_btn = new CBitButton(&m_parent, 2854);
    m_btn->SetBitmaps(kNormal, kHover, kDown, kTogNormal, kTogHover, kTogDown);
    m_btn->SetDisabledBitmaps(kDisabled, kTogDisabled);
    m_parent.show();
  }
  void TearDown() override { CSkin::SetOverrideDir({}); }

  // Reads pixel (3,3) rather than the true middle; every test picture is a single colour, so any
  // pixel inside the button gives the same answer.
  QColor Centre() {
    const QImage img = m_btn->grab().toImage();
    return img.pixelColor(3, 3);
  }

  QTemporaryDir m_dir;
  QWidget m_parent;
  CBitButton* m_btn = nullptr;
};
}  // namespace

// A press without hover keeps the resting picture, as the second and sixth rows show; only hover
// and press together give the down picture.
TEST_F(BitButtonTest, StateTableByPixels) {
  struct Case {
    bool toggled, hover, pressed;
    QColor expect;
  } cases[] = {
      {false, false, false, QColor(10, 20, 30)},   {false, false, true, QColor(10, 20, 30)},
      {false, true, false, QColor(40, 50, 60)},    {false, true, true, QColor(70, 80, 90)},
      {true, false, false, QColor(100, 110, 120)}, {true, false, true, QColor(100, 110, 120)},
      {true, true, false, QColor(130, 140, 150)},  {true, true, true, QColor(160, 170, 180)},
  };
  for (const Case& c : cases) {
    // Each case starts from a leave, so hover from the case before does not carry over.
    SendLeave(m_btn);
    m_btn->SetToggled(c.toggled);
    if (c.hover) SendMove(m_btn, QPoint(5, 5));
    if (c.pressed) SendPress(m_btn, QPoint(5, 5));
    EXPECT_EQ(Centre(), c.expect) << c.toggled << c.hover << c.pressed;
    SaveArtefact(m_btn->grab().toImage(),
                 QString("bitbutton-t%1h%2p%3").arg(c.toggled).arg(c.hover).arg(c.pressed));
    // Releasing here means the next case starts with the button up.
    if (c.pressed) SendRelease(m_btn, QPoint(5, 5));
  }
  // Disabled picks its picture by the toggled state: untoggled (190,200,210), toggled
  // (220,230,240).
  for (bool toggled : {false, true}) {
    m_btn->SetToggled(toggled);
    m_btn->setEnabled(false);
    EXPECT_EQ(Centre(), toggled ? QColor(220, 230, 240) : QColor(190, 200, 210));
    m_btn->setEnabled(true);
  }
}

TEST_F(BitButtonTest, SizeFollowsThePictureShown) {
  EXPECT_EQ(m_btn->size(), QSize(60, 24));
  m_btn->setEnabled(false);
  EXPECT_EQ(m_btn->size(), QSize(90, 30));
  m_btn->setEnabled(true);
  EXPECT_EQ(m_btn->size(), QSize(60, 24));
}

TEST_F(BitButtonTest, FixedSizeKeepsItsSizeAndSettlesAfterOnePaint) {
  // A button laid out wider than its picture shows the picture stretched; painting it must not
  // ask for another paint, or the page repaints it for as long as it is shown.
  m_btn->setFixedSize(70, 24);
  PaintCounter paints(m_btn);
  m_btn->update();
  // Three rounds let the queued paint run; after the count is reset, three more rounds must bring
  // no paint at all.
  for (int i = 0; i < 3; ++i) QApplication::processEvents();
  EXPECT_GE(paints.nPaints, 1);
  paints.nPaints = 0;
  for (int i = 0; i < 3; ++i) QApplication::processEvents();
  EXPECT_EQ(paints.nPaints, 0);
  EXPECT_EQ(m_btn->size(), QSize(70, 24));
  EXPECT_EQ(Centre(), QColor(10, 20, 30));
}

TEST_F(BitButtonTest, ClickReportsButNeverToggles) {
  QSignalSpy clicks(m_btn, &CSkinButtonBase::command);
  SendMove(m_btn, QPoint(5, 5));
  SendPress(m_btn, QPoint(5, 5));
  SendRelease(m_btn, QPoint(5, 5));
  ASSERT_EQ(clicks.count(), 1);
  EXPECT_EQ(clicks.at(0).at(0).toInt(), 2854);
  EXPECT_FALSE(m_btn->IsToggled());
  // After the release the pointer is still over the button, so it shows the hover picture.
  EXPECT_EQ(Centre(), QColor(40, 50, 60));  // hovering again, not down
  EXPECT_EQ(m_btn->cursor().shape(), Qt::PointingHandCursor);
}

TEST_F(BitButtonTest, KeyboardClickKeepsTheRestingLook) {
  m_btn->setFocus();
  m_btn->animateClick();  // held down as by the space bar
  EXPECT_EQ(m_btn->CurrentLook(), BitLook::Normal);
  EXPECT_EQ(Centre(), QColor(10, 20, 30));
}

TEST_F(BitButtonTest, ToggledIdsOfZeroTakeTheUntoggledOnes) {
  m_btn->SetBitmaps(kNormal, kHover, kDown, 0, 0, 0);
  m_btn->SetToggled(true);
  EXPECT_EQ(Centre(), QColor(10, 20, 30));
  SendMove(m_btn, QPoint(5, 5));
  EXPECT_EQ(Centre(), QColor(40, 50, 60));
}

TEST_F(BitButtonTest, MouseMoveNoticeOncePerNewPoint) {
  QSignalSpy notices(m_btn, &CSkinButtonBase::ctrlMouseMove);
  SendMove(m_btn, QPoint(5, 5));  // off: nothing
  EXPECT_EQ(notices.count(), 0);
  m_btn->EnableMouseMoveNotify(true);
  // Of the four moves, the first and the third are reported. The second and fourth repeat the
  // point just reported, so only two notices reach the spy.
  SendMove(m_btn, QPoint(5, 5));  // the first one after construction always goes
  SendMove(m_btn, QPoint(5, 5));
  SendMove(m_btn, QPoint(6, 5), Qt::LeftButton, Qt::ShiftModifier);
  SendMove(m_btn, QPoint(6, 5));
  ASSERT_EQ(notices.count(), 2);
  EXPECT_EQ(notices.at(0).at(1).toInt(), 2854);
  // The second notice's first argument carries the held button and modifier as MK_ flags, while
  // the first notice's second argument is the button's id.
  EXPECT_EQ(notices.at(1).at(0).toInt(), MK_LBUTTON | MK_SHIFT);
}

TEST_F(BitButtonTest, StateWithoutBitmapShowsAButtonFace) {
  CBitButton plain(&m_parent);
  plain.resize(40, 20);
  plain.show();
  const QImage img = plain.grab().toImage();
  EXPECT_EQ(img.pixelColor(20, 10), plain.palette().button().color());
}

TEST_F(BitButtonTest, DisabledCaptionUsesFormatAndOffsets) {
  // The preset-name label: left text 75 pixels in, white, in the rectangle lowered by 2.
  CSkin::SetOverrideDir({});
  m_btn->SetDisabledBitmaps(718, 716);
  m_btn->SetDisabledTextColor(Qt::white);
  m_btn->SetDisabledTextFormat(DT_LEFT);
  m_btn->SetDisabledTextOffsetX(75);
  m_btn->SetDisabledTextOffsetY(2);
  m_btn->setText("IIIIIIII");
  m_btn->setEnabled(false);
  ASSERT_EQ(m_btn->size(), QSize(216, 28));
  const QImage img = m_btn->grab().toImage();
  SaveArtefact(img, "bitbutton-preset-name");
  int firstWhiteX = -1, top = 1000, bottom = -1;
  // The rounded corners show the window behind them; look inside.
  for (int x = 4; x < img.width() - 4; ++x)
    for (int y = 0; y < img.height(); ++y)
      if (img.pixelColor(x, y).lightness() > 200) {
        // x is the outer loop, so the first bright pixel found is in the leftmost bright column.
        if (firstWhiteX < 0) firstWhiteX = x;
        top = std::min(top, y), bottom = std::max(bottom, y);
      }
  EXPECT_GE(firstWhiteX, 75);
  EXPECT_LE(firstWhiteX, 78);
  // Centred in rows 2..27: the middle of the glyphs sits near 14.5.
  EXPECT_NEAR((top + bottom) / 2.0, 14.5, 2.0);
}

TEST_F(BitButtonTest, CheckBoxKindKeepsDefaultPaintingAndRadioKindPaintsNothing) {
  // None of the three styles, BS_OWNERDRAW included, yields the owner-draw kind.
  for (unsigned style : {BS_AUTOCHECKBOX, BS_OWNERDRAW, BS_AUTORADIOBUTTON}) {
    CBitButton b(&m_parent);
    b.PreSubclassWindow(style);
    EXPECT_NE(b.ButtonKind(), kButtonKindOwnerDraw) << style;
  }
  CBitButton radio(&m_parent);
  radio.PreSubclassWindow(BS_AUTORADIOBUTTON);
  radio.SetBitmaps(kNormal, kHover, kDown, 0, 0, 0);
  radio.resize(20, 20);
  QImage img(20, 20, QImage::Format_ARGB32);
  img.fill(Qt::transparent);
  radio.render(&img, QPoint(), QRegion(), QWidget::DrawChildren);
  // Rendered into a transparent image, the radio kind leaves the pixel untouched even though it
  // has pictures.
  EXPECT_EQ(img.pixelColor(5, 5).alpha(), 0);
}

TEST_F(BitButtonTest, PartnersMirrorHoverWhileUntoggled) {
  CBitButton partner(&m_parent);
  partner.SetBitmaps(kNormal, kHover, kDown, 0, 0, 0);
  // The partner's toggled ids are zero, so it stays untoggled and mirrors hover.
  m_btn->SetPartnerButtons(&partner, nullptr);
  SendMove(m_btn, QPoint(5, 5));
  EXPECT_EQ(partner.CurrentLook(), BitLook::Hover);
  SendLeave(m_btn);
  EXPECT_EQ(partner.CurrentLook(), BitLook::Normal);
  m_btn->ShowWindow(SW_HIDE);  // hiding forgets the partners
  m_btn->ShowWindow(SW_SHOW);
  // After the hide and show the partner is no longer linked, so it stays at Normal.
  SendMove(m_btn, QPoint(5, 5));
  EXPECT_EQ(partner.CurrentLook(), BitLook::Normal);
}
