#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H

#include <functional>

#include "platform/text/font.h"

namespace text {

// A face opened at the font's pixel size, with the line metrics the text layout needs (pixels,
// y growing downwards from the baseline) and what must be synthesised because the installed
// face lacks that style.
struct SizedFace {
  FT_Face Face = nullptr;
  bool Embolden = false;
  bool Oblique = false;
  int Ascent = 0;
  int Descent = 0;
  int UnderlineTop = 0;
  int UnderlineThickness = 1;
  int StrikeOutTop = 0;
  int StrikeOutThickness = 1;
};

// Runs use with the face that best matches the font; false (use not run) when no face at all
// can be had. Faces are kept for later calls; the calls may come from any thread.
bool WithSizedFace(const Font& font, const std::function<void(const SizedFace&)>& use);

}  // namespace text
