#include <algorithm>
#include <cstring>

#include "platform/raster/blit.h"
#include "platform/raster/region.h"
#include "platform/raster/row_bands.h"

namespace raster {

namespace {

// Rows [first, end) of DrawAcrossRegion. The band of rectangles covering each row is found
// once per band, and every row is written left to right in one go.
void DrawRowsAcrossRegion(Bitmap24& dst, const Bitmap24& outside, const Bitmap24& inside,
                          const Region& region, int first, int end) {
  const int w = dst.Width();
  const std::vector<Rect>& rects = region.Rects();
  auto band = std::partition_point(rects.begin(), rects.end(),
                                   [first](const Rect& r) { return r.Bottom <= first; });
  for (int y = first; y < end;) {
    const auto bandEnd =
        std::find_if(band, rects.end(), [&](const Rect& r) { return r.Top != band->Top; });
    // Rows up to the next band, or to the end, show only the outside picture.
    const int bandTop = band == rects.end() ? end : std::clamp(band->Top, y, end);
    for (; y < bandTop; ++y)
      std::memcpy(dst.Scanline(y), outside.Scanline(y), static_cast<std::size_t>(w) * 3);
    if (band == rects.end()) break;
    const int bandBottom = std::min(band->Bottom, end);
    for (; y < bandBottom; ++y) {
      std::uint8_t* d = dst.Scanline(y);
      const std::uint8_t* o = outside.Scanline(y);
      const std::uint8_t* n = inside.Scanline(y);
      int x = 0;
      for (auto r = band; r != bandEnd; ++r) {
        const int left = std::clamp(r->Left, x, w), right = std::clamp(r->Right, left, w);
        std::memcpy(d + x * 3, o + x * 3, static_cast<std::size_t>(left - x) * 3);
        std::memcpy(d + left * 3, n + left * 3, static_cast<std::size_t>(right - left) * 3);
        x = right;
      }
      std::memcpy(d + x * 3, o + x * 3, static_cast<std::size_t>(w - x) * 3);
    }
    band = bandEnd;
  }
}

}  // namespace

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

void DrawAcrossRegion(Bitmap24& dst, const Bitmap24& outside, const Bitmap24& inside,
                      const Region& region) {
  const bool sameSize = outside.Width() == dst.Width() && outside.Height() == dst.Height() &&
                        inside.Width() == dst.Width() && inside.Height() == dst.Height();
  if (!sameSize) {
    Draw(dst, 0, 0, outside);
    DrawThroughRegion(dst, 0, 0, inside, region);
    return;
  }
  ForRowBands(
      dst.Height(), static_cast<long long>(dst.Width()) * dst.Height(),
      [&](int first, int end) { DrawRowsAcrossRegion(dst, outside, inside, region, first, end); });
}

}  // namespace raster
