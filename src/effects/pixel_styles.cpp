#include "effects/pixel_styles.h"

#include <algorithm>
#include <cmath>

void FadeBlend(raster::Bitmap24& screen, const raster::Bitmap24& newBitmap, int progress) {
  const int w = std::min(screen.Width(), newBitmap.Width());
  const int h = std::min(screen.Height(), newBitmap.Height());
  for (int y = 0; y < h; ++y) {
    std::uint8_t* v = screen.Scanline(y);
    const std::uint8_t* n = newBitmap.Scanline(y);
    for (int i = 0; i < w * 3; ++i)
      v[i] = static_cast<std::uint8_t>(v[i] * (100 - progress) / 100 + progress * n[i] / 100);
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
