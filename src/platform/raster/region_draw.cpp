#include "platform/raster/blit.h"
#include "platform/raster/region.h"

namespace raster {

void DrawThroughRegion(Bitmap24& dst, int x, int y, const Bitmap24& src, const Region& region) {
  const Rect placed{x, y, x + src.Width(), y + src.Height()};
  const Rect reach = placed.Intersected(dst.BoundsRect());
  if (reach.IsEmpty() || region.IsEmpty() || reach.Intersected(region.Bounds()).IsEmpty()) return;
  for (const Rect& r : region.Rects()) {
    if (r.Top >= reach.Bottom) break;
    const Rect part = r.Intersected(reach);
    if (!part.IsEmpty())
      CopyBlock(dst, part.Left, part.Top, part.Width(), part.Height(), src, part.Left - x,
                part.Top - y);
  }
}

}  // namespace raster
