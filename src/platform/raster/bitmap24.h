#pragma once

#include <cstdint>
#include <vector>

#include "platform/raster/rect.h"

namespace raster {

// A Windows colour value: 0x00BBGGRR.
using Color = std::uint32_t;

constexpr std::uint8_t RedOf(Color c) { return c & 0xFF; }
constexpr std::uint8_t GreenOf(Color c) { return (c >> 8) & 0xFF; }
constexpr std::uint8_t BlueOf(Color c) { return (c >> 16) & 0xFF; }

// 24 bits per pixel, bytes B, G, R as in a DIB; rows top-down, each padded to 4 bytes so
// a Windows backend can hand the memory to the display as it is.
class Bitmap24 {
 public:
  Bitmap24() = default;
  Bitmap24(int width, int height);

  int Width() const { return width_; }
  int Height() const { return height_; }
  int Pitch() const { return pitch_; }
  Rect BoundsRect() const { return {0, 0, width_, height_}; }
  bool IsEmpty() const { return width_ <= 0 || height_ <= 0; }

  std::uint8_t* Scanline(int y) { return data_.data() + static_cast<std::size_t>(y) * pitch_; }
  const std::uint8_t* Scanline(int y) const {
    return data_.data() + static_cast<std::size_t>(y) * pitch_;
  }

  void SetSize(int width, int height);
  void Fill(Color color) { FillRect(BoundsRect(), color); }
  void FillRect(const Rect& rect, Color color);
  Color Pixel(int x, int y) const;

 private:
  static constexpr std::size_t kSpareBytes = 16;
  int width_ = 0;
  int height_ = 0;
  int pitch_ = 0;
  std::vector<std::uint8_t> data_;
};

// Nearest-neighbour stretch with GDI's StretchBlt in colour-on-colour mode: which source pixel
// lands on which destination pixel is GDI's, at odd sizes too. A negative extent mirrors that
// axis; a mirrored extent w at x covers x + w + 1 .. x, as GDI's does. Pixels outside either
// bitmap are left alone; the mapping stays that of the whole rectangles. dst may be src: the
// pixels are those of stretching a copy of it.
void StretchCopy(Bitmap24& dst, int dx, int dy, int dw, int dh, const Bitmap24& src, int sx, int sy,
                 int sw, int sh);

// The pixels of dst that StretchCopy with these arguments draws: always one rectangle, empty
// when it draws nothing.
Rect StretchCopyBounds(const Bitmap24& dst, const Rect& dstRect, const Bitmap24& src,
                       const Rect& srcRect);

// The same with rectangles, as a canvas copies them: extents are right - left and
// bottom - top, so a rectangle with left > right draws mirrored.
void StretchCopy(Bitmap24& dst, const Rect& dstRect, const Bitmap24& src, const Rect& srcRect);

}  // namespace raster
