#include "transition/picture_preparation.h"

#include <gtest/gtest.h>

namespace {

constexpr WindowSize kWindow{1024, 768};
constexpr raster::Color kBackground = 0x204060;

raster::Bitmap24 Plain(int width, int height, raster::Color color = 0xFFFFFF) {
  raster::Bitmap24 bitmap(width, height);
  bitmap.Fill(color);
  return bitmap;
}

raster::Rect PictureArea(const raster::Bitmap24& bitmap, raster::Color color) {
  raster::Rect box{bitmap.Width(), bitmap.Height(), 0, 0};
  for (int y = 0; y < bitmap.Height(); ++y) {
    for (int x = 0; x < bitmap.Width(); ++x) {
      if (bitmap.Pixel(x, y) == color) box = box.United({x, y, x + 1, y + 1});
    }
  }
  return box;
}

}  // namespace

TEST(PreparePictureTest, AFullScreenShowOfPicturesOfDifferentSizes) {
  TPicturePreparation state;
  // First picture: fits, stays as it is, and becomes the previous one.
  raster::Bitmap24 first = PreparePicture(state, Plain(800, 600), kWindow, kBackground);
  EXPECT_EQ(first.BoundsRect(), (raster::Rect{0, 0, 800, 600}));
  EXPECT_EQ(state.PictureBounds, (raster::Rect{0, 0, 800, 600}));
  ASSERT_TRUE(state.PreviousPicture);

  // A smaller one after it gets a margin of colour that covers the previous picture.
  raster::Bitmap24 second = PreparePicture(state, Plain(500, 500, 0x0000FF), kWindow, kBackground);
  EXPECT_EQ(second.BoundsRect(), (raster::Rect{0, 0, 803, 603}));
  EXPECT_EQ(PictureArea(second, 0x0000FF), (raster::Rect{152, 52, 652, 552}));
  EXPECT_EQ(state.PictureBounds, (raster::Rect{0, 0, 500, 500}));
  EXPECT_EQ(state.PreviousPicture->Width(), 500);

  // A large one is shrunk to the window.
  raster::Bitmap24 third = PreparePicture(state, Plain(4000, 3000), kWindow, kBackground);
  EXPECT_EQ(third.BoundsRect(), (raster::Rect{0, 0, 1024, 768}));
}

TEST(PreparePictureTest, ACaptionMakesThePictureWindowSizedWithTheTextBelowIt) {
  TPicturePreparation state;
  state.CaptionText = "Sunset.beach";
  state.CaptionPosition = 1;
  state.CaptionFont.Name = "DejaVu Sans";
  state.CaptionFont.Size = 14;
  state.CaptionFont.Color = 0x00FFFF;
  const raster::Bitmap24 prepared =
      PreparePicture(state, Plain(1600, 900, 0x0000FF), kWindow, kBackground);
  ASSERT_EQ(prepared.BoundsRect(), (raster::Rect{0, 0, 1024, 768}));
  // 1600x900 shrinks to 1024x576, centred at top 96; the caption starts 10 below it.
  EXPECT_EQ(state.PictureBounds, (raster::Rect{0, 0, 1024, 576}));
  EXPECT_EQ(PictureArea(prepared, 0x0000FF), (raster::Rect{0, 96, 1024, 672}));
  const raster::Rect text = PictureArea(prepared, 0x00FFFF);
  ASSERT_FALSE(text.IsEmpty());
  EXPECT_GE(text.Top, 682);
  EXPECT_LT(text.Bottom, 682 + text::MeasureText(state.CaptionFont, state.CaptionText).Height);
}

TEST(PreparePictureTest, InPreviewThePictureCoversTheWholeWindow) {
  TPicturePreparation state;
  state.PreviewMode = true;
  const raster::Bitmap24 prepared =
      PreparePicture(state, Plain(1600, 1200, 0x0000FF), {152, 112}, kBackground);
  EXPECT_EQ(prepared.BoundsRect(), (raster::Rect{0, 0, 155, 115}));
  // 1600x1200 fits as 149x112 (1600 / (1200 / 112) cut to whole pixels).
  EXPECT_EQ(PictureArea(prepared, 0x0000FF), (raster::Rect{4, 2, 153, 114}));
}
