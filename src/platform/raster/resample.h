#pragma once

#include "platform/raster/bitmap24.h"

namespace raster {

// Scales all of src onto all of dst, each axis on its own: a shrinking axis averages the source
// area under every destination pixel, an enlarging one interpolates linearly between the
// nearest source pixels (pixel centres aligned). For fitting pictures once; the frames of the
// transitions stretch by nearest neighbour as the platform does.
// Vectors: the widest multiply-adds the processor has; Vectors16: 16-byte ones at most;
// Portable: one value at a time. All give the same bytes; tests compare them.
enum class ResamplePath { Vectors, Vectors16, Portable };
void ResampleTo(Bitmap24& dst, const Bitmap24& src, ResamplePath path = ResamplePath::Vectors);

}  // namespace raster
