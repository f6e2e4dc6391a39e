#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/raster/blit.h"
#include "platform/raster/region.h"
#include "platform/raster/row_bands.h"
#include "platform/raster/row_blend.h"

namespace raster {

namespace {

// A copy of a few pixels inlined as at most two overlapping loads and stores of one width: the
// spans of bar and shred frames are often five pixels wide, too short for a call to pay.
inline void CopyBytes(std::uint8_t* out, const std::uint8_t* in, std::size_t n) {
  if (n > 32) {
    std::memcpy(out, in, n);
  } else if (n >= 16) {
    std::uint8_t head[16], tail[16];
    std::memcpy(head, in, 16);
    std::memcpy(tail, in + n - 16, 16);
    std::memcpy(out, head, 16);
    std::memcpy(out + n - 16, tail, 16);
  } else if (n >= 8) {
    std::uint64_t head, tail;
    std::memcpy(&head, in, 8);
    std::memcpy(&tail, in + n - 8, 8);
    std::memcpy(out, &head, 8);
    std::memcpy(out + n - 8, &tail, 8);
  } else if (n >= 4) {
    std::uint32_t head, tail;
    std::memcpy(&head, in, 4);
    std::memcpy(&tail, in + n - 4, 4);
    std::memcpy(out, &head, 4);
    std::memcpy(out + n - 4, &tail, 4);
  } else {
    for (std::size_t i = 0; i < n; ++i) out[i] = in[i];
  }
}

// A band whose spans alternate faster than this many bytes on average is drawn through a byte
// mask made once for the band: one blending pass beats many short copies.
constexpr std::size_t kMaskBelowBytes = 96;

// Rows [first, end) of DrawAcrossRegion. The band of rectangles covering each row is found
// once per band, and every row is written left to right in one go.
void DrawRowsAcrossRegion(Bitmap24& dst, const Bitmap24& outside, const Bitmap24& inside,
                          const Region& region, int first, int end) {
  const int w = dst.Width();
  const std::size_t rowBytes = static_cast<std::size_t>(w) * 3;
  const std::vector<Rect>& rects = region.Rects();
  std::vector<std::uint8_t> mask;
  auto band = std::partition_point(rects.begin(), rects.end(),
                                   [first](const Rect& r) { return r.Bottom <= first; });
  for (int y = first; y < end;) {
    const auto bandEnd =
        std::find_if(band, rects.end(), [&](const Rect& r) { return r.Top != band->Top; });
    // Rows up to the next band, or to the end, show only the outside picture.
    const int bandTop = band == rects.end() ? end : std::clamp(band->Top, y, end);
    for (; y < bandTop; ++y) std::memcpy(dst.Scanline(y), outside.Scanline(y), rowBytes);
    if (band == rects.end()) break;
    const int bandBottom = std::min(band->Bottom, end);
    if (y<bandBottom&& static_cast<std::size_t>(bandEnd - band) * kMaskBelowBytes> rowBytes) {
      mask.assign(rowBytes, 0);
      for (auto r = band; r != bandEnd; ++r) {
        const int left = std::clamp(r->Left, 0, w), right = std::clamp(r->Right, left, w);
        std::memset(mask.data() + left * 3, 0xFF, static_cast<std::size_t>(right - left) * 3);
      }
      for (; y < bandBottom; ++y)
        BlendRow(dst.Scanline(y), outside.Scanline(y), inside.Scanline(y), mask.data(), rowBytes);
    }
    for (; y < bandBottom; ++y) {
      std::uint8_t* d = dst.Scanline(y);
      const std::uint8_t* o = outside.Scanline(y);
      const std::uint8_t* n = inside.Scanline(y);
      int x = 0;
      for (auto r = band; r != bandEnd; ++r) {
        const int left = std::clamp(r->Left, x, w), right = std::clamp(r->Right, left, w);
        CopyBytes(d + x * 3, o + x * 3, static_cast<std::size_t>(left - x) * 3);
        CopyBytes(d + left * 3, n + left * 3, static_cast<std::size_t>(right - left) * 3);
        x = right;
      }
      CopyBytes(d + x * 3, o + x * 3, rowBytes - static_cast<std::size_t>(x) * 3);
    }
    band = bandEnd;
  }
}

}  // namespace

void DrawThroughRegion(Bitmap24& dst, int x, int y, const Bitmap24& src, const Region& region) {
  const Rect placed{x, y, x + src.Width(), y + src.Height()};
  const Rect reach = placed.Intersected(dst.BoundsRect());
  const Rect drawn = reach.Intersected(region.Bounds());
  if (reach.IsEmpty() || region.IsEmpty() || drawn.IsEmpty()) return;
  const std::vector<Rect>& rects = region.Rects();
  // The parts of the region's rectangles within rows [first, end) of the destination.
  auto drawRows = [&](int first, int end) {
    const Rect rows{reach.Left, first, reach.Right, end};
    auto r = std::partition_point(rects.begin(), rects.end(),
                                  [first](const Rect& rect) { return rect.Bottom <= first; });
    for (; r != rects.end() && r->Top < end; ++r) {
      const Rect part = r->Intersected(rows);
      if (!part.IsEmpty())
        CopyBlock(dst, part.Left, part.Top, part.Width(), part.Height(), src, part.Left - x,
                  part.Top - y);
    }
  };
  if (&dst == &src) {
    // Within one bitmap a block may read rows another one writes: one pass, as ever.
    drawRows(drawn.Top, drawn.Bottom);
    return;
  }
  // Every row is written from the source alone, so a large drawing goes in two bands.
  ForRowBands(drawn.Height(), static_cast<long long>(drawn.Width()) * drawn.Height(),
              [&](int first, int end) { drawRows(drawn.Top + first, drawn.Top + end); });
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
