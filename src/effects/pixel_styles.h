#pragma once

#include "platform/raster/bitmap24.h"

// The pixel styles draw the whole frame: `under` is the picture the new one is laid on, either
// a picture of the screen's size or the screen itself when it already holds the old picture.

// Cross-fade: every channel becomes old * (100 - p) / 100 + p * new / 100.
void FadeBlend(raster::Bitmap24& screen, const raster::Bitmap24& under,
               const raster::Bitmap24& newBitmap, int progress);
// The new picture swings in about a pivot just outside a corner, a quarter turn at 0.
void PivotDraw(raster::Bitmap24& screen, const raster::Bitmap24& under,
               const raster::Bitmap24& newBitmap, int pivotX, double angle, int pivotY);
