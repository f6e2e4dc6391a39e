#include "platform/raster/bitmap24.h"

#include <algorithm>

namespace raster {

Bitmap24::Bitmap24(int width, int height) { SetSize(width, height); }

void Bitmap24::SetSize(int width, int height) {
  width_ = std::max(width, 0);
  height_ = std::max(height, 0);
  pitch_ = (width_ * 3 + 3) & ~3;
  // Spare bytes at the end let pixel loops load and store four or sixteen bytes anywhere.
  data_.assign(static_cast<std::size_t>(pitch_) * height_ + kSpareBytes, 0);
}

void Bitmap24::FillRect(const Rect& rect, Color color) {
  Rect r = rect.Intersected(BoundsRect());
  if (r.IsEmpty()) return;
  const std::uint8_t b = BlueOf(color), g = GreenOf(color), red = RedOf(color);
  for (int y = r.Top; y < r.Bottom; ++y) {
    std::uint8_t* p = Scanline(y) + r.Left * 3;
    for (int x = r.Left; x < r.Right; ++x) {
      *p++ = b;
      *p++ = g;
      *p++ = red;
    }
  }
}

Color Bitmap24::Pixel(int x, int y) const {
  const std::uint8_t* p = Scanline(y) + x * 3;
  return static_cast<Color>(p[2]) | (static_cast<Color>(p[1]) << 8) |
         (static_cast<Color>(p[0]) << 16);
}

}  // namespace raster
