#pragma once

#include "platform/raster/bitmap24.h"
#include "platform/raster/rect.h"

// Stretches source (clipped to the picture) onto dest, mirrored across dest's width or height:
// the strip an unroll style shows beyond its leading edge. The mirrored destination runs from
// one past the far edge to one before the near edge, as the platform draws it.
void CurlCopy(raster::Bitmap24& screen, const raster::Rect& dest, const raster::Bitmap24& picture,
              const raster::Rect& source, bool mirrorHorizontally, bool mirrorVertically);
