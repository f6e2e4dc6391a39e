#include "effects/region_styles.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "effects/pixel_styles.h"
#include "effects/region_builders.h"
#include "util/random.h"

namespace {

using raster::Bitmap24;
using raster::Region;
using namespace region_builders;

// The region's rows as strings of '#' (inside) and '.', for comparing with a drawn expectation.
bool RowIs(const Region& region, int y, int w, const std::function<bool(int)>& inside) {
  for (int x = 0; x < w; ++x)
    if (region.Contains(x, y) != inside(x)) return false;
  return true;
}

TEST(RegionBuildersTest, BarsGrowThenFillTheGaps) {
  // Style 60's bars on 100 x 50 without snapping: half way through the first phase the rows
  // 0, 10, .. 40 hold (50, y, 100, y + 5); in the second the bars are whole and the gaps fill.
  const Region first = BarsRegion(50, 0, 100, 0, 1, 0, 50);
  for (int y = 0; y < 50; ++y)
    EXPECT_TRUE(RowIs(first, y, 100, [&](int x) { return y % 10 < 5 && x >= 50; })) << y;
  const Region second = BarsRegion(150, 0, 100, 0, 1, 0, 50);
  for (int y = 0; y < 50; ++y)
    EXPECT_TRUE(RowIs(second, y, 100, [&](int x) { return y % 10 < 5 || x >= 50; })) << y;
  // Within the snap distance of the end, the first phase is already full width.
  const Region snapped = BarsRegion(90, 0, 100, 0, 2, 28, 50);
  EXPECT_TRUE(RowIs(snapped, 2, 100, [](int) { return true; }));
  EXPECT_TRUE(RowIs(snapped, 7, 100, [](int) { return false; }));
}

TEST(RegionBuildersTest, VerticalBarsAreTheHorizontalOnesTransposed) {
  const Region across = BarsRegion(30, 0, 60, 0, 3, 0, 40);
  const Region down = BarsRegion(0, 30, 40, 3, 0, 0, 60);
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 60; ++x)
      ASSERT_EQ(across.Contains(x, y), down.Contains(y, x)) << x << "," << y;
}

TEST(RegionBuildersTest, ShredStripsOverlapWhenTheHeightIsNoMultipleOfFive) {
  // Height 52: each strip is 7 high, so the strip from 50 reaches 57 and rows 50..51 are in.
  SetRandomState(1);
  const Region shreds = ShredsRegion(100, 0, 100, 0, 2, 52);  // from the left, whole width
  for (int y = 0; y < 52; ++y) EXPECT_TRUE(shreds.Contains(0, y)) << y;
  EXPECT_EQ(shreds.Bounds().Bottom, 57);
}

TEST(RegionBuildersTest, SpecklesRunAheadOfTheFrontUntilTheEnd) {
  SetRandomState(5);
  const Region midway = SpeckleRegion(200, 0, 400, 0, 2, 40);  // from the left, half way
  EXPECT_TRUE(midway.Contains(199, 10));
  EXPECT_GT(midway.Bounds().Right, 200);  // squares ahead of the front
  EXPECT_LE(midway.Bounds().Right, 240);  // no further than a tenth of the width
  const Region done = SpeckleRegion(400, 0, 400, 0, 2, 40);
  EXPECT_EQ(done.Bounds().Right, 400);
}

TEST(RegionBuildersTest, RandomSquaresAreCentredOnTheChosenGridPoints) {
  // 500 x 400 at 30: d = 3 + 8 = 11, squares 22 wide centred on multiples of 11, each grid
  // point (x outer, y inner) chosen when its draw is below 30.
  SetRandomState(42);
  std::vector<raster::Rect> chosen;
  for (int x = 0; x < 500; x += 11)
    for (int y = 0; y < 400; y += 11)
      if (Random(100) < 30) chosen.push_back({x - 11, y - 11, x + 11, y + 11});
  EXPECT_GT(chosen.size(), 1702u / 5);
  EXPECT_LT(chosen.size(), 1702u / 2);
  SetRandomState(42);
  const Region squares = RandomSquaresRegion(500, 400, 30);
  for (int y = 0; y < 400; y += 3)
    for (int x = 0; x < 500; x += 3) {
      bool covered = false;
      for (const raster::Rect& r : chosen) covered = covered || r.Contains(x, y);
      ASSERT_EQ(squares.Contains(x, y), covered) << x << "," << y;
    }
  EXPECT_TRUE(RandomSquaresRegion(500, 400, 0).IsEmpty());
}

TEST(RegionStylesTest, CornerCurvesOfStyle83DifferFromTheOthers) {
  // 80..82 round their corners with ellipses 2W wide, 83 with 2H: on a wide picture the
  // mirrored shapes of 80 and 83 are not mirror images.
  const int w = 200, h = 60, x = 100, y = 30;
  const auto r80 = region_styles::StyleRegion(80, w, h, x, y, 50, 0);
  const auto r83 = region_styles::StyleRegion(83, w, h, x, y, 50, 0);
  ASSERT_TRUE(r80 && r83);
  int differing = 0;
  for (int py = 0; py < h; ++py)
    for (int px = 0; px < w; ++px)
      differing += r80->Contains(px, py) != r83->Contains(w - 1 - px, h - 1 - py);
  EXPECT_GT(differing, 0);
}

Bitmap24 Uniform(int w, int h, raster::Color c) {
  Bitmap24 b(w, h);
  b.Fill(c);
  return b;
}

TEST(PixelStylesTest, FadeDividesEachProductOnItsOwn) {
  Bitmap24 screen = Uniform(3, 2, 0xC8C8C8);
  FadeBlend(screen, screen, Uniform(3, 2, 0x646464), 50);
  EXPECT_EQ(screen.Pixel(2, 1), 0x969696u);  // 200, 100 -> 150
  Bitmap24 bright = Uniform(3, 2, 0xFFFFFF);
  FadeBlend(bright, bright, Uniform(3, 2, 0x000000), 1);
  EXPECT_EQ(bright.Pixel(0, 0), 0xFCFCFCu);  // 255 * 99 / 100 = 252
}

TEST(PixelStylesTest, PivotSwingsInAboutItsCorner) {
  const int w = 30, h = 20;
  Bitmap24 picture(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) picture.FillRect({x, y, x + 1, y + 1}, 0x010000u * y + x + 1);
  Bitmap24 atEnd = Uniform(w, h, 0);
  region_styles::DrawPixelStyle(119, atEnd, atEnd, picture, 100);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) ASSERT_EQ(atEnd.Pixel(x, y), picture.Pixel(x, y));
  // Half way (45 degrees about (-1, -1)) the pixel (10, 0) comes from the rotated position,
  // computed here by hand: dx = 11, dy = 1 -> (11 c - s, 11 s + c) with c = s = 0.7071.
  Bitmap24 half = Uniform(w, h, 0);
  region_styles::DrawPixelStyle(119, half, half, picture, 50);
  const int sx = -1 + 7, sy = -1 + 8;  // round(7.07), round(8.49)
  EXPECT_EQ(half.Pixel(10, 0), picture.Pixel(sx, sy));
  EXPECT_EQ(half.Pixel(0, 19), 0u);  // swung out of the picture: the old frame stays
}

}  // namespace
