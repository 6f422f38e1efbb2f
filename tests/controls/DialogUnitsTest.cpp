// Dialog units: base units measured from the template font as Windows measures them, and the
// conversion rounded as MulDiv rounds.
#include <gtest/gtest.h>

#include "controls/dialogs/DialogUnits.h"

namespace {

using namespace lumora::dialogs;

TEST(DialogUnits, MulDivRoundsHalvesAwayFromZero) {
  struct Case {
    int a, b, c, expected;
  } cases[] = {{183, 7, 4, 320}, {78, 14, 8, 137}, {1, 1, 2, 1}, {-1, 1, 2, -1}, {3, 1, 2, 2},
               {5, 3, 4, 4},     {-5, 3, 4, -4},   {7, 0, 4, 0}, {4, 5, 0, -1}};
  for (const Case& c : cases) EXPECT_EQ(MulDiv(c.a, c.b, c.c), c.expected) << c.a << "*" << c.b;
}

TEST(DialogUnits, BaseUnitsComeFromTheTemplateFontsMetrics) {
  // Liberation Sans has Arial's metrics: 12, 11 and 9 pixel fonts at 96 DPI.
  EXPECT_EQ(BaseUnitsOf(kArial9).nX, 7);
  EXPECT_EQ(BaseUnitsOf(kArial9).nY, 14);
  EXPECT_EQ(BaseUnitsOf(kArial8).nX, 6);
  EXPECT_EQ(BaseUnitsOf(kArial8).nY, 12);
  EXPECT_EQ(BaseUnitsOf(kArial7).nX, 5);
  EXPECT_EQ(BaseUnitsOf(kArial7).nY, 10);
  // The remap question's 183 x 78 units.
  EXPECT_EQ(DluRect(0, 0, 183, 78, kArial9), QRect(0, 0, 320, 137));
}

}  // namespace
