#pragma once

#include <cstdint>

#include "effects/compose_frame.h"
#include "platform/raster/bitmap24.h"

// Noise, different in every channel, pixel and picture: a pixel from the wrong place shows.
inline raster::Bitmap24 NoisePicture(int width, int height, std::uint32_t seed) {
  raster::Bitmap24 picture(width, height);
  std::uint32_t state = seed;
  for (int y = 0; y < height; ++y) {
    std::uint8_t* p = picture.Scanline(y);
    for (int i = 0; i < width * 3; ++i) {
      state = state * 1664525u + 1013904223u;
      p[i] = static_cast<std::uint8_t>(state >> 24);
    }
  }
  return picture;
}

// Pictures in which every pixel names its own position, so a frame shows which picture and
// which pixel each of its pixels came from: blue and green carry x and y, red the picture's tag
// (0x40 or 0x80) in its top bits and the ninth bits of x and y in its low bits.
inline raster::Bitmap24 PositionPicture(int width, int height, std::uint8_t tag) {
  raster::Bitmap24 picture(width, height);
  for (int y = 0; y < height; ++y) {
    std::uint8_t* p = picture.Scanline(y);
    for (int x = 0; x < width; ++x) {
      *p++ = static_cast<std::uint8_t>(x);
      *p++ = static_cast<std::uint8_t>(y);
      *p++ = static_cast<std::uint8_t>(tag | ((x >> 8) << 4) | (y >> 8));
    }
  }
  return picture;
}

inline int PositionX(raster::Color c) { return ((c >> 16) & 0xFF) | (((c >> 4) & 1) << 8); }
inline int PositionY(raster::Color c) { return ((c >> 8) & 0xFF) | ((c & 1) << 8); }
inline int PositionTag(raster::Color c) { return c & 0xC0; }

inline bool SamePixels(const raster::Bitmap24& a, const raster::Bitmap24& b) {
  if (a.Width() != b.Width() || a.Height() != b.Height()) return false;
  for (int y = 0; y < a.Height(); ++y) {
    for (int x = 0; x < a.Width(); ++x) {
      if (a.Pixel(x, y) != b.Pixel(x, y)) return false;
    }
  }
  return true;
}

// An old and a new position picture and the frame the composer draws from them.
struct Pictures {
  raster::Bitmap24 oldPicture, newPicture, screen;
  Pictures(int w, int h)
      : oldPicture(PositionPicture(w, h, 0x40)),
        newPicture(PositionPicture(w, h, 0x80)),
        screen(w, h) {}

  const raster::Bitmap24& Compose(int style, int progress) {
    // A colour neither picture has: a pixel the frame leaves undrawn cannot pass for either.
    screen.Fill(0x5A3C1E);
    FrameContext frame{.Style = style,
                       .Progress = progress,
                       .OldBitmap = oldPicture,
                       .NewBitmap = newPicture,
                       .ScreenBitmap = screen};
    ComposeFrame(frame);
    return screen;
  }
  // Which column and row of the new picture a frame pixel shows; -1 when it is the old one's.
  int NewX(int x, int y) const { return ShowsNew(x, y) ? PositionX(screen.Pixel(x, y)) : -1; }
  int NewY(int x, int y) const { return PositionY(screen.Pixel(x, y)); }
  bool ShowsNew(int x, int y) const { return PositionTag(screen.Pixel(x, y)) == 0x80; }
};
