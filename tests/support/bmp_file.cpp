/*
 * Builds 24-bit BMP files in memory by writing the header fields one after the other and then the
 * pixel rows. WriteSolidBmp fills a picture with one colour and stores those bytes.
 */
#include "support/bmp_file.h"

#include <cstdint>
#include <fstream>

namespace {

// Lowest byte first, as BMP requires on any machine: 54 in four bytes becomes 36 00 00 00 in hex.
void Put(std::string& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

}  // namespace

std::string BmpBytes(const raster::Bitmap24& picture) {
  const std::uint32_t imageSize = static_cast<std::uint32_t>(picture.Pitch() * picture.Height());
  std::string out;
  out += "BM";
  Put(out, 54 + imageSize, 4);
  Put(out, 0, 4);
  Put(out, 54, 4);
  Put(out, 40, 4);
  Put(out, static_cast<std::uint32_t>(picture.Width()), 4);
  Put(out, static_cast<std::uint32_t>(picture.Height()), 4);
  Put(out, 1, 2);
  Put(out, 24, 2);
  Put(out, 0, 4);
  Put(out, imageSize, 4);
  Put(out, 2835, 4);
  Put(out, 2835, 4);
  Put(out, 0, 4);
  Put(out, 0, 4);
  // A positive height in the header means bottom row first. Rows are copied with their padding, so
  // Pitch must be a multiple of four.
  for (int y = picture.Height() - 1; y >= 0; --y) {
    out.append(reinterpret_cast<const char*>(picture.Scanline(y)),
               static_cast<std::size_t>(picture.Pitch()));
  }
  return out;
}

bool WriteSolidBmp(const std::string& path, int width, int height, raster::Color color) {
  raster::Bitmap24 picture(width, height);
  picture.Fill(color);
  std::ofstream file(path, std::ios::binary);
  file << BmpBytes(picture);
  return static_cast<bool>(file);
}
