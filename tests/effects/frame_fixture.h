#pragma once

#include <cstdint>

#include "platform/raster/bitmap24.h"

// Pictures in which every pixel names its own position, so a frame shows which picture and
// which pixel each of its pixels came from.
inline raster::Bitmap24 PositionPicture(int width, int height, std::uint8_t tag) {
  raster::Bitmap24 picture(width, height);
  for (int y = 0; y < height; ++y) {
    std::uint8_t* p = picture.Scanline(y);
    for (int x = 0; x < width; ++x) {
      *p++ = static_cast<std::uint8_t>(x);
      *p++ = static_cast<std::uint8_t>(y);
      *p++ = static_cast<std::uint8_t>(tag ^ ((x >> 8) << 4) ^ (y >> 8));
    }
  }
  return picture;
}

inline bool SamePixels(const raster::Bitmap24& a, const raster::Bitmap24& b) {
  if (a.Width() != b.Width() || a.Height() != b.Height()) return false;
  for (int y = 0; y < a.Height(); ++y) {
    for (int x = 0; x < a.Width(); ++x) {
      if (a.Pixel(x, y) != b.Pixel(x, y)) return false;
    }
  }
  return true;
}
