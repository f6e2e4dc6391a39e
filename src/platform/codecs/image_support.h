#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/raster/bitmap24.h"

// Small pieces every decoder needs: the size bound, alpha flattening, EXIF orientation.
namespace codecs {

// True for a positive size within kMaxPixels.
bool SizeAllowed(long long width, long long height);

// Sizes out for the picture, black; false (and out untouched) when the size is not allowed.
bool AllocatePicture(raster::Bitmap24& out, long long width, long long height);

// The time bound of one decode on the calling thread: Decode starts the clock and stops it
// again, and the decoders ask at their progress points whether the time is up, failing as for
// a damaged file when it is. Without a running clock the time is never up.
void StartDecodeClock();
void StopDecodeClock();
bool DecodeTimeUp();

// Writes one pixel given as straight (not premultiplied) RGBA onto the background colour into
// the B, G, R bytes at dst.
inline void PutBlended(std::uint8_t* dst, int r, int g, int b, int a, raster::Color background) {
  const int inv = 255 - a;
  dst[0] = static_cast<std::uint8_t>((b * a + raster::BlueOf(background) * inv + 127) / 255);
  dst[1] = static_cast<std::uint8_t>((g * a + raster::GreenOf(background) * inv + 127) / 255);
  dst[2] = static_cast<std::uint8_t>((r * a + raster::RedOf(background) * inv + 127) / 255);
}

// Blends a picture of out's size, given as rows of straight RGBA stride bytes apart, onto the
// background into out.
void PutBlendedRows(const std::uint8_t* rgba, std::size_t stride, raster::Color background,
                    raster::Bitmap24& out);

inline void PutOpaque(std::uint8_t* dst, int r, int g, int b) {
  dst[0] = static_cast<std::uint8_t>(b);
  dst[1] = static_cast<std::uint8_t>(g);
  dst[2] = static_cast<std::uint8_t>(r);
}

// Turns or mirrors the picture as an EXIF/TIFF orientation value (1..8) says it was stored;
// other values leave it as it is.
void ApplyOrientation(raster::Bitmap24& picture, int orientation);

}  // namespace codecs
