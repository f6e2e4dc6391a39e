#pragma once

#include <optional>

#include "platform/raster/bitmap24.h"
#include "platform/raster/region.h"

// Styles 58..127: the region through which the new picture is drawn over the old one, or for
// 118..122 a direct pixel operation on the frame.
namespace region_styles {

bool IsPixelStyle(int style);  // 118..122

// The region of a style in 58..117 or 123..127 at this progress; s is the snap distance.
std::optional<raster::Region> StyleRegion(int style, int w, int h, int x, int y, int progress,
                                          int s);

// Draws a pixel style's frame: the new picture laid on `under`, which is the screen itself when
// it holds the old picture already.
void DrawPixelStyle(int style, raster::Bitmap24& screen, const raster::Bitmap24& under,
                    const raster::Bitmap24& newBitmap, int progress);

}  // namespace region_styles
