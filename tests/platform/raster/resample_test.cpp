#include "platform/raster/resample.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/raster/resample_reference.h"

namespace {

// A one-row (or one-column) bitmap of grey levels.
raster::Bitmap24 GreyRow(const std::vector<int>& levels, bool vertical = false) {
  const int n = static_cast<int>(levels.size());
  raster::Bitmap24 bitmap(vertical ? 1 : n, vertical ? n : 1);
  for (int i = 0; i < n; ++i) {
    const raster::Color grey = levels[i] * 0x010101;
    bitmap.FillRect(vertical ? raster::Rect{0, i, 1, i + 1} : raster::Rect{i, 0, i + 1, 1}, grey);
  }
  return bitmap;
}

std::vector<int> GreyLevels(const raster::Bitmap24& bitmap) {
  std::vector<int> levels;
  for (int y = 0; y < bitmap.Height(); ++y) {
    for (int x = 0; x < bitmap.Width(); ++x) {
      const raster::Color c = bitmap.Pixel(x, y);
      EXPECT_EQ(raster::RedOf(c), raster::BlueOf(c));
      EXPECT_EQ(raster::RedOf(c), raster::GreenOf(c));
      levels.push_back(raster::RedOf(c));
    }
  }
  return levels;
}

std::vector<int> Resampled(const std::vector<int>& levels, int length, bool vertical) {
  raster::Bitmap24 dst(vertical ? 1 : length, vertical ? length : 1);
  raster::ResampleTo(dst, GreyRow(levels, vertical));
  return GreyLevels(dst);
}

// Noise over the full range of every channel, or white where the sums are largest.
raster::Bitmap24 Noise(int width, int height, bool white) {
  raster::Bitmap24 bitmap(width, height);
  std::uint32_t state = 0x9E3779B9u ^ static_cast<std::uint32_t>(width * 7919 + height);
  for (int y = 0; y < height; ++y) {
    std::uint8_t* p = bitmap.Scanline(y);
    for (int i = 0; i < width * 3; ++i) {
      state = state * 1664525u + 1013904223u;
      p[i] = white ? 255 : static_cast<std::uint8_t>(state >> 24);
    }
  }
  return bitmap;
}

bool SameBytes(const raster::Bitmap24& a, const raster::Bitmap24& b) {
  for (int y = 0; y < a.Height(); ++y)
    if (!std::equal(a.Scanline(y), a.Scanline(y) + a.Width() * 3, b.Scanline(y))) return false;
  return true;
}

}  // namespace

TEST(ResampleTest, ShrinkingAveragesTheCoveredAreaAndEnlargingInterpolates) {
  struct Case {
    std::vector<int> Source;
    int Length;
    std::vector<int> Expected;  // worked out by hand
  };
  const Case cases[] = {
      {{0, 100, 200, 40}, 2, {50, 120}},
      // 3 -> 2: each covers 1.5 pixels: (0 + 0.5 * 90) / 1.5 = 30, (0.5 * 90 + 240) / 1.5 = 190.
      {{0, 90, 240}, 2, {30, 190}},
      {{10, 20, 30, 40, 50, 60}, 1, {35}},
      {{77}, 1, {77}},
      {{200, 200, 200, 200, 200}, 3, {200, 200, 200}},
      // 2 -> 4, centres aligned: at -0.25, 0.25, 0.75, 1.25 of the source.
      {{0, 200}, 4, {0, 50, 150, 200}},
      {{60}, 3, {60, 60, 60}},
      {{0, 100, 0}, 3, {0, 100, 0}},
  };
  for (const Case& c : cases) {
    for (bool vertical : {false, true}) {
      EXPECT_EQ(Resampled(c.Source, c.Length, vertical), c.Expected)
          << c.Source.size() << " -> " << c.Length << (vertical ? " vertically" : "");
    }
  }
}

TEST(ResampleTest, ChannelsAndAxesAreScaledOnTheirOwn) {
  // 4x2 of 2x2 blocks: red | blue, shrunk to 2x1: each block becomes one pixel, and the two
  // block rows (white above, black below) average to mid grey in every channel.
  raster::Bitmap24 src(4, 2);
  src.FillRect({0, 0, 2, 1}, 0x0000FF);
  src.FillRect({2, 0, 4, 1}, 0xFF0000);
  src.FillRect({0, 1, 4, 2}, 0x000000);
  raster::Bitmap24 dst(2, 1);
  raster::ResampleTo(dst, src);
  EXPECT_EQ(dst.Pixel(0, 0), 0x000080u);
  EXPECT_EQ(dst.Pixel(1, 0), 0x800000u);
}

TEST(ResampleTest, BothPathsGiveTheBytesOfTheFirstResampling) {
  struct Case {
    int Sw, Sh, Dw, Dh;
  };
  const Case cases[] = {
      {301, 203, 160, 107},  // a photo to the window, both axes by about two
      {302, 203, 161, 107},  // the same to an odd width
      {6001, 7, 1920, 3},    // over three pixels per pixel: up to five taps, one group
      {97, 61, 13, 9},       // over seven: two groups of five
      {1000, 3, 7, 1},       // a hundred and more: many groups, every row in one
      {5, 5, 2, 2},          // just wide enough for one group
      {4, 4, 1, 1},          // narrower than a group
      {3, 2, 640, 431},      // enlarged
      {1, 1, 7, 5},          // a single pixel
      {1, 9, 1, 4},         {200, 30, 50, 97},  // narrower and taller
      {30, 200, 97, 50},                        // wider and lower
      {17, 13, 17, 13},                         // the same size
      {64, 48, 1, 1},
  };
  for (const Case& c : cases) {
    for (bool white : {false, true}) {
      const raster::Bitmap24 src = Noise(c.Sw, c.Sh, white);
      raster::Bitmap24 expected(c.Dw, c.Dh);
      resample_reference::ResampleTo(expected, src);
      for (raster::ResamplePath path :
           {raster::ResamplePath::Vectors, raster::ResamplePath::Portable}) {
        raster::Bitmap24 dst(c.Dw, c.Dh);
        raster::ResampleTo(dst, src, path);
        EXPECT_TRUE(SameBytes(dst, expected))
            << c.Sw << "x" << c.Sh << " -> " << c.Dw << "x" << c.Dh << (white ? " white" : "")
            << " path " << static_cast<int>(path);
      }
    }
  }
}
