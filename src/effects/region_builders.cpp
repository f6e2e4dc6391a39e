/*
 * Builds the regions and rectangle lists through which a partly finished transition shows the new
 * picture. Bars, shreds and speckles are each written once, for rows: the public functions run
 * them with a against the width, then with b against the height and the axes swapped, into one
 * collector. Shreds, speckles and squares draw random numbers as they go, so a shape comes back
 * the same only if the generator starts in the same state and the order of the draws is kept.
 */
#include "effects/region_builders.h"

#include <algorithm>
#include <vector>

#include "effects/row_range_union.h"
#include "util/random.h"

namespace region_builders {
namespace {

using raster::Rect;
using raster::Region;

// Pieces are collected and made into one region at the end: the same pixels as uniting them
// one by one, without the cost of thousands of combinations per frame.
class Pieces {
 public:
  // Empty and inverted rectangles are dropped here, so the patterns need no checks: bars at a = 0
  // ask for extent..extent and add nothing.
  void Add(int left, int top, int right, int bottom) {
    if (left < right && top < bottom) rects_.push_back({left, top, right, bottom});
  }
  Region Made() const { return Region::FromRects(rects_); }
  std::vector<Rect> Taken() { return std::move(rects_); }

 private:
  std::vector<Rect> rects_;
};

// One direction of the bars, written for rows; `flip` turns its rectangles into columns.
void Bars(Pieces& out, int a, int extent, int length, int mode, int over, bool flip) {
  if (mode < 1 || mode > 5) return;
  auto add = [&](int from, int top, int to, int bottom) {
    if (flip)
      out.Add(top, from, bottom, to);
    else
      out.Add(from, top, to, bottom);
  };
  // Up to extent, a grows the first bars; above it, these stay full and the gaps between them
  // fill. With extent 100, a = 130 in mode 1 gives full bars plus gap bars from 70 to 100. Modes 4
  // and 5 change ends between the phases.
  const bool secondPhase = a > extent;
  if (!secondPhase && a + over > extent) a = extent;
  // The second phase adds the bar above y, hence the 5 rows past length: a length of 12 needs y =
  // 15 to get rows 10..15.
  for (int y = secondPhase ? 5 : 0; y < length + 5; y += 10) {
    if (!secondPhase) {
      if (mode == 1 || mode == 5) add(extent - a, y, extent, y + 5);
      if (mode == 2 || mode == 4) add(0, y, a, y + 5);
      if (mode == 3) {
        add(extent - a, y, extent, y + 5);
        add(0, y + 5, a, y + 10);
      }
    } else {
      add(0, y - 5, extent, y);
      if (mode == 1 || mode == 4) add(2 * extent - a, y, extent, y + 5);
      if (mode == 2 || mode == 5) add(0, y, a - extent, y + 5);
    }
  }
}

void Shreds(Pieces& out, int a, int extent, int length, int mode, bool flip) {
  if (mode < 1 || mode > 4) return;
  auto add = [&](int from, int top, int to, int bottom) {
    if (flip)
      out.Add(top, from, bottom, to);
    else
      out.Add(from, top, to, bottom);
  };
  const int j = a < extent ? extent / 7 : 0;
  for (int y = 0; y < length; y += 5) {
    const int bottom = y + 5 + length % 5;
    // Two draws are made whatever the mode, and modes 3 and 4 make two more, so adding or dropping
    // one shifts the jitter of the shreds that follow.
    const int r1 = Random(j), r2 = Random(j);
    if (mode == 1) add(extent - a + r1 - r2, y, extent, bottom);
    if (mode == 2) add(0, y, a + r1 - r2, bottom);
    // Mode 3 opens from the middle and mode 4 closes in from both ends, each half with its own
    // jitter. Leaving the jitter aside, extent 100 and a = 40 give 30..70 in mode 3, and 0..20
    // with 80..100 in mode 4.
    if (mode == 3) {
      const int r3 = Random(j), r4 = Random(j);
      add((extent - a + r1 - r2) / 2, y, extent / 2, bottom);
      add(extent / 2, y, (extent + a + r3 - r4) / 2, bottom);
    }
    if (mode == 4) {
      const int r3 = Random(j), r4 = Random(j);
      add(extent - (a + r1 - r2) / 2, y, extent, bottom);
      add(0, y, (a + r3 - r4) / 2, bottom);
    }
  }
}

// Mode 1 grows from the far end (right, bottom), mode 2 from the near end.
void Speckles(Pieces& out, int a, int extent, int length, int mode, bool flip) {
  if (mode != 1 && mode != 2) return;
  auto add = [&](int from, int top, int to, int bottom) {
    if (flip)
      out.Add(top, from, bottom, to);
    else
      out.Add(from, top, to, bottom);
  };
  const int e = a < extent ? extent / 10 : 0;
  // f is at least 2, so the row step f / 2 can't be 0. Extent 800 gives e = 80, f = 4, n = 20 and
  // q = 15.
  const int f = std::max(e / 20, 2), n = e / f, q = ((3 * e) / f) / 4;
  // The front's pieces, f long every f / 2, overlap into one rectangle: added whole.
  const int frontEnd = length > 0 ? (length - 1) / (f / 2) * (f / 2) + f : 0;
  if (mode == 1)
    add(extent - a, 0, extent, frontEnd);
  else
    add(0, 0, a, frontEnd);
  for (int y = 0; y < length; y += f / 2) {
    for (int k = n; k >= 1; --k) {
      const int r = Random(k);
      // A draw of 0 lets a square through at any distance, a draw of 1 only up to q steps from the
      // front.
      if ((q >= k ? 1 : 0) < r) continue;
      if (mode == 1)
        add(extent - a - f * k, y, extent - a - f * k + f, y + f);
      else
        add(a + f * k - f, y, a + f * k, y + f);
    }
  }
}

}  // namespace

std::vector<Rect> BarsRects(int a, int b, int w, int vmode, int hmode, int over, int h) {
  Pieces pieces;
  Bars(pieces, a, w, h, hmode, over, false);
  Bars(pieces, b, h, w, vmode, over, true);
  return pieces.Taken();
}

Region BarsRegion(int a, int b, int w, int vmode, int hmode, int over, int h) {
  return UnionByRowRanges(BarsRects(a, b, w, vmode, hmode, over, h));
}

Region CrossedBarsRegion(int a, int b, int w, int over, int h) {
  return IntersectionByRowRanges(BarsRects(a, b, w, 1, 1, over, h),
                                 BarsRects(a, b, w, 2, 2, over, h));
}

Region ShredsRegion(int a, int b, int w, int vmode, int hmode, int h) {
  Pieces pieces;
  Shreds(pieces, a, w, h, hmode, false);
  Shreds(pieces, b, h, w, vmode, true);
  return pieces.Made();
}

Region SpeckleRegion(int a, int b, int w, int vmode, int hmode, int h) {
  Pieces pieces;
  Speckles(pieces, a, w, h, hmode, false);
  Speckles(pieces, b, h, w, vmode, true);
  return pieces.Made();
}

Region RandomSquaresRegion(int w, int h, int progress) {
  // The step grows with progress: 800 by 600 at 50 gives 5 + 12 = 17. Squares reach d to both
  // sides of their grid point and so overlap; the minimum of 1 keeps the loops advancing.
  const int d = std::max(progress / 10 + std::min(w, h) / 50, 1);
  Pieces pieces;
  for (int x = 0; x < w; x += d)
    for (int y = 0; y < h; y += d)
      if (Random(100) < progress) pieces.Add(x - d, y - d, x + d, y + d);
  return pieces.Made();
}

Region TriangleRegion(int x1, int y1, int x2, int y2, int x3, int y3) {
  const raster::Point corners[] = {{x1, y1}, {x2, y2}, {x3, y3}};
  return Region::Polygon(corners, raster::PolygonFill::Winding);
}

}  // namespace region_builders
