#pragma once

// Small pictures for raster tests: letters stand for colours, so a fixture reads as a picture.

#include <string>
#include <vector>

#include "platform/raster/bitmap24.h"

namespace raster_test {

// '.' is black; 'a'..'z' and 'A'..'Z' are distinct colours.
inline raster::Color LetterColor(char c) {
  if (c == '.') return 0;
  const unsigned k = static_cast<unsigned char>(c);
  return (k * 0x9E3779B1u) & 0xFFFFFF;
}

inline raster::Bitmap24 Picture(const std::vector<std::string>& rows) {
  raster::Bitmap24 b(rows.empty() ? 0 : static_cast<int>(rows[0].size()),
                     static_cast<int>(rows.size()));
  for (int y = 0; y < b.Height(); ++y)
    for (int x = 0; x < b.Width(); ++x) b.FillRect({x, y, x + 1, y + 1}, LetterColor(rows[y][x]));
  return b;
}

inline std::vector<std::string> Rows(const raster::Bitmap24& b) {
  std::vector<std::string> rows;
  for (int y = 0; y < b.Height(); ++y) {
    std::string row;
    for (int x = 0; x < b.Width(); ++x) {
      char letter = '?';
      for (char c : std::string(".abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"))
        if (LetterColor(c) == b.Pixel(x, y)) letter = c;
      row += letter;
    }
    rows.push_back(row);
  }
  return rows;
}

// Pixel (x, y) of a coded picture names itself: red x + 1, green y + 1, blue 171. Black
// pixels of a destination are ones nothing was drawn on.
inline raster::Bitmap24 CodedPicture(int width, int height) {
  raster::Bitmap24 b(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      b.FillRect({x, y, x + 1, y + 1},
                 static_cast<raster::Color>((x + 1) | ((y + 1) << 8) | (171 << 16)));
  return b;
}

// "x,y" for a pixel copied from a coded picture, "." for an untouched one.
inline std::string SourceOf(const raster::Bitmap24& b, int x, int y) {
  const raster::Color c = b.Pixel(x, y);
  if (raster::BlueOf(c) != 171) return ".";
  return std::to_string(raster::RedOf(c) - 1) + "," + std::to_string(raster::GreenOf(c) - 1);
}

}  // namespace raster_test
