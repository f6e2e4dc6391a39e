#include "transition/picture_fitting.h"

#include <gtest/gtest.h>

#include <set>

#include "util/random.h"

namespace {

constexpr raster::Color kBackground = 0x204060;
constexpr WindowSize kWindow{1024, 768};

raster::Bitmap24 Plain(int width, int height, raster::Color color = 0xFFFFFF) {
  raster::Bitmap24 bitmap(width, height);
  bitmap.Fill(color);
  return bitmap;
}

// Each column carries its own index in red (low byte) and green (high byte).
raster::Bitmap24 ColumnCoded(int width, int height) {
  raster::Bitmap24 bitmap(width, height);
  for (int x = 0; x < width; ++x) bitmap.FillRect({x, 0, x + 1, height}, x & 0xFFFF);
  return bitmap;
}

// The rectangle of pixels that are not the background.
raster::Rect PictureArea(const raster::Bitmap24& bitmap) {
  raster::Rect box{bitmap.Width(), bitmap.Height(), 0, 0};
  for (int y = 0; y < bitmap.Height(); ++y) {
    for (int x = 0; x < bitmap.Width(); ++x) {
      if (bitmap.Pixel(x, y) == kBackground) continue;
      box = box.United({x, y, x + 1, y + 1});
    }
  }
  return box;
}

}  // namespace

TEST(FitPictureTest, SizeModesGiveTheSizesOfTheTable) {
  struct Case {
    int Width, Height;
    std::uint8_t Mode;
    int FittedWidth, FittedHeight;  // 0 x 0: the picture stays as it is
  };
  const Case cases[] = {
      {4000, 3000, smOptimization, 1024, 768},
      {3000, 4000, smOptimization, 576, 768},
      {800, 600, smOptimization, 0, 0},
      {800, 600, smStretchToScreen, 1024, 768},
      {400, 100, smStretchToScreen, 1024, 256},
      {1024, 768, smOptimization, 0, 0},
      {1025, 100, smOptimization, 1024, 99},
      {1600, 500, smOriginalSize, 1024, 768},
      {800, 600, smOriginalSize, 0, 0},
      // Far wider than the window: one pixel high rather than nothing at all.
      {100000, 10, smOptimization, 1024, 1},
  };
  for (const Case& c : cases) {
    const auto fitted = FitPicture(Plain(c.Width, c.Height), kWindow, c.Mode, kBackground);
    const std::string name = std::to_string(c.Width) + "x" + std::to_string(c.Height) + " mode " +
                             std::to_string(c.Mode);
    if (c.FittedWidth == 0) {
      EXPECT_FALSE(fitted) << name;
      continue;
    }
    ASSERT_TRUE(fitted) << name;
    EXPECT_EQ(fitted->Width(), c.FittedWidth) << name;
    EXPECT_EQ(fitted->Height(), c.FittedHeight) << name;
  }
}

TEST(FitPictureTest, OriginalSizeKeepsTheMiddleOfTheWideSideAndCentresTheOther) {
  const auto fitted = FitPicture(ColumnCoded(1600, 500), kWindow, smOriginalSize, kBackground);
  ASSERT_TRUE(fitted);
  // Columns 288..1311 of the picture, between rows 134 and 634.
  EXPECT_EQ(PictureArea(*fitted), (raster::Rect{0, 134, 1024, 634}));
  for (int x : {0, 1, 500, 1023}) EXPECT_EQ(fitted->Pixel(x, 134), 288u + x) << x;
  EXPECT_EQ(fitted->Pixel(0, 133), kBackground);
  EXPECT_EQ(fitted->Pixel(1023, 634), kBackground);
}

TEST(FitPictureTest, ShrinkingAveragesInsteadOfPickingPixels) {
  // A one-pixel checkerboard halved: every output pixel covers two black and two white pixels.
  raster::Bitmap24 checker(2048, 1536);
  for (int y = 0; y < checker.Height(); ++y) {
    for (int x = y % 2; x < checker.Width(); x += 2)
      checker.FillRect({x, y, x + 1, y + 1}, 0xFFFFFF);
  }
  const auto fitted = FitPicture(checker, kWindow, smOptimization, kBackground);
  ASSERT_TRUE(fitted);
  for (int y = 0; y < 768; y += 97) {
    for (int x = 0; x < 1024; x += 101) EXPECT_EQ(fitted->Pixel(x, y), 0x808080u) << x << "," << y;
  }
}

TEST(PlaceOnBackgroundTest, CentresOrPlacesAtRandomOnColourOrBackgroundImage) {
  const raster::Bitmap24 picture = Plain(500, 300);
  raster::Bitmap24 none;
  EXPECT_FALSE(PlaceOnBackground(picture, kWindow, kBackground, false, 0, none));
  // As wide as the window: nothing to choose on that axis.
  EXPECT_FALSE(PlaceOnBackground(Plain(1024, 768), kWindow, kBackground, true, 0, none));

  // Tiled background image: a 3x2 tile of two colours repeats from the top-left corner.
  raster::Bitmap24 tile(3, 2);
  tile.Fill(0x0000FF);
  tile.FillRect({0, 0, 1, 1}, 0x00FF00);
  const auto tiled = PlaceOnBackground(picture, kWindow, kBackground, false, 1, tile);
  ASSERT_TRUE(tiled);
  EXPECT_EQ(tiled->Pixel(0, 0), 0x00FF00u);
  EXPECT_EQ(tiled->Pixel(3, 2), 0x00FF00u);
  EXPECT_EQ(tiled->Pixel(1020, 766), 0x00FF00u);
  EXPECT_EQ(tiled->Pixel(1021, 766), 0x0000FFu);
  EXPECT_EQ(tiled->Pixel(262, 234), 0xFFFFFFu);  // the picture, centred at (262, 234)
  EXPECT_EQ(tiled->Pixel(260, 234), 0x0000FFu);

  // Stretched background image of one colour covers the window.
  const auto stretched =
      PlaceOnBackground(picture, kWindow, kBackground, false, 2, Plain(7, 5, 0x112233));
  ASSERT_TRUE(stretched);
  EXPECT_EQ(stretched->Pixel(0, 0), 0x112233u);
  EXPECT_EQ(stretched->Pixel(1023, 767), 0x112233u);
  EXPECT_EQ(stretched->Pixel(511, 383), 0xFFFFFFu);
}

TEST(PlaceOnBackgroundTest, RandomPlacementKeepsThePictureInsideAndOnlyMovesWhereThereIsRoom) {
  SetRandomState(2024);
  raster::Bitmap24 none;
  std::set<int> lefts, tops;
  for (int i = 0; i < 40; ++i) {
    const auto placed = PlaceOnBackground(Plain(1024, 300), kWindow, kBackground, true, 0, none);
    ASSERT_TRUE(placed);
    const raster::Rect area = PictureArea(*placed);
    EXPECT_EQ(area.Width(), 1024);
    EXPECT_EQ(area.Height(), 300);
    EXPECT_GE(area.Top, 0);
    EXPECT_LT(area.Top, 768 - 300);
    lefts.insert(area.Left);
    tops.insert(area.Top);
  }
  EXPECT_EQ(lefts, std::set<int>{0});
  EXPECT_GT(tops.size(), 20u);
}

TEST(PadToCoverPreviousTest, ASmallerPictureIsEnlargedToCoverThePreviousOne) {
  std::optional<raster::Bitmap24> previous = Plain(800, 600, 0x111111);
  const auto padded = PadToCoverPrevious(Plain(500, 500), kWindow, kBackground, false, 0, previous);
  ASSERT_TRUE(padded);
  EXPECT_EQ(padded->Width(), 803);
  EXPECT_EQ(padded->Height(), 603);
  EXPECT_EQ(PictureArea(*padded), (raster::Rect{152, 52, 652, 552}));
  // The previous picture is now the one just prepared, before its margin.
  ASSERT_TRUE(previous);
  EXPECT_EQ(previous->Width(), 500);
  EXPECT_EQ(previous->Pixel(0, 0), 0xFFFFFFu);

  // As large as the previous one: nothing to cover.
  EXPECT_FALSE(PadToCoverPrevious(Plain(500, 500), kWindow, kBackground, false, 0, previous));
  // A background image covers everything already: neither step applies.
  previous = Plain(800, 600);
  EXPECT_FALSE(PadToCoverPrevious(Plain(500, 500), kWindow, kBackground, false, 1, previous));
  EXPECT_EQ(previous->Width(), 800);
}

TEST(PadToCoverPreviousTest, InPreviewEveryPictureCoversTheWholeWindow) {
  std::optional<raster::Bitmap24> previous;
  const auto padded =
      PadToCoverPrevious(Plain(100, 60), {152, 112}, kBackground, true, 0, previous);
  ASSERT_TRUE(padded);
  EXPECT_EQ(padded->Width(), 155);
  EXPECT_EQ(padded->Height(), 115);
  EXPECT_EQ(PictureArea(*padded), (raster::Rect{28, 28, 128, 88}));
}
