#include "effects/pixel_styles.h"

#include <algorithm>
#include <array>
#include <cmath>

void FadeBlend(raster::Bitmap24& screen, const raster::Bitmap24& newBitmap, int progress) {
  const int w = std::min(screen.Width(), newBitmap.Width());
  const int h = std::min(screen.Height(), newBitmap.Height());
  // Both terms depend on one byte each: two tables per frame spare two divisions per byte.
  std::array<std::uint8_t, 256> oldPart, newPart;
  for (int b = 0; b < 256; ++b) {
    oldPart[b] = static_cast<std::uint8_t>(b * (100 - progress) / 100);
    newPart[b] = static_cast<std::uint8_t>(progress * b / 100);
  }
  for (int y = 0; y < h; ++y) {
    std::uint8_t* v = screen.Scanline(y);
    const std::uint8_t* n = newBitmap.Scanline(y);
    for (int i = 0; i < w * 3; ++i) v[i] = static_cast<std::uint8_t>(oldPart[v[i]] + newPart[n[i]]);
  }
}

void PivotDraw(raster::Bitmap24& screen, const raster::Bitmap24& newBitmap, int pivotX,
               double angle, int pivotY) {
  const double c = std::cos(angle), s = std::sin(angle);
  const int w = newBitmap.Width(), h = newBitmap.Height();
  for (int y = 0; y < screen.Height(); ++y) {
    std::uint8_t* out = screen.Scanline(y);
    const double dy = y - pivotY;
    for (int x = 0; x < screen.Width(); ++x) {
      const double dx = x - pivotX;
      // Ties go to even, as the rounding of the platform's floating point does.
      const long sx = pivotX + std::lrint(dx * c - dy * s);
      const long sy = pivotY + std::lrint(dx * s + dy * c);
      if (sx < 0 || sy < 0 || sx >= w || sy >= h) continue;
      std::copy_n(newBitmap.Scanline(static_cast<int>(sy)) + sx * 3, 3, out + x * 3);
    }
  }
}
