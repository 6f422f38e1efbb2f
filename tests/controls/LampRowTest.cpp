#include <gtest/gtest.h>

#include "controls/core/LampRow.h"

namespace {
std::string Lit(const CLampRowState& s) {
  std::string out;
  for (int i = 0; i < kLampCount; ++i) out += s.IsLit(i) ? '1' : '0';
  return out;
}
}  // namespace

TEST(LampRow, MaskSetsLevelAndFlagLamps) {
  CLampRowState s;
  EXPECT_EQ(Lit(s), "111111111111");  // all lit until the owner clears them
  EXPECT_TRUE(s.RedrawPending());
  s.ClearLamps();
  s.Drawn();
  EXPECT_TRUE(s.SetLampMask(0x45));
  EXPECT_EQ(Lit(s), "111110000100");
  s.Drawn();
  // Levels 10..15 leave the level lamps; the flags follow every mask.
  EXPECT_TRUE(s.SetLampMask(0x0A));
  EXPECT_EQ(Lit(s), "111110000000");
  s.Drawn();
  EXPECT_TRUE(s.SetLampMask(0x39));
  EXPECT_EQ(Lit(s), "111111111011");
  s.Drawn();
  EXPECT_FALSE(s.SetLampMask(0x39));  // nothing changed: no redraw
  EXPECT_TRUE(s.SetLampMask(0x00));
  EXPECT_EQ(Lit(s), "000000000000");
}

TEST(LampRow, LayoutOfA130PixelRow) {
  const auto r = LampRowLayout(130, 12);
  for (int i = 0; i < kLampCount; ++i) {
    EXPECT_EQ(r[i].x, i * 11);
    EXPECT_EQ(r[i].w, 10);
    EXPECT_EQ(r[i].y, 1);
    EXPECT_EQ(r[i].h, 11);
  }
  EXPECT_EQ(r[11].x + r[11].w, 131);  // the last lamp is clipped by one pixel
}
