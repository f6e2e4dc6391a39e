#pragma once

#include <string>
#include <string_view>

#include "platform/raster/bitmap24.h"

namespace text {

// A font as a caption describes it: a face by name, a size in points at the screen's
// resolution, a colour and four style flags. A face that is not installed falls back to a
// similar one (a plain sans-serif face for the classic Windows interface faces).
struct Font {
  std::string Name = "MS Sans Serif";
  int Size = 8;
  raster::Color Color = 0;
  bool Bold = false;
  bool Italic = false;
  bool Underline = false;
  bool StrikeOut = false;
  // The dots per inch of the monitor the text shows on.
  int PixelsPerInch = 96;

  bool operator==(const Font&) const = default;
};

// Width is the sum of the characters' advances; Height the font's ascent plus descent.
struct TextExtent {
  int Width = 0;
  int Height = 0;
};

// Height in pixels of the font's em square for a size in points at the given dots per inch.
int EmPixels(int points, int pixelsPerInch = 96);

// Text bytes are read as UTF-8 when they are valid UTF-8, else in the 8-bit code page.
TextExtent MeasureText(const Font& font, std::string_view text);

// Draws one line of text whose cell's top-left corner is (x, y): only the glyphs and the
// underline and strike-out lines are drawn, every other pixel keeps its colour. Clipped to the
// bitmap.
void PaintText(raster::Bitmap24& target, int x, int y, const Font& font, std::string_view text);

}  // namespace text
