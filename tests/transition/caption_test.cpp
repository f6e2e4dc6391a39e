#include "transition/caption.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <string>

namespace {

constexpr WindowSize kWindow{1024, 768};
constexpr raster::Color kBackground = 0x000000;

TCaption CaptionAt(std::uint8_t position, int x = 0, int y = 0) {
  TCaption caption;
  caption.Text = "Sunset";
  caption.Font.Name = "DejaVu Sans";
  caption.Font.Size = 12;
  caption.Font.Color = 0xFFFFFF;
  caption.Position = position;
  caption.X = x;
  caption.Y = y;
  return caption;
}

}  // namespace

TEST(CaptionOriginTest, PositionsAndTheirClamps) {
  const text::TextExtent extent{100, 20};  // so the caption band t is 30
  struct Case {
    std::uint8_t Position;
    int X, Y, PictureHeight;
    int ExpectedX, ExpectedY;
  };
  const Case cases[] = {
      // Below a 600-high picture centred at top 84: 84 + 600 + 10.
      {cpBelowPicture, 0, 0, 600, 462, 694},
      // Below a picture as high as the window: clamped to the bottom band, over the picture.
      {cpBelowPicture, 0, 0, 768, 462, 738},
      {cpAbovePicture, 0, 0, 600, 462, 54},
      // Above a picture that fills the window: raised to 10.
      {cpAbovePicture, 0, 0, 768, 462, 10},
      {cpWindowBottom, 0, 0, 600, 462, 738},
      {cpWindowTop, 0, 0, 600, 462, 10},
      {cpAtXY, 40, 50, 600, 40, 50},
      {cpAtXY, -20, -5, 600, 0, 0},
      // Beyond the window: moved so that the text ends at the right or bottom edge.
      {cpAtXY, 2000, 900, 600, 924, 748},
      // Exactly at the edge is not beyond it.
      {cpAtXY, 1024, 768, 600, 1024, 768},
  };
  for (const Case& c : cases) {
    const TextOrigin origin =
        CaptionOrigin(CaptionAt(c.Position, c.X, c.Y), extent, kWindow, c.PictureHeight);
    EXPECT_EQ(origin.X, c.ExpectedX) << int(c.Position) << " " << c.X << "," << c.Y;
    EXPECT_EQ(origin.Y, c.ExpectedY) << int(c.Position) << " " << c.X << "," << c.Y;
  }
  // X and Y scale with the screen's resolution, as the font does.
  TCaption doubled = CaptionAt(cpAtXY, 40, 50);
  doubled.Font.PixelsPerInch = 192;
  EXPECT_EQ(CaptionOrigin(doubled, extent, kWindow, 600).X, 80);
  EXPECT_EQ(CaptionOrigin(doubled, extent, kWindow, 600).Y, 100);
  doubled.X = 600;  // 1200 at 192 dots per inch: past the right edge
  EXPECT_EQ(CaptionOrigin(doubled, extent, kWindow, 600).X, 924);
  // Wider than the window: starts at the left edge.
  EXPECT_EQ(CaptionOrigin(CaptionAt(cpWindowTop), {1500, 20}, kWindow, 600).X, 0);
  // A window lower than the caption band: the bottom rule wins over the top one.
  EXPECT_EQ(CaptionOrigin(CaptionAt(cpWindowTop), extent, {200, 25}, 20).Y, -5);
}

TEST(CaptionLayerTest, ThePictureIsCentredAndTheTextDrawnWhereItsOriginSays) {
  raster::Bitmap24 picture(800, 600);
  picture.Fill(0x3366CC);
  const TCaption caption = CaptionAt(cpBelowPicture);
  EXPECT_FALSE(DrawCaptionLayer(picture, kWindow, kBackground, TCaption{}, 600));
  const auto layer = DrawCaptionLayer(picture, kWindow, kBackground, caption, 600);
  ASSERT_TRUE(layer);
  ASSERT_EQ(layer->Width(), 1024);
  ASSERT_EQ(layer->Height(), 768);
  EXPECT_EQ(layer->Pixel(112, 84), 0x3366CCu);
  EXPECT_EQ(layer->Pixel(911, 683), 0x3366CCu);
  EXPECT_EQ(layer->Pixel(111, 84), kBackground);

  const text::TextExtent extent = text::MeasureText(caption.Font, caption.Text);
  const raster::Rect cell{(1024 - extent.Width) / 2, 694, (1024 - extent.Width) / 2 + extent.Width,
                          694 + extent.Height};
  int inkInside = 0, inkOutside = 0;
  for (int y = 684; y < 768; ++y) {
    for (int x = 0; x < 1024; ++x) {
      if (layer->Pixel(x, y) == kBackground) continue;
      (cell.Contains(x, y) ? inkInside : inkOutside)++;
    }
  }
  EXPECT_GT(inkInside, 40);
  EXPECT_EQ(inkOutside, 0);
}

TEST(CaptionBoundsTest, TheFontIsNeverTallerThanTheWindow) {
  const struct {
    int Size, WindowHeight, Drawn;
  } cases[] = {{12, 240, 12},        {-12, 240, -12},     {180, 240, 180},
               {181, 240, 180},      {24000, 240, 180},   {-24000, 240, -180},
               {INT_MIN, 240, -180}, {INT_MAX, 768, 576}, {5, 1, 1}};
  for (const auto& c : cases) {
    text::Font font;
    font.Size = c.Size;
    const text::Font drawn = DrawnCaptionFont(font, c.WindowHeight);
    EXPECT_EQ(drawn.Size, c.Drawn) << c.Size << " in " << c.WindowHeight;
    EXPECT_LE(text::EmPixels(drawn.Size), std::max(c.WindowHeight, 1)) << c.Size;
  }
}

TEST(CaptionBoundsTest, LongTextIsCutBeforeACharacterPastTheLimit) {
  const std::string ascii(2000, 'a');
  const std::string accented = std::string(kMaxCaptionBytes - 1, 'a') + "\xC3\xA9";
  const std::string cjk = std::string(kMaxCaptionBytes - 2, 'a') + "\xE6\x97\xA5";
  EXPECT_EQ(DrawnCaptionText(ascii).size(), kMaxCaptionBytes);
  EXPECT_EQ(DrawnCaptionText(accented).size(), kMaxCaptionBytes - 1);
  EXPECT_EQ(DrawnCaptionText(cjk).size(), kMaxCaptionBytes - 2);
  EXPECT_EQ(DrawnCaptionText("Sunset"), "Sunset");
}

// A caption of a huge size and one of megabytes are drawn inside the window, in well under the
// minute and more that drawing all of them took.
TEST(CaptionBoundsTest, AHugeFontOrAHugeTextComposesQuicklyInsideTheWindow) {
  raster::Bitmap24 picture(160, 120);
  picture.Fill(0x3366CC);
  const WindowSize window{320, 240};
  TCaption huge = CaptionAt(cpWindowTop);
  huge.Text = "Harbour at dusk, seen from the old lighthouse pier";
  huge.Font.Size = 24000;
  TCaption endless = CaptionAt(cpWindowTop);
  endless.Text = std::string(8 * 1024 * 1024, 'W');
  for (const TCaption& caption : {huge, endless}) {
    const auto start = std::chrono::steady_clock::now();
    const auto layer = DrawCaptionLayer(picture, window, kBackground, caption, 120);
    const auto seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start);
    EXPECT_LT(seconds.count(), 5.0) << caption.Font.Size;
    ASSERT_TRUE(layer);
    // The glyphs show: some of the white text is on the window.
    int white = 0;
    for (int y = 0; y < layer->Height(); ++y) {
      for (int x = 0; x < layer->Width(); ++x) white += layer->Pixel(x, y) == 0xFFFFFFu;
    }
    EXPECT_GT(white, 20) << caption.Font.Size;
  }
}
