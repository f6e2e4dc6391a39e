#pragma once

#include <cstdint>

#include "platform/raster/bitmap24.h"

// FNV-1a over every pixel byte, row by row (not the spare bytes at row ends): pins a picture's
// exact bytes in one number.
std::uint64_t PixelChecksum(const raster::Bitmap24& picture);
