#include "effects/row_range_union.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "effects/region_builders.h"
#include "platform/raster/region.h"

namespace {

using raster::Rect;
using raster::Region;
using namespace region_builders;

// Bars of every mode pair, on odd and even sizes, through both phases and past the snap: the
// grouped union and crossing must be the very regions the general sweep makes.
TEST(RowRangeUnionTest, BarsAreTheRegionsOfTheGeneralSweep) {
  const int sizes[][2] = {{97, 61}, {61, 97}, {40, 40}, {23, 7}, {1, 1}, {9, 2}};
  for (const auto& size : sizes) {
    const int w = size[0], h = size[1];
    for (int over : {0, 13}) {
      for (int i = 0; i <= 21; ++i) {
        const int a = 2 * w * i / 20, b = 2 * h * i / 20 + i % 3;  // past 2w at the end
        for (int vmode = 0; vmode <= 5; ++vmode) {
          for (int hmode = 0; hmode <= 5; ++hmode) {
            const std::vector<Rect> rects = BarsRects(a, b, w, vmode, hmode, over, h);
            ASSERT_EQ(UnionByRowRanges(rects), Region::FromRects(rects))
                << w << "x" << h << " a " << a << " b " << b << " modes " << vmode << hmode;
          }
        }
        const Region crossed =
            Region::FromRects(BarsRects(a, b, w, 1, 1, over, h))
                .Intersected(Region::FromRects(BarsRects(a, b, w, 2, 2, over, h)));
        ASSERT_EQ(CrossedBarsRegion(a, b, w, over, h), crossed)
            << w << "x" << h << " a " << a << " b " << b << " over " << over;
      }
    }
  }
}

// Any rectangles: overlapping, touching, empty, inverted, off the picture, sharing row ranges.
TEST(RowRangeUnionTest, AnyRectanglesGiveTheRegionsOfTheGeneralSweep) {
  std::uint32_t state = 12345;
  auto next = [&](int n) {
    state = state * 1664525u + 1013904223u;
    return static_cast<int>((state >> 8) % static_cast<std::uint32_t>(n));
  };
  for (int round = 0; round < 300; ++round) {
    std::vector<Rect> a, b;
    for (std::vector<Rect>* list : {&a, &b}) {
      const int count = next(40);
      for (int k = 0; k < count; ++k) {
        // Few distinct row ranges, so many rectangles share one.
        const int top = next(6) * 4 - 5, bottom = top + next(3) * 3;
        const int left = next(50) - 10;
        list->push_back({left, top, left + next(12) - 1, bottom});
      }
    }
    ASSERT_EQ(UnionByRowRanges(a), Region::FromRects(a)) << "round " << round;
    ASSERT_EQ(IntersectionByRowRanges(a, b), Region::FromRects(a).Intersected(Region::FromRects(b)))
        << "round " << round;
  }
}

}  // namespace
