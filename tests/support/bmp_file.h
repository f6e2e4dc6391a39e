#pragma once

#include <string>

#include "platform/raster/bitmap24.h"

// The bytes of a bottom-up 24-bit Windows bitmap file of the picture.
std::string BmpBytes(const raster::Bitmap24& picture);
// Writes a bitmap file of one colour; false when it cannot be written.
bool WriteSolidBmp(const std::string& path, int width, int height, raster::Color color);
