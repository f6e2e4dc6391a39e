#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/codecs/byte_reader.h"
#include "platform/raster/bitmap24.h"

namespace codecs {

// A device-independent bitmap as stored in BMP files and icons.
struct DibPicture {
  raster::Bitmap24 Pixels;
  // One byte per pixel, rows top-down, filled only for 32-bit pictures with an alpha byte.
  std::vector<std::uint8_t> Alpha;
  std::size_t PixelEnd = 0;  // offset just past the colour pixel data
};

// Decodes the DIB whose header starts at headerOffset. pixelOffset is where the pixel data
// starts, or 0 when it follows the header and palette directly (as in icons). An icon's
// header counts the mask's rows in its height: iconHeight halves it.
bool DecodeDib(Bytes file, std::size_t headerOffset, std::size_t pixelOffset, bool iconHeight,
               DibPicture& out);

}  // namespace codecs
