#pragma once

#include <string>

#include "platform/raster/bitmap24.h"

// Reads a PNG or binary PPM picture; false when the file is missing or not one of those.
bool ReadPicture(const std::string& path, raster::Bitmap24& picture);
bool WritePng(const std::string& path, const raster::Bitmap24& picture);
