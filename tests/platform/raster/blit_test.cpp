/*
 * Holds the raster copies and fills to results worked out pixel by pixel. Fixtures are grids of
 * letters: Picture turns them into a bitmap, the operation runs, and Rows turns the result back
 * into letters to compare. Block copies are checked against a slow reference loop, drawing and
 * tiling against grids written out by hand. The fill test needs exact colour bytes, so it works
 * with numbers instead of letters.
 */
#include "platform/raster/blit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/raster/pictures.h"

namespace {

using raster::Bitmap24;
using raster_test::LetterColor;
using raster_test::Picture;
using raster_test::Rows;
using Grid = std::vector<std::string>;

// What a block copy must give, pixel by pixel: the reference the row copies are held to.
Grid CopiedByPixels(Grid dst, int dx, int dy, int w, int h, const Grid& src, int sx, int sy) {
  // The target is passed by value and the source is copied here, so pixels already written are
  // never read again. That makes the reference right for overlapping blocks as well.
  const Grid from = src;
  for (int j = 0; j < h; ++j)
    for (int i = 0; i < w; ++i) {
      const int tx = dx + i, ty = dy + j, fx = sx + i, fy = sy + j;
      if (ty < 0 || ty >= static_cast<int>(dst.size()) || tx < 0 ||
          tx >= static_cast<int>(dst[0].size()))
        continue;
      // A pixel with no source leaves the target as it was; it does not turn black.
      if (fy < 0 || fy >= static_cast<int>(from.size()) || fx < 0 ||
          fx >= static_cast<int>(from[0].size()))
        continue;
      dst[ty][tx] = from[fy][fx];
    }
  return dst;
}

// The source is 5 x 4 and the target 6 x 5, so mixing up their limits shows.
const Grid kSource = {"abcde", "fghij", "klmno", "pqrst"};
const Grid kTarget = {"......", "......", "......", "......", "......"};

TEST(CopyBlockTest, ClipsToBothBitmaps) {
  // Blocks reach over each side of both bitmaps, and some are empty, negative or wholly outside.
  // With {-2, -1, 5, 4, 0, 0} the target's corner takes source pixel (2, 1), the letter h; a copy
  // that clipped without moving the source start would put a there.
  struct Case {
    int dx, dy, w, h, sx, sy;
  } cases[] = {
      {0, 0, 5, 4, 0, 0},   {1, 1, 3, 2, 1, 1}, {-2, -1, 5, 4, 0, 0},     {3, 2, 5, 4, 0, 0},
      {0, 0, 5, 4, -2, -1}, {2, 3, 9, 9, 3, 2}, {0, 0, 0, 3, 0, 0},       {0, 0, 3, -1, 0, 0},
      {7, 0, 2, 2, 0, 0},   {0, 0, 2, 2, 5, 0}, {-9, -9, 30, 30, -9, -9},
  };
  for (const Case& c : cases) {
    Bitmap24 dst = Picture(kTarget);
    raster::CopyBlock(dst, c.dx, c.dy, c.w, c.h, Picture(kSource), c.sx, c.sy);
    EXPECT_EQ(Rows(dst), CopiedByPixels(kTarget, c.dx, c.dy, c.w, c.h, kSource, c.sx, c.sy))
        << c.dx << "," << c.dy << " " << c.w << "x" << c.h << " <- " << c.sx << "," << c.sy;
  }
}

TEST(CopyBlockTest, OverlappingCopyWithinOneBitmapActsThroughATemporary) {
  const Grid start = {"abcdef", "ghijkl", "mnopqr", "stuvwx", "yzABCD"};
  // The signs differ because the order of copying matters: moving down or right over itself, a
  // copy that starts at the top left would read pixels it has already replaced.
  const int shifts[][2] = {{2, 1}, {-1, -2}, {1, -1}, {-2, 1}, {0, 1}, {1, 0}, {0, -1}, {-1, 0}};
  for (const auto& shift : shifts) {
    Bitmap24 b = Picture(start);
    raster::CopyBlock(b, 1 + shift[0], 1 + shift[1], 4, 3, b, 1, 1);
    EXPECT_EQ(Rows(b), CopiedByPixels(start, 1 + shift[0], 1 + shift[1], 4, 3, start, 1, 1))
        << shift[0] << "," << shift[1];
  }
}

TEST(DrawTest, DrawsWholeBitmapAndMaskedLeavesOutOneColour) {
  Bitmap24 plain = Picture({".....", ".....", "....."});
  raster::Draw(plain, 2, 1, Picture({"abz", "zzc"}));
  EXPECT_EQ(Rows(plain), (Grid{".....", "..abz", "..zzc"}));

  Bitmap24 masked = Picture({"xxxxx", "xxxxx", "xxxxx"});
  raster::DrawMasked(masked, 2, 1, Picture({"abz", "zzc"}), LetterColor('z'));
  EXPECT_EQ(Rows(masked), (Grid{"xxxxx", "xxabx", "xxxxc"}));

  Bitmap24 clipped = Picture({"xxx", "xxx"});
  // Column 0 falls off the left side, so row 1 gets b, and its z leaves the x below. The second
  // source row would land at y = 2, outside the bitmap.
  raster::DrawMasked(clipped, -1, 1, Picture({"abz", "zcd"}), LetterColor('z'));
  EXPECT_EQ(Rows(clipped), (Grid{"xxx", "bxx"}));
}

TEST(DrawTiledTest, LaysWholeTilesFromTheAreaCornerClippedOnlyToTheBitmap) {
  Bitmap24 dst = Picture({".......", ".......", ".......", ".......", ".......", "......."});
  // Area 5 x 3 at (1, 1): rows 0..3/2, columns 0..5/2 of a 2 x 2 tile, the last ones past the area.
  raster::DrawTiled(dst, {1, 1, 6, 4}, Picture({"ab", "cd"}));
  EXPECT_EQ(Rows(dst), (Grid{".......", ".ababab", ".cdcdcd", ".ababab", ".cdcdcd", "......."}));

  // By the same count the area takes columns 0..4/2 and rows 0..2/1. The last of each would start
  // at x = 4 or y = 2, just outside this bitmap.
  Bitmap24 exact = Picture({"....", "...."});
  raster::DrawTiled(exact, {0, 0, 4, 2}, Picture({"ab"}));
  EXPECT_EQ(Rows(exact), (Grid{"abab", "abab"}));
}

}  // namespace

namespace {

// Every pixel inside the clipped rectangle takes the colour, byte order included; every pixel
// outside keeps its own. Widths around the doubling copies' steps, grey and other colours.
TEST(FillRectTest, FillsExactlyTheClippedRectangle) {
  const raster::Color colours[] = {0x000000, 0x808080, 0x123456, 0xFF0001, 0x202030};
  // Among them are rectangles reaching past the edges and {4, 4, 4, 9}, which has no width and
  // must change nothing.
  const raster::Rect rects[] = {{0, 0, 1, 1},   {1, 2, 3, 3},     {0, 0, 37, 5},  {5, 1, 22, 4},
                                {-3, -2, 9, 2}, {30, 3, 50, 9},  {4, 4, 4, 9},   {36, 0, 37, 6}};
  for (const raster::Color colour : colours) {
    for (const raster::Rect& rect : rects) {
      Bitmap24 bitmap(37, 6);
      for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 37; ++x) {
          // The background is written straight into the rows, so it does not depend on the fill
          // under test.
          std::uint8_t* p = bitmap.Scanline(y) + x * 3;
          p[0] = static_cast<std::uint8_t>(y);  // blue
          // The largest value is 36 * 7 = 252, which still fits a byte, so no two columns look
          // alike.
          p[2] = static_cast<std::uint8_t>(x * 7);  // red
          p[1] = 0;
        }
      bitmap.FillRect(rect, colour);
      for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 37; ++x) {
          const bool inside = x >= rect.Left && x < rect.Right && y >= rect.Top && y < rect.Bottom;
          // A colour has red in its lowest byte and blue in the third, the reverse of the bytes in
          // a row. The background at (2, 1) reads as 14 | 1 << 16, or 0x01000E.
          ASSERT_EQ(bitmap.Pixel(x, y), inside ? colour : static_cast<raster::Color>(x * 7 | y << 16))
              << std::hex << colour << std::dec << " at " << x << "," << y << " rect "
              << rect.Left << "," << rect.Top << "," << rect.Right << "," << rect.Bottom;
        }
    }
  }
}

}  // namespace
