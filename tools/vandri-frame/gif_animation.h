#pragma once

#include <string>
#include <vector>

#include "platform/raster/bitmap24.h"

// Writes the frames as an animated GIF that loops, each frame with its own 256-colour palette.
bool WriteGifAnimation(const std::string& path, const std::vector<raster::Bitmap24>& frames,
                       int frameDelayMs, int lastFrameDelayMs);
