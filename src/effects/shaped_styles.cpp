#include "effects/shaped_styles.h"

#include <optional>

#include "effects/region_styles.h"
#include "platform/raster/region.h"

void DrawShapedStyle(int style, const FrameGeometry& geometry, int progress,
                     const raster::Bitmap24& picture, raster::Bitmap24& screen) {
  if (style < kFirstShapedStyle || style > kLastShapedStyle) return;
  if (region_styles::IsPixelStyle(style)) {
    region_styles::DrawPixelStyle(style, screen, picture, progress);
    return;
  }
  // A frame whose builder made no region shows the old picture.
  if (const std::optional<raster::Region> region = region_styles::StyleRegion(
          style, geometry.W, geometry.H, geometry.X, geometry.Y, progress, geometry.SnapDistance))
    raster::DrawThroughRegion(screen, 0, 0, picture, *region);
}
