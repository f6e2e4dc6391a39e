#pragma once

#include "platform/raster/bitmap24.h"

// A copy of the frame for effects that draw the frame into part of itself, so the source
// stays intact while the destination is written. One per thread, reused between frames.
const raster::Bitmap24& FrameCopy(const raster::Bitmap24& screen);
