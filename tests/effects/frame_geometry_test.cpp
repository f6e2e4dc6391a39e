/*
 * Feeds ComputeFrameGeometry landscape, portrait and square sizes and compares the extents and
 * snap distance with fixed figures.
 */
#include "effects/frame_geometry.h"

#include <gtest/gtest.h>

namespace {

struct GeometryCase {
  int width, height, progress, step;
  int x, y, snap;
};

TEST(FrameGeometry, ExtentsKeepTheProportionsAndSnapFollowsTheLongerSide) {
  // 300x200 at 33 gives X = 99 and Y = 99 * 200 / 300 = 66; turned to 200x300, the two swap. Snap
  // is the longer side times step over 90, rounded.
  const GeometryCase cases[] = {
      {300, 200, 50, 4, 150, 100, 13},  // 300 * 4 / 90 = 13.3
      {300, 200, 33, 4, 99, 66, 13},
      {200, 300, 33, 4, 66, 99, 13},
      {640, 480, 0, 4, 0, 0, 28},  // 28.44
      {480, 640, 100, 4, 480, 640, 28},
      {101, 101, 50, 10, 51, 51, 11},  // 50.5 rounds away from zero; 11.2
      {161, 97, 37, 45, 60, 36, 81},   // 59.57 -> 60, 60 * 97 / 161 = 36.1; 80.5 -> 81
      {97, 203, 100, 100, 97, 203, 226},
  };
  for (const GeometryCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " at " << c.progress);
    const FrameGeometry g = ComputeFrameGeometry(c.width, c.height, c.progress, c.step);
    EXPECT_EQ(g.W, c.width);
    EXPECT_EQ(g.H, c.height);
    EXPECT_EQ(g.X, c.x);
    EXPECT_EQ(g.Y, c.y);
    EXPECT_EQ(g.SnapDistance, c.snap);
  }
}

}  // namespace
