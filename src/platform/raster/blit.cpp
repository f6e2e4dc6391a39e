/*
 * Copies pixel blocks between 24-bit bitmaps: plain, leaving out one colour, or repeated as tiles.
 * DrawTiled goes through Draw to CopyBlock; CopyBlock and DrawMasked first have ClipBlock cut the
 * request to both bitmaps, then work row by row without further bounds checks.
 */
#include "platform/raster/blit.h"

#include <algorithm>
#include <cstring>

namespace raster {

namespace {

// The part of a w x h block at (dx, dy) <- (sx, sy) that lies inside both bitmaps; empty when
// nothing does. 64-bit so that far-off positions cannot overflow.
struct Block {
  int dx, dy, sx, sy, w, h;
  bool IsEmpty() const { return w <= 0 || h <= 0; }
};

Block ClipBlock(const Bitmap24& dst, long long dx, long long dy, long long w, long long h,
                const Bitmap24& src, long long sx, long long sy) {
  // Moves both starts by the same amount, so each source pixel keeps its destination. With d = -3,
  // s = 0, n = 10, dstLen = 5 and srcLen = 10, skip is 3, giving d = 0, s = 3 and n = min(7, 5, 7)
  // = 5.
  auto clipAxis = [](long long& d, long long& s, long long& n, long long dstLen, long long srcLen) {
    const long long skip = std::max({0LL, -d, -s});
    d += skip;
    s += skip;
    n -= skip;
    n = std::min({n, dstLen - d, srcLen - s});
  };
  clipAxis(dx, sx, w, dst.Width(), src.Width());
  clipAxis(dy, sy, h, dst.Height(), src.Height());
  // Past this test the block lies inside both bitmaps, so the casts to int lose nothing.
  if (w <= 0 || h <= 0) return {0, 0, 0, 0, 0, 0};
  return {static_cast<int>(dx), static_cast<int>(dy), static_cast<int>(sx),
          static_cast<int>(sy), static_cast<int>(w),  static_cast<int>(h)};
}

bool IsColor(const std::uint8_t* p, std::uint8_t b, std::uint8_t g, std::uint8_t r) {
  return p[0] == b && p[1] == g && p[2] == r;
}

}  // namespace

void CopyBlock(Bitmap24& dst, int dx, int dy, int w, int h, const Bitmap24& src, int sx, int sy) {
  const Block b = ClipBlock(dst, dx, dy, w, h, src, sx, sy);
  if (b.IsEmpty()) return;
  const std::size_t bytes = static_cast<std::size_t>(b.w) * 3;
  // Within one bitmap, a block moving down is copied from its last row up.
  const bool upward = &dst == &src && b.dy > b.sy;
  for (int k = 0; k < b.h; ++k) {
    // Going from the top down would overwrite source rows before they are read. Overlap inside a
    // single row is left to memmove.
    const int row = upward ? b.h - 1 - k : k;
    std::memmove(dst.Scanline(b.dy + row) + b.dx * 3, src.Scanline(b.sy + row) + b.sx * 3, bytes);
  }
}

void Draw(Bitmap24& dst, int x, int y, const Bitmap24& src) {
  CopyBlock(dst, x, y, src.Width(), src.Height(), src, 0, 0);
}

void DrawMasked(Bitmap24& dst, int x, int y, const Bitmap24& src, Color transparent) {
  // Runs are copied with memcpy, which forbids overlap, and painted rows could be read again as
  // source; the copy makes the second call take the normal path.
  if (&dst == &src) {
    const Bitmap24 copy = src;
    DrawMasked(dst, x, y, copy, transparent);
    return;
  }
  const Block b = ClipBlock(dst, x, y, src.Width(), src.Height(), src, 0, 0);
  if (b.IsEmpty()) return;
  const std::uint8_t tb = BlueOf(transparent), tg = GreenOf(transparent), tr = RedOf(transparent);
  for (int row = 0; row < b.h; ++row) {
    const std::uint8_t* in = src.Scanline(b.sy + row) + b.sx * 3;
    std::uint8_t* out = dst.Scanline(b.dy + row) + b.dx * 3;
    int x0 = 0;
    // Copy each run of painted pixels in one go.
    while (x0 < b.w) {
      while (x0 < b.w && IsColor(in + x0 * 3, tb, tg, tr)) ++x0;
      // x0 now stands on a painted pixel or at the row's end. In a row of two transparent, two
      // painted and one transparent pixel, x0 = 2 and x1 = 4, so 6 bytes are copied; the next
      // round finds nothing and copies 0 bytes.
      int x1 = x0;
      while (x1 < b.w && !IsColor(in + x1 * 3, tb, tg, tr)) ++x1;
      std::memcpy(out + x0 * 3, in + x0 * 3, static_cast<std::size_t>(x1 - x0) * 3);
      x0 = x1;
    }
  }
}

void DrawTiled(Bitmap24& dst, const Rect& area, const Bitmap24& tile) {
  if (tile.IsEmpty()) return;
  // Otherwise tiles already laid would change the source of later ones.
  if (&dst == &tile) {
    const Bitmap24 copy = tile;
    DrawTiled(dst, area, copy);
    return;
  }
  // The empty-tile test above keeps these divisions from dividing by zero. An area 10 wide with
  // tiles 4 wide gives columns = 2, so tiles start at offsets 0, 4 and 8.
  const int rows = area.Height() / tile.Height(), columns = area.Width() / tile.Width();
  for (int i = 0; i <= rows; ++i) {
    const long long top = area.Top + static_cast<long long>(tile.Height()) * i;
    if (top >= dst.Height()) break;
    for (int j = 0; j <= columns; ++j) {
      const long long left = area.Left + static_cast<long long>(tile.Width()) * j;
      // left only grows with j, so the remaining tiles of this row lie outside too.
      if (left >= dst.Width()) break;
      Draw(dst, static_cast<int>(left), static_cast<int>(top), tile);
    }
  }
}

}  // namespace raster
