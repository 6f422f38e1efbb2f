/*
 * Checks the static text and indicator widgets by grabbing each one inside a shown parent and
 * reading its pixels; several shots are also saved as artefacts. Covered here are the transparent
 * static that skips a repeated text, and the font static's style flags, number format and fill.
 * Also covered are the link that blinks between two colours on a timer, the lamp row lit from a
 * mask, and the mute indicator's two looks. CountNear tolerates anti-aliasing by counting pixels
 * within a small colour distance.
 */
#include <gtest/gtest.h>

#include <QTest>

#include "controls/FontStatic.h"
#include "controls/MuteStatic.h"
#include "controls/SLamp.h"
#include "controls/Show_Link.h"
#include "controls/SkinFont.h"
#include "controls/TransparentStatic.h"
#include "controls/core/WinStyles.h"
#include "tests/controls/ControlsTestSupport.h"
#include "tests/support/TestSupport.h"

namespace {
class CountingStatic : public CTransparentStatic {
 public:
  using CTransparentStatic::CTransparentStatic;
  int nSets = 0;

 protected:
  // Counts only calls that reach OnSetText, so the test can see SetText skip a string equal to the
  // current one.
  void OnSetText(const QString& s) override {
    ++nSets;
    CTransparentStatic::OnSetText(s);
  }
};

// Pixels of the image close to a colour (anti-aliased text has few exact ones).
int CountNear(const QImage& img, QColor c) {
  int n = 0;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) {
      const QColor p = img.pixelColor(x, y);
      // Near means the three channel differences sum to less than 40: (220, 228, 238) against
      // (227, 228, 238) sums to 7 and counts.
      n += std::abs(p.red() - c.red()) + std::abs(p.green() - c.green()) +
               std::abs(p.blue() - c.blue()) <
           40;
    }
  return n;
}
}  // namespace

TEST(TransparentStatic, SameTextIsNotSetAgain) {
  QWidget parent;
  CountingStatic s(&parent, SS_CENTER);
  s.SetText("Version 1.0");
  s.SetText("Version 1.0");
  EXPECT_EQ(s.nSets, 1);
  s.SetText("Version 1.1");
  EXPECT_EQ(s.nSets, 2);
  EXPECT_EQ(s.GetWindowText(), "Version 1.1");
}

TEST(TransparentStatic, DrawsInItsColourOverTheParent) {
  QWidget parent;
  parent.setAutoFillBackground(true);
  parent.setPalette(QPalette(QColor(27, 34, 50)));
  parent.resize(200, 40);
  CTransparentStatic s(&parent, SS_CENTER | SS_CENTERIMAGE);
  s.setFont(SkinFont("Arial", 16));
  s.resize(200, 40);
  s.SetTextColor(QColor(227, 228, 238));
  s.SetText("Firmware up to date");
  parent.show();
  const QImage img = Shot(&s);
  SaveArtefact(img, "transparentstatic");
  EXPECT_EQ(img.pixelColor(2, 2), QColor(27, 34, 50));  // no background of its own
  EXPECT_GT(CountNear(img, QColor(227, 228, 238)), 10);
}

TEST(FontStatic, StyleFlagsApplyOnlyWithANewColour) {
  CFontStatic s;
  EXPECT_TRUE(s.m_bAlignCentre);
  // With a new colour the flags take effect: 0x80 sets right alignment and clears centre.
  s.SetTextStyle("x", 18, QColor(1, 2, 3), 0x80);
  EXPECT_TRUE(s.m_bAlignRight);
  EXPECT_FALSE(s.m_bAlignCentre);
  EXPECT_EQ(s.m_nFontHeight, 18);
  s.SetTextStyle("y", 20, QColor(1, 2, 3), 0x40);  // same colour: alignment kept
  EXPECT_TRUE(s.m_bAlignRight);
  EXPECT_FALSE(s.m_bAlignLeft);
  // With the same colour the flags are ignored, but the height and the kept text still follow each
  // call.
  EXPECT_EQ(s.m_nFontHeight, 20);
  EXPECT_EQ(s.m_strStyleText, "y");
  EXPECT_EQ(s.GetWindowText(), "");  // the style text is kept, not shown
  s.SetTextStyle("z", 20, QColor(4, 5, 6), 0x20 | 0x40);
  EXPECT_TRUE(s.m_bAlignCentre);
  // A changed colour lets the flags apply again, and this pair leaves only centre set.
  EXPECT_FALSE(s.m_bAlignLeft || s.m_bAlignRight);
}

TEST(FontStatic, PaintsTextAndFillAndShowsNumbers) {
  QWidget parent;
  parent.resize(140, 30);
  CFontStatic s(&parent);
  s.resize(140, 30);
  s.SetBkColor(QColor(13, 133, 138));
  s.SetTextColor(QColor(255, 255, 255));
  s.SetFontSize(16);
  s.SetNumberFormat(40, " dB");
  s.SetNumber(34);
  // The shown text is the value minus the first format argument, plus the suffix: 34 - 40 = -6,
  // giving "-6 dB".
  EXPECT_EQ(s.GetWindowText(), "-6 dB");
  s.SetAlignLeft(true);
  parent.show();
  const QImage img = Shot(&s);
  SaveArtefact(img, "fontstatic");
  // The far-right column is the fill colour, so the fill covers the whole static.
  EXPECT_EQ(img.pixelColor(139, 1), QColor(13, 133, 138));
  // Left aligned: the glyphs sit in the left half only.
  int left = 0, right = 0;
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 140; ++x)
      if (img.pixelColor(x, y).lightness() > 200) (x < 70 ? left : right)++;
  EXPECT_GT(left, 10);
  EXPECT_EQ(right, 0);
}

TEST(ShowLink, BlinksRedAndWhiteUntilStopped) {
  // A 30 ms period keeps the waits short; the value is static, so it is set back at the end.
  CShow_Link::s_nBlinkMs = 30;
  QWidget parent;
  parent.resize(220, 30);
  CShow_Link link(&parent, 2776);
  link.resize(220, 30);
  QFont font = SkinFont("Arial", 16);
  link.SetTextFont(&font);
  link.SetText("Not connected devices");
  parent.show();
  link.StartBlink();
  EXPECT_TRUE(link.IsBlinkTimerOn());
  EXPECT_EQ(link.CurrentTextColor(), QColor(250, 250, 250));  // until the first tick
  SaveArtefact(Shot(&link), "showlink-white");
  // Waits for the first tick to turn the phase on, which switches the text to red.
  ASSERT_TRUE(QTest::qWaitFor([&] { return link.m_bBlinkPhase; }, lumora::test::kEventWait));
  EXPECT_EQ(link.CurrentTextColor(), QColor(255, 0, 0));
  const QImage red = Shot(&link);
  SaveArtefact(red, "showlink-red");
  EXPECT_GT(CountNear(red, QColor(255, 0, 0)), 10);
  EXPECT_EQ(red.pixelColor(1, 1), QColor(73, 72, 72));
  ASSERT_TRUE(QTest::qWaitFor([&] { return !link.m_bBlinkPhase; }, lumora::test::kEventWait));
  EXPECT_EQ(link.CurrentTextColor(), QColor(250, 250, 250));
  // Changing the normal colour just before StopBlink shows that stopping takes up the current
  // normal colour, not the white seen while blinking.
  link.m_crNormal = QColor(0, 255, 0);
  link.StopBlink();
  EXPECT_EQ(link.CurrentTextColor(), QColor(0, 255, 0));
  EXPECT_FALSE(link.m_bBlinkPhase);
  EXPECT_FALSE(link.IsBlinkTimerOn());  // no tick can change the phase again
  CShow_Link::s_nBlinkMs = 1001;
}

TEST(SLamp, RowOfLampsFromTheMask) {
  QWidget parent;
  parent.resize(140, 20);
  CSLamp lamps(&parent);
  lamps.resize(130, 12);
  lamps.CalcLayout();
  // Lamps are 10 px wide with a 1 px gap, so lamp i is centred at x = i * 11 + 5; lamp 4, for
  // example, is at 49.
  EXPECT_EQ(lamps.m_sizeLamp, QSize(10, 12));
  lamps.ClearLamps();
  lamps.SetLampMask(0x45);
  parent.show();
  QImage img = Shot(&lamps);
  SaveArtefact(img.scaled(img.size() * 4), "slamp-0x45");
  const QColor green(0, 200, 51), unlit(102, 102, 102), ground(127, 127, 127);
  for (int i = 0; i < kLampCount; ++i) {
    // For this mask the first five lamps are green, lamp 9 shows (255, 204, 74) and the rest are
    // unlit.
    const QColor expect = i < 5 ? green : i == 9 ? QColor(255, 204, 74) : unlit;
    EXPECT_EQ(img.pixelColor(i * 11 + 5, 6), expect) << i;
  }
  EXPECT_EQ(img.pixelColor(10, 6), ground);  // gap between lamps
  EXPECT_EQ(img.pixelColor(5, 0), ground);   // lamps start one pixel down
  lamps.SetLampMask(0x3A);
  img = Shot(&lamps);
  EXPECT_EQ(img.pixelColor(4 * 11 + 5, 6), green);  // level 10: level lamps kept
  // With the new mask, lamp 9 goes dark and lamps 10 and 11 take their own colours.
  EXPECT_EQ(img.pixelColor(9 * 11 + 5, 6), unlit);
  EXPECT_EQ(img.pixelColor(10 * 11 + 5, 6), QColor(255, 127, 39));
  EXPECT_EQ(img.pixelColor(11 * 11 + 5, 6), QColor(237, 0, 0));
}

TEST(MuteStatic, OnAndOffLooks) {
  QWidget parent;
  parent.resize(60, 24);
  CMuteStatic mute(&parent);
  mute.resize(60, 24);
  parent.show();
  mute.SetState(true);
  QImage img = Shot(&mute);
  SaveArtefact(img, "mutestatic-on");
  EXPECT_EQ(img.pixelColor(1, 1), QColor(100, 105, 109));
  EXPECT_GT(CountNear(img, Qt::white), 5);
  mute.SetState(false);
  img = Shot(&mute);
  SaveArtefact(img, "mutestatic-off");
  EXPECT_EQ(img.pixelColor(1, 1), QColor(200, 201, 205));
  EXPECT_GT(CountNear(img, QColor(255, 0, 0)), 5);
  EXPECT_EQ(mute.cursor().shape(), Qt::PointingHandCursor);
}
