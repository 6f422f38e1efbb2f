// The switch button, the skin button with its radio group, and the radio/check button.
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "controls/ButtonRadio.h"
#include "controls/Skin.h"
#include "controls/XPButton.h"
#include "controls/core/WinStyles.h"
#include "controls/xSkinButton.h"
#include "tests/controls/ControlsTestSupport.h"
#include "tests/controls/WidgetTestWindow.h"
#include "tests/support/TestSupport.h"

namespace {
// Each test gets solid-colour pictures under ids 93001 to 93004 in a temporary folder, CSkin
// pointed at that folder, and a shown 200x100 parent. TearDown clears the override so no later
// test reads from the folder that QTemporaryDir deletes.
class SwitchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_dir.isValid());
    const QSize s(50, 20);
    // Red, green and blue are 50x20, and the yellow one is 70x26, so a test can see the button
    // resize to the picture it shows.
    WriteSolidArt(m_dir.path(), {{93001, QColor(200, 0, 0), s},
                                 {93002, QColor(0, 200, 0), s},
                                 {93003, QColor(0, 0, 200), s},
                                 {93004, QColor(200, 200, 0), QSize(70, 26)}});
    CSkin::SetOverrideDir(m_dir.path());
    m_parent.resize(200, 100);
    m_parent.show();
  }
  void TearDown() override { CSkin::SetOverrideDir({}); }

  QTemporaryDir m_dir;
  QWidget m_parent;
};

// Samples pixel (4,4) of a fresh rendering. It lies inside every picture written in SetUp, so its
// colour tells which picture is on screen.
QColor At(QWidget* w) { return w->grab().toImage().pixelColor(4, 4); }
}  // namespace

TEST_F(SwitchTest, XPButtonWithoutImagesForAStateKeepsItsLastPicture) {
  // As the main window's link key: only the checked set is given.
  CXPButton btn(&m_parent, 1413);
  btn.setText("BY");  // the templates' text is never drawn
  btn.SetBitmaps(93001, 93002, 93002, 0, 0, 0);
  btn.show();
  EXPECT_EQ(At(&btn), QColor(200, 0, 0));
  EXPECT_EQ(btn.size(), QSize(50, 20));
  SaveArtefact(btn.grab().toImage(), "xpbutton-checked");
  // The last three ids are 0, so unchecking finds no picture: CurrentImage reads 0 and the red
  // from before stays on screen.
  btn.SetChecked(false);
  EXPECT_EQ(btn.CurrentImage(), 0);
  EXPECT_EQ(At(&btn), QColor(200, 0, 0));
  btn.SetChecked(true);
  // A move over the checked button shows its second picture, the green one.
  SendMove(&btn, QPoint(3, 3));
  EXPECT_EQ(At(&btn), QColor(0, 200, 0));
  // With the third id swapped for the yellow 70x26 picture, pressing shows it and the button takes
  // that size until the release.
  btn.SetBitmaps(93001, 93002, 93004, 0, 0, 0);
  SendPress(&btn, QPoint(3, 3));
  EXPECT_EQ(btn.size(), QSize(70, 26));  // the size follows the picture shown
  SendRelease(&btn, QPoint(3, 3));
}

TEST_F(SwitchTest, XPButtonNoticeOncePerEntryAndClicksLeaveTheCheck) {
  CXPButton btn(&m_parent, 8801);
  btn.SetBitmaps(93001, 93002, 93003, 93001, 93002, 93003);
  btn.EnableMouseMoveNotify(true);
  QSignalSpy notices(&btn, &CSkinButtonBase::ctrlMouseMove);
  QSignalSpy clicks(&btn, &CSkinButtonBase::command);
  // Nine moves inside the button count as one entry and raise one ctrlMouseMove; only after the
  // leave does the next move raise a second.
  for (int x = 1; x < 10; ++x) SendMove(&btn, QPoint(x, 3));
  EXPECT_EQ(notices.count(), 1);
  SendLeave(&btn);
  SendMove(&btn, QPoint(9, 3));
  EXPECT_EQ(notices.count(), 2);
  SendPress(&btn, QPoint(9, 3));
  SendRelease(&btn, QPoint(9, 3));
  EXPECT_EQ(clicks.count(), 1);
  EXPECT_TRUE(btn.IsChecked());
}

TEST_F(SwitchTest, XPButtonRepeatIsPostedWhileHeld) {
  // s_nRepeatMs is static, so every CXPButton shares it. It is cut to 5 ms so three repeats come
  // quickly, and set back to 80 at the end; EXPECT failures do not skip that reset.
  CXPButton::s_nRepeatMs = 5;
  CXPButton btn(&m_parent, 77);
  btn.SetBitmaps(93001, 93002, 93003, 0, 0, 0);
  QSignalSpy repeats(&btn, &CXPButton::xpBtnRepeat);
  SendPress(&btn, QPoint(3, 3));  // repeat off: nothing
  EXPECT_FALSE(btn.IsRepeating());
  SendRelease(&btn, QPoint(3, 3));
  DrainPosted();
  EXPECT_EQ(repeats.count(), 0);
  btn.SetAutoRepeat(true);
  SendPress(&btn, QPoint(3, 3));
  EXPECT_TRUE(btn.IsRepeating());
  EXPECT_TRUE(QTest::qWaitFor([&] { return repeats.count() >= 3; }, lumora::test::kEventWait));
  SendRelease(&btn, QPoint(3, 3));
  EXPECT_FALSE(btn.IsRepeating());  // stopped on release
  DrainPosted();                    // the repeats posted before it
  // Repeats posted before the release still arrive, so the count is read only after draining. Each
  // repeat carries the button id 77 and a counter that starts at 1.
  const int n = repeats.count();
  for (int i = 0; i < n; ++i) {
    EXPECT_EQ(repeats.at(i).at(0).toInt(), 77);
    EXPECT_EQ(repeats.at(i).at(1).toInt(), i + 1);
  }
  CXPButton::s_nRepeatMs = 80;
}

TEST_F(SwitchTest, SkinButtonRadioGroupUnchecksTheOthers) {
  // push gets no style, so it stays a push-button kind, which ignores the SetCheck below.
  CxSkinButton a(&m_parent, 1), b(&m_parent, 2), push(&m_parent, 3);
  a.PreSubclassWindow(BS_AUTORADIOBUTTON);
  b.PreSubclassWindow(BS_AUTORADIOBUTTON);
  b.SetCheck(1);
  a.resize(40, 20);
  a.show();
  SendPress(&a, QPoint(5, 5));
  SendRelease(&a, QPoint(5, 5));
  EXPECT_EQ(a.GetCheck(), 1);
  EXPECT_EQ(b.GetCheck(), 1);  // the uncheck is posted, not sent
  QCoreApplication::processEvents();
  EXPECT_EQ(b.GetCheck(), 0);
  push.SetCheck(1);  // a push-button kind stays unchecked
  EXPECT_EQ(push.GetCheck(), 0);
}

TEST_F(SwitchTest, SkinButtonSpaceBarTogglesACheckBoxKind) {
  CxSkinButton box(&m_parent, 4);
  box.PreSubclassWindow(BS_AUTOCHECKBOX);
  box.show();
  box.setFocus();
  QTest::keyClick(&box, Qt::Key_Space);
  EXPECT_EQ(box.GetCheck(), 1);
  QTest::keyClick(&box, Qt::Key_Space);
  EXPECT_EQ(box.GetCheck(), 0);
}

TEST_F(SwitchTest, SkinButtonMaskShapesTheButton) {
  QImage mask(20, 10, QImage::Format_RGB32);
  mask.fill(Qt::white);
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 10; ++x) mask.setPixelColor(x, y, Qt::black);
  mask.save(QDir(m_dir.path()).filePath("93010.png"));
  CSkin::ClearCache();
  CxSkinButton btn(&m_parent, 5);
  // The mask picture is black in its left 10 columns and white in the rest. The button takes the
  // mask's 20x10 size, and its region holds only the black half.
  btn.SetSkin(93001, 93002, 93003, 0, 0, 93010, 0x8000, false, 3);
  EXPECT_EQ(btn.size(), QSize(20, 10));
  EXPECT_TRUE(btn.mask().contains(QPoint(5, 5)));
  EXPECT_FALSE(btn.mask().contains(QPoint(15, 5)));
}

TEST_F(SwitchTest, RadioButtonDrawsTextInItsColourOnTheParent) {
  CButtonRadio radio(&m_parent, 6), box(&m_parent, 7, true);
  radio.setText("Left");
  radio.SetTextColor(QColor(255, 0, 0));
  box.setText("Both");
  EXPECT_TRUE(radio.autoExclusive());
  EXPECT_FALSE(box.autoExclusive());
  radio.resize(radio.sizeHint());
  radio.show();
  const QImage img = Shot(&radio);
  SaveArtefact(img, "buttonradio");
  int red = 0;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) {
      const QColor c = img.pixelColor(x, y);
      // Counts strongly red pixels; more than five show that the text was drawn in the colour that
      // was set.
      red += c.red() > 200 && c.green() < 80 && c.blue() < 80;
    }
  EXPECT_GT(red, 5);
}
