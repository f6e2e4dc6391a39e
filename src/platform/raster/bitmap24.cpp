#include "platform/raster/bitmap24.h"

#include <algorithm>
#include <cstring>

namespace raster {

Bitmap24::Bitmap24(int width, int height) { SetSize(width, height); }

void Bitmap24::SetSize(int width, int height) {
  width_ = std::max(width, 0);
  height_ = std::max(height, 0);
  pitch_ = (width_ * 3 + 3) & ~3;
  // Spare bytes at the end let pixel loops load and store four or sixteen bytes anywhere.
  data_.assign(static_cast<std::size_t>(pitch_) * height_ + kSpareBytes, 0);
}

// Paints fill whole frames with it, so a row is written as blocks rather than byte by byte:
// grey (black above all) is one memset, any other colour is its first row copied on.
void Bitmap24::FillRect(const Rect& rect, Color color) {
  Rect r = rect.Intersected(BoundsRect());
  if (r.IsEmpty()) return;
  const std::uint8_t b = BlueOf(color), g = GreenOf(color), red = RedOf(color);
  const std::size_t rowBytes = static_cast<std::size_t>(r.Width()) * 3;
  std::uint8_t* first = Scanline(r.Top) + r.Left * 3;
  if (b == g && g == red) {
    for (int y = r.Top; y < r.Bottom; ++y) std::memset(Scanline(y) + r.Left * 3, b, rowBytes);
    return;
  }
  first[0] = b;
  first[1] = g;
  first[2] = red;
  // Doubling the filled part keeps every copy large.
  for (std::size_t done = 3; done < rowBytes;) {
    const std::size_t step = std::min(done, rowBytes - done);
    std::memcpy(first + done, first, step);
    done += step;
  }
  for (int y = r.Top + 1; y < r.Bottom; ++y) std::memcpy(Scanline(y) + r.Left * 3, first, rowBytes);
}

Color Bitmap24::Pixel(int x, int y) const {
  const std::uint8_t* p = Scanline(y) + x * 3;
  return static_cast<Color>(p[2]) | (static_cast<Color>(p[1]) << 8) |
         (static_cast<Color>(p[0]) << 16);
}

}  // namespace raster
