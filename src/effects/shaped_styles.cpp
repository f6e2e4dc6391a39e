#include "effects/shaped_styles.h"

#include <array>

#include "effects/plain_cut.h"

namespace {

using ShapedDrawing = void (*)(const FrameGeometry& geometry, int progress,
                               const raster::Bitmap24& picture, raster::Bitmap24& screen);

void Cut(const FrameGeometry& geometry, int progress, const raster::Bitmap24& picture,
         raster::Bitmap24& screen) {
  PlainCut(screen, picture, geometry.W, geometry.H, geometry.X, geometry.Y, progress);
}

// One drawing per style; a style without its own shape yet cuts to the new picture.
constexpr std::array<ShapedDrawing, kLastShapedStyle - kFirstShapedStyle + 1> MakeDrawings() {
  std::array<ShapedDrawing, kLastShapedStyle - kFirstShapedStyle + 1> drawings{};
  for (ShapedDrawing& drawing : drawings) drawing = Cut;
  return drawings;
}

constexpr auto kDrawings = MakeDrawings();

}  // namespace

void DrawShapedStyle(int style, const FrameGeometry& geometry, int progress,
                     const raster::Bitmap24& picture, raster::Bitmap24& screen) {
  if (style < kFirstShapedStyle || style > kLastShapedStyle) return;
  kDrawings[style - kFirstShapedStyle](geometry, progress, picture, screen);
}
