#pragma once

#include <vector>

#include "platform/raster/rect.h"
#include "platform/raster/region.h"

// Regions of rectangles that fall into few row ranges, as the bars do: the columns of a bars
// frame all share one or two row ranges. The rectangles of one range are taken together, so
// a band costs its spans, not a pass over every rectangle crossing it, and the bars of two
// directions combine band by band without making a region of each.
namespace region_builders {

// Region::FromRects(rects), the same region.
raster::Region UnionByRowRanges(std::vector<raster::Rect> rects);
// Region::FromRects(a).Intersected(Region::FromRects(b)), the same region.
raster::Region IntersectionByRowRanges(std::vector<raster::Rect> a, std::vector<raster::Rect> b);

}  // namespace region_builders
