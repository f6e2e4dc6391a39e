#include "effects/frame_geometry.h"

#include <algorithm>

#include "platform/raster/mul_div.h"

FrameGeometry ComputeFrameGeometry(int width, int height, int progress, int step) {
  using raster::MulDiv;
  FrameGeometry g;
  g.W = width;
  g.H = height;
  // The longer side is scaled first and the shorter follows, so both keep the proportions.
  if (width >= height) {
    g.X = MulDiv(width, progress, 100);
    g.Y = MulDiv(g.X, height, width);
  } else {
    g.Y = MulDiv(height, progress, 100);
    g.X = MulDiv(g.Y, width, height);
  }
  g.SnapDistance = MulDiv(std::max(width, height), step, 90);
  return g;
}
