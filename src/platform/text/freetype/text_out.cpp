/*
 * Measures and draws one line of caption text with FreeType. Both functions decode the bytes,
 * borrow a face through WithSizedFace and walk the characters with the same loading, skipping and
 * rounding rules, so the painted line ends where the measured width says. Painting also renders
 * each glyph that may be visible to grey coverage and blends it into the 24-bit target. Glyph data
 * lives in the face's one slot and must be used before the next load.
 */
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H

#include <algorithm>
#include <cstdint>

#include "platform/text/font.h"
#include "platform/text/freetype/sized_face.h"
#include "platform/text/text_encoding.h"

namespace text {

namespace {

// Embedded bitmaps are refused because the slant and emboldening below work on outlines.
constexpr FT_Int32 kLoadFlags = FT_LOAD_DEFAULT | FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_NORMAL;

// Loads the glyph of c with the synthesised styles applied; false when the face cannot.
bool LoadStyledGlyph(const SizedFace& sized, char32_t c) {
  // A character the face lacks gets index 0, the face's missing-glyph shape, and so still takes
  // room.
  const FT_UInt index = FT_Get_Char_Index(sized.Face, c);
  if (FT_Load_Glyph(sized.Face, index, kLoadFlags) != 0) return false;
  if (sized.Oblique) FT_GlyphSlot_Oblique(sized.Face->glyph);
  // Emboldening also widens the advance, so it has to happen before the advance is read, and
  // before rendering while the glyph is still an outline.
  if (sized.Embolden) FT_GlyphSlot_Embolden(sized.Face->glyph);
  return true;
}

// Control characters take no room and draw nothing, as a caption is one line.
bool IsControl(char32_t c) { return c < 0x20 || (c >= 0x7F && c < 0xA0); }

int Advance(const FT_GlyphSlot slot) { return static_cast<int>((slot->advance.x + 32) >> 6); }

// Coverage 0..255 of the colour over the pixel.
void Blend(std::uint8_t* pixel, const std::uint8_t bgr[3], unsigned coverage) {
  for (int k = 0; k < 3; ++k) {
    // Adding 127 rounds to nearest. White at coverage 128 over black gives (255 * 128 + 127) / 255
    // = 128; coverage 255 gives exactly the colour.
    pixel[k] =
        static_cast<std::uint8_t>((bgr[k] * coverage + pixel[k] * (255 - coverage) + 127) / 255);
  }
}

void DrawGlyph(raster::Bitmap24& target, const FT_Bitmap& glyph, int left, int top,
               const std::uint8_t bgr[3]) {
  const int rows = static_cast<int>(glyph.rows), width = static_cast<int>(glyph.width);
  // Clips to the target while indexing from the glyph's own corner: with left = -3, drawing starts
  // at x = 0 and reads coverage column 3.
  const int y0 = std::max(top, 0), y1 = std::min(top + rows, target.Height());
  const int x0 = std::max(left, 0), x1 = std::min(left + width, target.Width());
  for (int y = y0; y < y1; ++y) {
    const std::uint8_t* coverage = glyph.buffer + static_cast<long>(y - top) * glyph.pitch;
    std::uint8_t* row = target.Scanline(y);
    for (int x = x0; x < x1; ++x) {
      const unsigned c = coverage[x - left];
      if (c != 0) Blend(row + x * 3, bgr, c);
    }
  }
}

}  // namespace

TextExtent MeasureText(const Font& font, std::string_view bytes) {
  TextExtent extent;
  WithSizedFace(font, [&](const SizedFace& sized) {
    // Set before the loop, so empty text still has a line's height. With no face at all both sizes
    // stay 0.
    extent.Height = sized.Ascent + sized.Descent;
    for (char32_t c : DecodeText(bytes)) {
      if (!IsControl(c) && LoadStyledGlyph(sized, c)) extent.Width += Advance(sized.Face->glyph);
    }
  });
  return extent;
}

void PaintText(raster::Bitmap24& target, int x, int y, const Font& font, std::string_view bytes) {
  if (target.IsEmpty()) return;
  const std::uint8_t bgr[3] = {raster::BlueOf(font.Color), raster::GreenOf(font.Color),
                               raster::RedOf(font.Color)};
  WithSizedFace(font, [&](const SizedFace& sized) {
    const int baseline = y + sized.Ascent;
    // A glyph's ink stays within about an em of its pen position: only glyphs that may reach
    // into the bitmap are rendered, and the line ends where nothing more can.
    const int reach = 2 * (sized.Ascent + sized.Descent);
    int penX = x;
    for (char32_t c : DecodeText(bytes)) {
      // With an ascent of 12 and a descent of 3, reach is 30, so on a bitmap 200 wide the loop
      // ends once the pen is at 230.
      if (penX - reach >= target.Width()) break;
      if (IsControl(c) || !LoadStyledGlyph(sized, c)) continue;
      const FT_GlyphSlot slot = sized.Face->glyph;
      const int advance = Advance(slot);
      if (penX + advance + reach > 0 && FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) == 0 &&
          slot->bitmap.pixel_mode == FT_PIXEL_MODE_GRAY) {
        // bitmap_top counts upwards from the baseline to the glyph's top row, hence the
        // subtraction.
        DrawGlyph(target, slot->bitmap, penX + slot->bitmap_left, baseline - slot->bitmap_top, bgr);
      }
      // Moves for glyphs left of the bitmap too, or the later ones would be drawn in the wrong
      // place.
      penX += advance;
    }
    // If the loop stopped early, penX is already past the right edge, so the lines still cover the
    // visible part.
    if (font.Underline) {
      target.FillRect({x, baseline + sized.UnderlineTop, penX,
                       baseline + sized.UnderlineTop + sized.UnderlineThickness},
                      font.Color);
    }
    if (font.StrikeOut) {
      target.FillRect({x, baseline + sized.StrikeOutTop, penX,
                       baseline + sized.StrikeOutTop + sized.StrikeOutThickness},
                      font.Color);
    }
  });
}

}  // namespace text
