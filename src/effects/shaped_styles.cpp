/*
 * Draws one frame of a region or pixel style, either onto a screen that already holds the old
 * picture or as a whole frame from both pictures. Both entry points sort styles the same way:
 * range first, then pixel styles, then regions.
 */
#include "effects/shaped_styles.h"

#include <optional>

#include "effects/region_styles.h"
#include "platform/raster/blit.h"
#include "platform/raster/region.h"

namespace {

std::optional<raster::Region> RegionOf(int style, const FrameGeometry& g, int progress) {
  return region_styles::StyleRegion(style, g.W, g.H, g.X, g.Y, progress, g.SnapDistance);
}

}  // namespace

void DrawShapedStyle(int style, const FrameGeometry& geometry, int progress,
                     const raster::Bitmap24& picture, raster::Bitmap24& screen) {
  if (style < kFirstShapedStyle || style > kLastShapedStyle) return;
  if (region_styles::IsPixelStyle(style)) {
    // The screen is both target and background here, so it must hold the old picture before the
    // call.
    region_styles::DrawPixelStyle(style, screen, screen, picture, progress);
    return;
  }
  // A frame whose builder made no region shows the old picture.
  if (const std::optional<raster::Region> region = RegionOf(style, geometry, progress))
    raster::DrawThroughRegion(screen, 0, 0, picture, *region);
}

void DrawShapedFrame(int style, const FrameGeometry& geometry, int progress,
                     const raster::Bitmap24& oldPicture, const raster::Bitmap24& picture,
                     raster::Bitmap24& screen) {
  if (style < kFirstShapedStyle || style > kLastShapedStyle) {
    raster::Draw(screen, 0, 0, oldPicture);
  } else if (region_styles::IsPixelStyle(style)) {
    region_styles::DrawPixelStyle(style, screen, oldPicture, picture, progress);
  } else {
    // A missing region becomes an empty one, so the old picture is still drawn over the whole
    // frame; skipping the call would leave the screen's former contents.
    raster::DrawAcrossRegion(screen, oldPicture, picture,
                             RegionOf(style, geometry, progress).value_or(raster::Region()));
  }
}
