#pragma once

#include "platform/raster/bitmap24.h"

// The whole new picture at once: what a style without a drawing of its own shows.
void PlainCut(raster::Bitmap24& Screen, const raster::Bitmap24& Picture, int W, int H, int X, int Y,
              int Progress);
