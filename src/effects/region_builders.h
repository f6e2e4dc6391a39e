#pragma once

#include <vector>

#include "platform/raster/rect.h"
#include "platform/raster/region.h"

// The growing shapes of the region styles. An empty region draws nothing of the new picture.
namespace region_builders {

// Bars of 5 pixels every 10: horizontal ones driven by a and hmode, vertical ones by b and
// vmode (mode 0 adds nothing). An extent past the picture fills the gaps between the bars.
raster::Region BarsRegion(int a, int b, int w, int vmode, int hmode, int over, int h);
// The rectangles BarsRegion unites, as laid.
std::vector<raster::Rect> BarsRects(int a, int b, int w, int vmode, int hmode, int over, int h);
// Where the bars from the bottom right (modes 1) meet those from the top left (modes 2).
raster::Region CrossedBarsRegion(int a, int b, int w, int over, int h);
// Uneven 5-pixel shreds whose ends jitter by up to a seventh of the picture.
raster::Region ShredsRegion(int a, int b, int w, int vmode, int hmode, int h);
// A solid front with random squares running ahead of it.
raster::Region SpeckleRegion(int a, int b, int w, int vmode, int hmode, int h);
raster::Region RandomSquaresRegion(int w, int h, int progress);
raster::Region TriangleRegion(int x1, int y1, int x2, int y2, int x3, int y3);

}  // namespace region_builders
