/*
 * Checks text measuring and drawing by looking at the pixels that end up on a small bitmap. Drawn
 * paints a caption on a plain background, and InkOf, InkColumn and SolidRows reduce the result to
 * a box and count, a mean column, or a list of nearly full rows. The tests compare these figures
 * with MeasureText or between two fonts rather than with stored pictures, so they leave room for
 * differences in glyph shapes.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>

#include "platform/raster/bitmap24.h"
#include "platform/text/font.h"

namespace {

constexpr raster::Color kWhite = 0xFFFFFF;
constexpr raster::Color kBlack = 0x000000;

text::Font SansFont(int size = 12) {
  text::Font font;
  font.Name = "DejaVu Sans";
  font.Size = size;
  font.Color = kBlack;
  return font;
}

// Pixels that differ from the background.
struct Ink {
  // Right and Bottom are exclusive, so the last inked row is Bottom - 1.
  raster::Rect Box;
  int Count = 0;
};

Ink InkOf(const raster::Bitmap24& bitmap, raster::Color background) {
  Ink ink;
  // Starts inside out, so the first inked pixel sets all four edges through min and max. Without
  // ink the box stays that way, and Count is 0.
  ink.Box = {bitmap.Width(), bitmap.Height(), 0, 0};
  for (int y = 0; y < bitmap.Height(); ++y) {
    for (int x = 0; x < bitmap.Width(); ++x) {
      if (bitmap.Pixel(x, y) == background) continue;
      ++ink.Count;
      ink.Box = {std::min(ink.Box.Left, x), std::min(ink.Box.Top, y),
                 std::max(ink.Box.Right, x + 1), std::max(ink.Box.Bottom, y + 1)};
    }
  }
  return ink;
}

// The default origin (20, 10) is repeated as plain numbers in the tests that work out where the
// cell or the lines must lie, so a change here must be made there too.
raster::Bitmap24 Drawn(const text::Font& font, const std::string& caption, int x = 20, int y = 10,
                       raster::Color background = kWhite) {
  raster::Bitmap24 bitmap(240, 80);
  bitmap.Fill(background);
  text::PaintText(bitmap, x, y, font, caption);
  return bitmap;
}

// Mean column of the ink in rows [top, bottom).
double InkColumn(const raster::Bitmap24& bitmap, int top, int bottom) {
  double sum = 0;
  int count = 0;
  for (int y = top; y < bottom; ++y) {
    for (int x = 0; x < bitmap.Width(); ++x) {
      if (bitmap.Pixel(x, y) != kWhite) {
        sum += x;
        ++count;
      }
    }
  }
  // No column is negative, so -1 stands for rows without ink.
  return count ? sum / count : -1;
}

// Rows in which the ink runs without a gap over at least 90% of [left, right).
std::vector<int> SolidRows(const raster::Bitmap24& bitmap, int left, int right) {
  std::vector<int> rows;
  for (int y = 0; y < bitmap.Height(); ++y) {
    int inked = 0;
    for (int x = left; x < right; ++x) inked += bitmap.Pixel(x, y) != kWhite;
    // Whole-number form of the 90% limit: over 50 columns, 45 inked pixels pass, as 450 >= 450,
    // and 44 do not.
    if (inked * 10 >= (right - left) * 9) rows.push_back(y);
  }
  return rows;
}

}  // namespace

TEST(TextOutTest, PointsAreCountedAtTheScreensDotsPerInch) {
  // Pixels are points * dpi / 72, rounded to the nearest, with 96 dpi as the default: 8 points
  // give 10.67, so 11, and 8 points at 120 dpi give 13.33, so 13. The sign is dropped, zero still
  // gives one pixel, and a result too large for int stops at INT_MAX.
  EXPECT_EQ(text::EmPixels(9), 12);
  EXPECT_EQ(text::EmPixels(12), 16);
  EXPECT_EQ(text::EmPixels(8), 11);
  EXPECT_EQ(text::EmPixels(-12), 16);
  EXPECT_EQ(text::EmPixels(0), 1);
  EXPECT_EQ(text::EmPixels(12, 192), 32);
  EXPECT_EQ(text::EmPixels(9, 144), 18);
  EXPECT_EQ(text::EmPixels(-8, 120), 13);
  EXPECT_EQ(text::EmPixels(INT_MIN, 96), INT_MAX);
  // A font at twice the resolution measures twice as high.
  text::Font font = SansFont();
  const int height = text::MeasureText(font, "Hello").Height;
  font.PixelsPerInch = 192;
  // Each height is rounded to whole pixels by itself, so the double may be off by a little.
  EXPECT_NEAR(text::MeasureText(font, "Hello").Height, 2 * height, 2);
}

TEST(TextOutTest, GlyphsLieInsideTheMeasuredCellAndNothingElseIsTouched) {
  const text::Font font = SansFont();
  const text::TextExtent extent = text::MeasureText(font, "Hello World");
  EXPECT_GT(extent.Width, 60);
  // At 12 points the em is 16 pixels, so the line must be 16 to 24 high.
  EXPECT_GE(extent.Height, text::EmPixels(font.Size));
  EXPECT_LE(extent.Height, text::EmPixels(font.Size) * 3 / 2);

  // A coloured background shows that the text's background is left alone.
  const raster::Color background = 0x3080C0;
  const raster::Bitmap24 bitmap = Drawn(font, "Hello World", 20, 10, background);
  const Ink ink = InkOf(bitmap, background);
  ASSERT_GT(ink.Count, 0);
  const raster::Rect cell{20, 10, 20 + extent.Width, 10 + extent.Height};
  // Cutting the ink's box to the cell leaves it unchanged only if it lies wholly inside. The
  // assertion on Count above rules out the inside-out box of an empty drawing.
  EXPECT_EQ(ink.Box.Intersected(cell), ink.Box);
  // Glyphs only: far from every pixel of the cell is ink.
  EXPECT_LT(ink.Count, cell.Width() * cell.Height() / 2);
  // The stems are covered fully, so the font's colour itself appears.
  int exact = 0;
  for (int y = cell.Top; y < cell.Bottom; ++y) {
    for (int x = cell.Left; x < cell.Right; ++x) exact += bitmap.Pixel(x, y) == kBlack;
  }
  EXPECT_GT(exact, 10);
}

TEST(TextOutTest, TheFontColourIsTheInkColour) {
  text::Font font = SansFont(16);
  // The red channel is the low byte of a Color, so 0x0000FF is red.
  font.Color = 0x0000FF;  // red
  const raster::Bitmap24 bitmap = Drawn(font, "HIH");
  int red = 0, other = 0;
  for (int y = 0; y < bitmap.Height(); ++y) {
    for (int x = 0; x < bitmap.Width(); ++x) {
      const raster::Color c = bitmap.Pixel(x, y);
      if (c == kWhite) continue;
      // Edges blend red into white: the red channel stays full.
      (raster::RedOf(c) == 255 ? red : other)++;
    }
  }
  EXPECT_GT(red, 50);
  EXPECT_EQ(other, 0);
}

TEST(TextOutTest, BoldIsWiderAndDarker) {
  text::Font bold = SansFont();
  bold.Bold = true;
  EXPECT_GT(text::MeasureText(bold, "Hello World").Width,
            text::MeasureText(SansFont(), "Hello World").Width);
  // Bold must have over a fifth more ink: 100 pixels in the plain caption call for at least 121 in
  // the bold one.
  EXPECT_GT(InkOf(Drawn(bold, "Hello World"), kWhite).Count,
            InkOf(Drawn(SansFont(), "Hello World"), kWhite).Count * 6 / 5);
}

TEST(TextOutTest, ItalicLeansToTheRight) {
  text::Font italic = SansFont(24);
  italic.Italic = true;
  const raster::Bitmap24 upright = Drawn(SansFont(24), "l");
  const raster::Bitmap24 leaning = Drawn(italic, "l");
  const Ink uprightInk = InkOf(upright, kWhite), leaningInk = InkOf(leaning, kWhite);
  // The lean is the mean ink column of the glyph's top quarter minus that of its bottom quarter,
  // so it is positive when the top lies further right. A lone "l" suits this because its upright
  // form is nearly symmetric.
  const int quarter = uprightInk.Box.Height() / 4;
  const double uprightLean =
      InkColumn(upright, uprightInk.Box.Top, uprightInk.Box.Top + quarter) -
      InkColumn(upright, uprightInk.Box.Bottom - quarter, uprightInk.Box.Bottom);
  const double lean = InkColumn(leaning, leaningInk.Box.Top, leaningInk.Box.Top + quarter) -
                      InkColumn(leaning, leaningInk.Box.Bottom - quarter, leaningInk.Box.Bottom);
  EXPECT_NEAR(uprightLean, 0, 0.5);
  EXPECT_GT(lean, 2);
}

TEST(TextOutTest, UnderlineRunsBelowTheBaselineAndStrikeOutThroughTheLetters) {
  const text::Font plain = SansFont(16);
  text::Font underlined = plain, struck = plain;
  underlined.Underline = true;
  struck.StrikeOut = true;
  // Letters without descenders: the plain ink ends at the baseline.
  const std::string caption = "mnmn";
  const int width = text::MeasureText(plain, caption).Width;
  const Ink plainInk = InkOf(Drawn(plain, caption), kWhite);
  // The plain letters must have no solid row of their own, otherwise the rows found below could
  // not be put down to the underline or the strike-out.
  ASSERT_TRUE(SolidRows(Drawn(plain, caption), 20, 20 + width).empty());

  const std::vector<int> underline = SolidRows(Drawn(underlined, caption), 20, 20 + width);
  ASSERT_FALSE(underline.empty());
  // Bottom is exclusive, so equality already means the first row under the letters.
  EXPECT_GE(underline.front(), plainInk.Box.Bottom);
  // The 10 is the y at which Drawn puts the text; the underline must stay inside the measured
  // height.
  EXPECT_LT(underline.back(), 10 + text::MeasureText(plain, caption).Height);

  const std::vector<int> strike = SolidRows(Drawn(struck, caption), 20, 20 + width);
  ASSERT_FALSE(strike.empty());
  EXPECT_GT(strike.front(), plainInk.Box.Top);
  // Strictly above the last inked row, which is Bottom - 1.
  EXPECT_LT(strike.back(), plainInk.Box.Bottom - 1);
}

TEST(TextOutTest, MissingFacesFallBackToAnUprightReadableFace) {
  for (const char* name : {"MS Sans Serif", "Comic Sans MS", "No Such Face 12345"}) {
    text::Font font = SansFont(24);
    font.Name = name;
    const text::TextExtent extent = text::MeasureText(font, "lIl");
    EXPECT_GT(extent.Width, 10) << name;
    const raster::Bitmap24 bitmap = Drawn(font, "l");
    const Ink ink = InkOf(bitmap, kWhite);
    ASSERT_GT(ink.Count, 20) << name;
    const int quarter = ink.Box.Height() / 4;
    // The limit of one pixel is well under the lean of more than 2 that the italic test asks for
    // at the same size, so a slanted substitute face fails.
    EXPECT_NEAR(InkColumn(bitmap, ink.Box.Top, ink.Box.Top + quarter),
                InkColumn(bitmap, ink.Box.Bottom - quarter, ink.Box.Bottom), 1.0)
        << name << " leans although upright was asked for";
  }
}

TEST(TextOutTest, Utf8AndTheCodePageDrawTheSameCharacters) {
  const text::Font font = SansFont();
  // In the second string E9 is followed by a space and 80 stands alone, neither of which is valid
  // UTF-8, so the code page is used.
  const std::string utf8 = "Caf\xC3\xA9 \xE2\x82\xAC", codePage = "Caf\xE9 \x80";
  EXPECT_EQ(text::MeasureText(font, utf8).Width, text::MeasureText(font, codePage).Width);
  const raster::Bitmap24 a = Drawn(font, utf8), b = Drawn(font, codePage);
  // Compares the pixel memory as one run of Pitch * Height bytes from the first scanline, so any
  // difference in position or shading shows.
  EXPECT_TRUE(std::equal(a.Scanline(0), a.Scanline(0) + a.Pitch() * a.Height(), b.Scanline(0)));
  // And the accent is there: the e with acute has more ink than a plain e.
  EXPECT_GT(InkOf(Drawn(font, "\xE9"), kWhite).Count, InkOf(Drawn(font, "e"), kWhite).Count);
}

TEST(TextOutTest, TextReachingPastTheEdgesIsClipped) {
  const text::Font font = SansFont(20);
  // Smaller than the text in both directions: the first caption starts left of and above the
  // bitmap, the second runs out over the right and bottom edges.
  raster::Bitmap24 bitmap(30, 12);
  bitmap.Fill(kWhite);
  text::PaintText(bitmap, -15, -8, font, "Wide caption text");
  text::PaintText(bitmap, 20, 5, font, "Wide caption text");
  EXPECT_GT(InkOf(bitmap, kWhite).Count, 0);
  // A default bitmap has no pixels to paint on; the call must simply return.
  raster::Bitmap24 empty;
  text::PaintText(empty, 0, 0, font, "nothing to draw on");
  EXPECT_EQ(text::MeasureText(font, "").Width, 0);
}
