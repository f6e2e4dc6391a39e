#pragma once

#include <string>

#include "platform/raster/bitmap24.h"

// Reads a PNG picture, a binary PPM named .ppm or .pnm, or one in any format the saver shows
// (by its extension, transparent parts on black), at most as large as the saver allows; false
// when the file is missing or cannot be read.
bool ReadPicture(const std::string& path, raster::Bitmap24& picture);
bool WritePng(const std::string& path, const raster::Bitmap24& picture);
