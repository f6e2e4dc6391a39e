/*
 * Mixes three bytes per pixel into a 64-bit hash, xor before multiply; without pixels the starting
 * constant comes back.
 */
#include "support/pixel_checksum.h"

std::uint64_t PixelChecksum(const raster::Bitmap24& picture) {
  std::uint64_t sum = 0xCBF29CE484222325ull;
  for (int y = 0; y < picture.Height(); ++y) {
    const std::uint8_t* row = picture.Scanline(y);
    for (int i = 0; i < picture.Width() * 3; ++i) sum = (sum ^ row[i]) * 0x100000001B3ull;
  }
  return sum;
}
