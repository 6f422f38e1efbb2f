/*
 * Checks that Rect counts its right and bottom edges as outside, so width is right minus left, and
 * that a trip through QRect keeps the size although QRect's right edge is inclusive.
 */
#include <gtest/gtest.h>

#include "platform/Geometry.h"
#include "platform/qt/QtGeometry.h"

using lumora::platform::FromQRect;
using lumora::platform::Point;
using lumora::platform::Rect;
using lumora::platform::ToQRect;

TEST(Geometry, RightAndBottomEdgesAreOutside) {
  const Rect r{40, 10, 340, 250};  // a 300 x 240 plotting area
  EXPECT_EQ(r.Width(), 300);
  EXPECT_EQ(r.Height(), 240);
  EXPECT_TRUE(r.Contains(Point{40, 10}));
  EXPECT_TRUE(r.Contains(Point{339, 249}));
  EXPECT_FALSE(r.Contains(Point{340, 100}));
  EXPECT_FALSE(r.Contains(Point{100, 250}));
  // A zero width makes the rectangle empty even with a height of four: left and right are both 5.
  EXPECT_TRUE((Rect{5, 5, 5, 9}).IsEmpty());
}

TEST(Geometry, QtRectanglesKeepTheSize) {
  const Rect r{40, 10, 340, 250};
  const QRect q = ToQRect(r);
  EXPECT_EQ(q.width(), 300);
  EXPECT_EQ(q.height(), 240);
  EXPECT_EQ(q.right(), 339);  // QRect's right edge is the last pixel inside
  EXPECT_EQ(FromQRect(q), r);
  EXPECT_EQ(FromQRect(QRect(0, 0, 0, 0)), (Rect{0, 0, 0, 0}));
}
