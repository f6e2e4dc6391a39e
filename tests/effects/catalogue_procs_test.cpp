#include "effects/catalogue_procs.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>

#include "effects/complex_region.h"
#include "effects/effect_list.h"
#include "effects/transition_seed.h"
#include "platform/raster/mul_div.h"
#include "util/random.h"

namespace {

using raster::Bitmap24;
using raster::Color;

// Every pixel names its bitmap and position, so a frame tells where each of its pixels came from.
Color Tag(int x, int y, int which) {
  return static_cast<Color>((x & 0xFF) | ((y & 0xFF) << 8) | (which << 16));
}

Bitmap24 Tagged(int w, int h, int which) {
  Bitmap24 b(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) b.FillRect({x, y, x + 1, y + 1}, Tag(x, y, which));
  return b;
}

struct Extent {
  int x, y;
};

Extent ExtentAt(int w, int h, int progress) {
  if (w >= h) {
    const int x = raster::MulDiv(w, progress, 100);
    return {x, raster::MulDiv(x, h, w)};
  }
  const int y = raster::MulDiv(h, progress, 100);
  return {raster::MulDiv(y, w, h), y};
}

// Runs style `style` on tagged pictures and returns the frame.
Bitmap24 Frame(int style, int w, int h, int progress) {
  Bitmap24 screen = Tagged(w, h, 0);
  const Bitmap24 picture = Tagged(w, h, 1);
  const Extent e = ExtentAt(w, h, progress);
  EffectList[style - 1].Proc(screen, picture, w, h, e.x, e.y, progress);
  return screen;
}

// Expects every pixel to be the new picture's where `isNew` says so and the old one's elsewhere.
void ExpectSplit(const Bitmap24& frame, const std::function<bool(int, int)>& isNew) {
  int wrong = 0;
  for (int y = 0; y < frame.Height(); ++y)
    for (int x = 0; x < frame.Width(); ++x)
      if (frame.Pixel(x, y) != Tag(x, y, isNew(x, y) ? 1 : 0) && ++wrong < 5)
        ADD_FAILURE() << "pixel " << x << "," << y;
  EXPECT_EQ(wrong, 0);
}

TEST(CatalogueProcsTest, EveryDelegatedStyleHasItsProcedure) {
  for (int style = 128; style <= 172; ++style) EXPECT_NE(EffectList[style - 1].Proc, nullptr) << style;
}

TEST(CatalogueProcsTest, PushesMoveTheOldPictureAndBringInTheNew) {
  const int w = 37, h = 23;
  {  // 129 at 40 %: X = 15.
    Bitmap24 f = Frame(129, w, h, 40);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        ASSERT_EQ(f.Pixel(x, y), x < 15 ? Tag(x + w - 15, y, 1) : Tag(x - 15, y, 0)) << x << "," << y;
  }
  {  // 134 push up at 40 %: Y = MulDiv(15, 23, 37) = 9.
    Bitmap24 f = Frame(134, w, h, 40);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        ASSERT_EQ(f.Pixel(x, y), y < h - 9 ? Tag(x, y + 9, 0) : Tag(x, y - (h - 9), 1)) << x << "," << y;
  }
}

TEST(CatalogueProcsTest, SqueezeShrinksTheWholeOldPictureBesideTheNew) {
  const int w = 40, h = 10;
  Bitmap24 f = Frame(131, w, h, 50);  // X = 20: the old picture squeezed into x = 20..39
  for (int x = 0; x < 20; ++x) EXPECT_EQ(f.Pixel(x, 3), Tag(x + 20, 3, 1));
  // Shrinking by two keeps one of each pair of old pixels, in order.
  for (int x = 20; x < 40; ++x) {
    const Color c = f.Pixel(x, 3);
    const int from = (x - 20) * 2;
    EXPECT_TRUE(c == Tag(from, 3, 0) || c == Tag(from + 1, 3, 0)) << x;
  }
}

TEST(CatalogueProcsTest, RectangleRegionsOpenWhereTheirRulesSay) {
  {  // 137 on 400 wide at 50 %: b = 11, a = 6, slats every 22 pixels around x = 11, 33, ...
    Bitmap24 f = Frame(137, 400, 12, 50);
    ExpectSplit(f, [](int x, int) { return x % 22 >= 5 && x % 22 < 17; });
  }
  {  // 141 from the top, 120 high at 50 %: Y = 60, stripes of 30 every 60.
    Bitmap24 f = Frame(141, 50, 120, 50);
    ExpectSplit(f, [](int, int y) { return y % 60 < 30; });
  }
  {  // 140 from the right: stripes end at W, W - X, ...
    Bitmap24 f = Frame(140, 100, 20, 25);  // X = 25, a = 6
    ExpectSplit(f, [](int x, int) { return (100 - x - 1) % 25 < 6; });
  }
}

TEST(CatalogueProcsTest, RegionThatCannotBeBuiltDrawsNothing) {
  // Narrow bands close to nothing early on: 146 on a 19-pixel-high picture, and 137 at 1 %.
  ExpectSplit(Frame(146, 60, 19, 50), [](int, int) { return false; });
  ExpectSplit(Frame(137, 400, 12, 1), [](int, int) { return false; });
  TComplexRegion none;
  EXPECT_FALSE(none.CreateRegion());
  TComplexRegion overlapping;
  overlapping.AddRect(0, 0, 5, 5);
  overlapping.AddRect(3, 3, 8, 8);
  auto region = overlapping.CreateRegion();
  ASSERT_TRUE(region);
  EXPECT_TRUE(region->Contains(7, 7));
  EXPECT_TRUE(region->Contains(0, 4));
  EXPECT_FALSE(region->Contains(6, 1));
}

// An empty rectangle adds nothing to the union and takes nothing from it.
TEST(CatalogueProcsTest, EmptyStripesLeaveTheBandsOfTheOtherDirection) {
  TComplexRegion withEmpty;
  withEmpty.AddRect(0, 0, 5, 5);
  withEmpty.AddRect(7, 2, 7, 9);
  withEmpty.AddRect(6, 6, 8, 8);
  auto region = withEmpty.CreateRegion();
  ASSERT_TRUE(region);
  EXPECT_TRUE(region->Contains(4, 4));
  EXPECT_TRUE(region->Contains(7, 7));
  EXPECT_FALSE(region->Contains(7, 3));
  // At 2 % the stripes are still zero wide while the bands are two pixels: 148 on 640x480
  // (bands every 96 columns around 64 + 96k, stripe step 10), 146 on 200x600 (bands every 90
  // rows around 60 + 90k, stripe step 4).
  // No band starts at the far edge itself.
  ExpectSplit(Frame(148, 640, 480, 2), [](int x, int) { return x < 600 && (x + 33) % 96 < 2; });
  ExpectSplit(Frame(146, 200, 600, 2), [](int, int y) { return y < 590 && (y + 31) % 90 < 2; });
}

// Pixels more than a pixel away from a polygon's edges, by an independent point-in-polygon test.
TEST(CatalogueProcsTest, ShapesCoverTheirInsideAndLeaveTheirOutside) {
  const int w = 120, h = 80, cx = 60, cy = 40;
  {  // 154 reveal V from the left at 50 %: X = 60, Y = 40: triangle (0,0), (120,40), (0,80).
    Bitmap24 f = Frame(154, w, h, 50);
    EXPECT_EQ(f.Pixel(5, 40), Tag(5, 40, 1));
    EXPECT_EQ(f.Pixel(100, 40), Tag(100, 40, 1));
    EXPECT_EQ(f.Pixel(100, 10), Tag(100, 10, 0));  // above the edge y = x / 3
    EXPECT_EQ(f.Pixel(60, 25), Tag(60, 25, 1));    // below it
  }
  {  // 144 sweep clockwise at 25 %: the quarter from straight up to three o'clock.
    Bitmap24 f = Frame(144, w, h, 25);
    EXPECT_EQ(f.Pixel(cx + 15, cy - 15), Tag(cx + 15, cy - 15, 1));
    EXPECT_EQ(f.Pixel(cx - 15, cy - 15), Tag(cx - 15, cy - 15, 0));
    EXPECT_EQ(f.Pixel(cx + 15, cy + 15), Tag(cx + 15, cy + 15, 0));
  }
  {  // 166 diamond in: the corners open first, the middle stays old.
    Bitmap24 f = Frame(166, w, h, 30);
    EXPECT_EQ(f.Pixel(1, 1), Tag(1, 1, 1));
    EXPECT_EQ(f.Pixel(cx, cy), Tag(cx, cy, 0));
  }
}

TEST(CatalogueProcsTest, RotationTurnsBothWaysAcrossTransitions) {
  // 150 at 25 %: a quarter turn of the centre rectangle of X x Y = 30 x 20 turns it upright;
  // both directions give the same upright shape, which a point on the long axis tells apart.
  const int w = 120, h = 80;
  for (std::uint32_t seed : {2u, 3u}) {
    SetTransitionSeed(seed);
    Bitmap24 f = Frame(150, w, h, 25);
    EXPECT_EQ(f.Pixel(60, 40 - 12), Tag(60, 28, 1)) << seed;  // upright: reaches 15 up
    EXPECT_EQ(f.Pixel(60 + 13, 40), Tag(73, 40, 0)) << seed;  // but only 10 sideways
  }
  // At 10 % the two directions differ: 36 degrees one way or the other.
  SetTransitionSeed(2);
  Bitmap24 even = Frame(152, w, h, 10);
  SetTransitionSeed(3);
  Bitmap24 odd = Frame(152, w, h, 10);
  int differing = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) differing += even.Pixel(x, y) != odd.Pixel(x, y);
  EXPECT_GT(differing, 0);
}

TEST(CatalogueProcsTest, RandomStylesKeepWhatAppearedAndLeaveTheGeneratorAlone) {
  const int w = 64, h = 48;
  for (int style : {128, 169, 170, 171}) {
    SetTransitionSeed(12345);
    SetRandomState(777);
    Bitmap24 at50 = Frame(style, w, h, 50);
    EXPECT_EQ(RandomState(), 777u) << style;
    Bitmap24 at60 = Frame(style, w, h, 60);
    int fresh50 = 0, fresh60 = 0;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const bool new50 = at50.Pixel(x, y) == Tag(x, y, 1), new60 = at60.Pixel(x, y) == Tag(x, y, 1);
        if (new50) {
          EXPECT_TRUE(new60) << style << " at " << x << "," << y;
        }
        fresh50 += new50;
        fresh60 += new60;
      }
    // Half the pixels or so at 50 %, more at 60 %.
    EXPECT_GT(fresh50, w * h / 4) << style;
    EXPECT_LT(fresh50, w * h * 3 / 4) << style;
    EXPECT_GT(fresh60, fresh50) << style;
  }
}

Bitmap24 Uniform(int w, int h, Color c) {
  Bitmap24 b(w, h);
  b.Fill(c);
  return b;
}

TEST(CatalogueProcsTest, ChannelMixBringsTheChannelsOverOneAfterTheOther) {
  const int w = 8, h = 4;
  const Bitmap24 picture = Uniform(w, h, 0xC8C8C8);  // 200 in every channel
  auto at = [&](int progress) {
    Bitmap24 screen = Uniform(w, h, 0x000000);
    EffectList[171].Proc(screen, picture, w, h, 0, 0, progress);
    return screen.Pixel(3, 2);
  };
  SetTransitionSeed(99);
  auto channels = [](Color c) { return std::array<int, 3>{int(c & 0xFF), int((c >> 8) & 0xFF), int(c >> 16)}; };
  const auto p33 = channels(at(33)), p34 = channels(at(34)), p67 = channels(at(67));
  int full33 = 0, zero33 = 0;
  for (int v : p33) full33 += v == 200, zero33 += v == 0;
  EXPECT_EQ(full33, 1);
  EXPECT_EQ(zero33, 2);
  // At 34 the second channel starts: 256 / 33 of the way, rounded down -> 200 * 8 / 256 = 6.
  int moving34 = 0;
  for (int c = 0; c < 3; ++c)
    if (p33[c] == 0 && p34[c] != 0) {
      EXPECT_EQ(p34[c], (raster::MulDiv(256, 1, 33) * 200) >> 8);
      ++moving34;
    }
  EXPECT_EQ(moving34, 1);
  int full67 = 0;
  for (int v : p67) full67 += v == 200;
  EXPECT_EQ(full67, 2);
}

TEST(CatalogueProcsTest, PixelateHalfWayBlendsTheMiddleAndFillsTheFrameWithIt) {
  const int w = 50, h = 30;
  Bitmap24 screen = Uniform(w, h, 0xC8C8C8);           // 200
  const Bitmap24 picture = Uniform(w, h, 0x646464);    // 100
  const Extent e = ExtentAt(w, h, 50);
  EffectList[167].Proc(screen, picture, w, h, e.x, e.y, 50);
  // f = 128: 200 + floor(128 * -100 / 256) = 150 everywhere once the strip is enlarged.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) ASSERT_EQ(screen.Pixel(x, y), 0x969696u) << x << "," << y;
}

}  // namespace

namespace {

TEST(TransitionSeedTest, EachTransitionGetsAnotherValueWithoutTouchingTheShowsGenerator) {
  SetRandomState(4242);
  SetTransitionSeed(17);
  NewTransitionSeed();
  const std::uint32_t first = TransitionSeed();
  NewTransitionSeed();
  EXPECT_NE(first, 17u);
  EXPECT_NE(TransitionSeed(), first);
  EXPECT_EQ(RandomState(), 4242u);
}

}  // namespace
