/*
 * Pins raster::MulDiv, which multiplies, divides and rounds to the nearest whole number.
 */
#include "platform/raster/mul_div.h"

#include <gtest/gtest.h>

namespace {

struct MulDivCase {
  int a, b, c, expected;
};

TEST(MulDivTest, RoundsHalvesAwayFromZeroThroughSixtyFourBits) {
  // Only halves move away from zero: -4 / 3 is -1.33 and gives -1.
  const MulDivCase cases[] = {
      {640, 4, 90, 28},            // 28.44
      {300, 50, 100, 150},         {1, 1, 2, 1},      // 0.5 up
      {-1, 1, 2, -1},              {1, -1, 2, -1},    // -0.5 away from zero
      {3, 1, 2, 2},                {5, 1, 3, 2},      // 1.67
      {4, 1, 3, 1},                {-4, 1, 3, -1},
      {200, 33, 100, 66},          {201, 50, 100, 101},  // 100.5
      {100000, 100000, 100000, 100000},                   // product needs 64 bits
      {0, 7, 9, 0},
  };
  for (const MulDivCase& m : cases)
    EXPECT_EQ(raster::MulDiv(m.a, m.b, m.c), m.expected) << m.a << "*" << m.b << "/" << m.c;
}

// A result of -1 can also be genuine, as for -1 * 1 / 2 above, so it does not prove an error.
TEST(MulDivTest, ZeroDivisorAndOverflowGiveMinusOne) {
  EXPECT_EQ(raster::MulDiv(5, 5, 0), -1);
  EXPECT_EQ(raster::MulDiv(1 << 30, 1 << 30, 1), -1);
}

}  // namespace
