#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

#include "platform/raster/bitmap24.h"
#include "platform/raster/row_bands.h"
#include "platform/raster/row_gather.h"

namespace raster {

namespace {

// When several source pixels fall on one destination pixel, GDI keeps the last of them along
// a row and the first of them down a column.
enum class Keep { Last, First };

// Where each destination position along one axis reads from. Positions
// [first, first + source.size()) lie inside the destination bitmap and read a source position
// inside the source bitmap; all other positions are left alone.
struct AxisMap {
  int first = 0;
  std::vector<int> source;
};

// GDI's nearest-neighbour mapping along one axis. The extent D destination pixels cover S
// source pixels; destination pixel i of the (unmirrored) run reads
//   enlarging (D >= S): (i * S + (S - 1) / 2) / D
//   shrinking:          one of the pixels (i * S + D / 2) / D .. ((i + 1) * S + D / 2) / D - 1,
//                       the first or the last of those inside the source bitmap.
// An unmirrored run shrunk to a single pixel takes it from all of its pixels but the last; only
// a run of two whose first pixel lies outside the bitmap falls back on its second.
// Mirroring reverses the run on its side. Clipping never moves the mapping: a pixel whose
// source lies outside the source bitmap is simply not drawn. (Where a mirrored copy reads past
// the source bitmap GDI's results are irregular; this rule keeps the same mapping there.)
AxisMap MapAxis(int dstLen, int dstPos, int dstExt, int srcLen, int srcPos, int srcExt, Keep keep) {
  AxisMap map;
  const long long d = std::llabs(dstExt), s = std::llabs(srcExt);
  if (d == 0 || s == 0) return map;
  const long long dstLow = dstExt > 0 ? dstPos : static_cast<long long>(dstPos) + dstExt + 1;
  const long long srcLow = srcExt > 0 ? srcPos : static_cast<long long>(srcPos) + srcExt + 1;
  // The source pixels of the run (0 .. s-1, before mirroring) that lie inside the bitmap.
  long long visibleLow = srcExt > 0 ? -srcLow : srcLow + s - srcLen;
  long long visibleHigh = srcExt > 0 ? srcLen - srcLow : srcLow + s;
  visibleLow = std::max(visibleLow, 0LL);
  visibleHigh = std::min(visibleHigh, s);
  const long long posLow = std::max(dstLow, 0LL),
                  posHigh = std::min(dstLow + d, static_cast<long long>(dstLen));
  if (visibleLow >= visibleHigh || posLow >= posHigh) return map;
  const bool single = d == 1 && s > 1 && dstExt > 0 && srcExt > 0;

  std::vector<int> source(static_cast<std::size_t>(posHigh - posLow), -1);
  for (long long pos = posLow; pos < posHigh; ++pos) {
    const long long i = dstExt > 0 ? pos - dstLow : dstLow + d - 1 - pos;
    long long m;
    if (d >= s) {
      m = (i * s + (s - 1) / 2) / d;
      if (m < visibleLow || m >= visibleHigh) continue;
    } else {
      const long long low = std::max((i * s + d / 2) / d, visibleLow);
      long long high = std::min(((i + 1) * s + d / 2) / d, visibleHigh);
      if (single) high = std::min(high, low == s - 1 && s == 2 ? s : s - 1);
      if (low >= high) continue;
      m = keep == Keep::Last ? high - 1 : low;
    }
    source[static_cast<std::size_t>(pos - posLow)] =
        static_cast<int>(srcExt > 0 ? srcLow + m : srcLow + s - 1 - m);
  }
  // The drawn positions are one run: visibility only changes once along each side.
  const auto begin = std::find_if(source.begin(), source.end(), [](int v) { return v >= 0; });
  const auto end =
      std::find_if(source.rbegin(), source.rend(), [](int v) { return v >= 0; }).base();
  if (begin >= end) return map;
  map.first = static_cast<int>(posLow + (begin - source.begin()));
  map.source.assign(begin, end);
  return map;
}

bool IsIdentityRun(const std::vector<int>& source) {
  for (std::size_t k = 1; k < source.size(); ++k)
    if (source[k] != source[0] + static_cast<int>(k)) return false;
  return true;
}

// The order in which rows can be written within one bitmap so that every row is read before it
// is overwritten: 1 from the top, -1 from the bottom, 0 when neither will do.
int InPlaceRowOrder(const AxisMap& rows) {
  const int first = rows.first, last = rows.first + static_cast<int>(rows.source.size()) - 1;
  bool down = true, up = true;
  for (std::size_t k = 0; k < rows.source.size(); ++k) {
    const int y = first + static_cast<int>(k), from = rows.source[k];
    down = down && (from >= y || from < first);
    up = up && (from <= y || from > last);
  }
  return down ? 1 : up ? -1 : 0;
}

}  // namespace

void StretchCopy(Bitmap24& dst, int dx, int dy, int dw, int dh, const Bitmap24& src, int sx, int sy,
                 int sw, int sh) {
  const AxisMap columns = MapAxis(dst.Width(), dx, dw, src.Width(), sx, sw, Keep::Last);
  const AxisMap rows = MapAxis(dst.Height(), dy, dh, src.Height(), sy, sh, Keep::First);
  if (columns.source.empty() || rows.source.empty()) return;

  // Within one bitmap the rows go in an order that reads each before it is overwritten, and a
  // row read and written at once is read from a copy of it; only where no order will do is the
  // whole bitmap copied first.
  const bool inPlace = &dst == &src;
  const int order = inPlace ? InPlaceRowOrder(rows) : 1;
  if (order == 0) {
    const Bitmap24 copy = src;
    StretchCopy(dst, dx, dy, dw, dh, copy, sx, sy, sw, sh);
    return;
  }

  const std::size_t rowBytes = columns.source.size() * 3;
  const bool straight = IsIdentityRun(columns.source);
  std::vector<std::uint32_t> offsets(columns.source.size());
  for (std::size_t c = 0; c < offsets.size(); ++c)
    offsets[c] = static_cast<std::uint32_t>(columns.source[c]) * 3;
  const std::uint32_t sourceRowBytes = static_cast<std::uint32_t>(src.Width()) * 3;
  const RowGather gather(std::move(offsets), sourceRowBytes);
  // The gather may read 32 bytes past a pixel of the row, as it may in a bitmap.
  std::vector<std::uint8_t> rowCopy(inPlace && !straight ? sourceRowBytes + 32 : 0);
  const int count = static_cast<int>(rows.source.size());
  // Rows [begin, end) of the run, in the order chosen.
  auto drawRows = [&](int begin, int end) {
    int previousSource = -1, previousRow = -1;
    for (int i = begin; i < end; ++i) {
      const int k = order > 0 ? i : count - 1 - i;
      const int y = rows.first + k;
      std::uint8_t* out = dst.Scanline(y) + columns.first * 3;
      if (rows.source[k] == previousSource) {
        // Enlarging repeats rows: copy the row just written.
        std::memcpy(out, dst.Scanline(previousRow) + columns.first * 3, rowBytes);
        previousRow = y;
        continue;
      }
      previousSource = rows.source[k];
      previousRow = y;
      const std::uint8_t* in = src.Scanline(previousSource);
      if (straight) {
        std::memmove(out, in + columns.source[0] * 3, rowBytes);
        continue;
      }
      if (inPlace) {
        std::memcpy(rowCopy.data(), in, sourceRowBytes);
        in = rowCopy.data();
      }
      gather.Apply(out, in);
    }
  };
  if (inPlace) {
    // Within one bitmap a row may read what the rows before it wrote: one pass, in order.
    drawRows(0, count);
    return;
  }
  // Between two bitmaps every row is written from the source alone: the rows may be cut in
  // bands drawn at once.
  ForRowBands(count, static_cast<long long>(count) * static_cast<long long>(columns.source.size()),
              drawRows);
}

Rect StretchCopyBounds(const Bitmap24& dst, const Rect& dstRect, const Bitmap24& src,
                       const Rect& srcRect) {
  const AxisMap columns =
      MapAxis(dst.Width(), dstRect.Left, dstRect.Right - dstRect.Left, src.Width(), srcRect.Left,
              srcRect.Right - srcRect.Left, Keep::Last);
  const AxisMap rows =
      MapAxis(dst.Height(), dstRect.Top, dstRect.Bottom - dstRect.Top, src.Height(), srcRect.Top,
              srcRect.Bottom - srcRect.Top, Keep::First);
  if (columns.source.empty() || rows.source.empty()) return {};
  return {columns.first, rows.first, columns.first + static_cast<int>(columns.source.size()),
          rows.first + static_cast<int>(rows.source.size())};
}

void StretchCopy(Bitmap24& dst, const Rect& dstRect, const Bitmap24& src, const Rect& srcRect) {
  StretchCopy(dst, dstRect.Left, dstRect.Top, dstRect.Right - dstRect.Left,
              dstRect.Bottom - dstRect.Top, src, srcRect.Left, srcRect.Top,
              srcRect.Right - srcRect.Left, srcRect.Bottom - srcRect.Top);
}

}  // namespace raster
