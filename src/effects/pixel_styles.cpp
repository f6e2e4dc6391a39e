#include "effects/pixel_styles.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "effects/pixel_rows.h"
#include "platform/raster/row_bands.h"

#if defined(__x86_64__) || defined(_M_X64)
#include <emmintrin.h>
#define VANDRI_PIVOT_VECTORS 1
#endif

namespace {

long long PixelsOf(const raster::Bitmap24& b) {
  return static_cast<long long>(b.Width()) * b.Height();
}

// The source coordinates of one frame row of a pivot: x and y of the new picture for frame
// column x. Ties go to even, as the rounding of the platform's floating point does.
struct PivotRow {
  double c, s, dyS, dyC;
  int pivotX, pivotY;
  long SourceX(int x) const { return pivotX + std::lrint((x - pivotX) * c - dyS); }
  long SourceY(int x) const { return pivotY + std::lrint((x - pivotX) * s + dyC); }
};

// The first x in [low, high) where `holds` does, for a condition that once true stays true
// along the row; high when it never holds.
template <typename Condition>
int FirstWhere(int low, int high, Condition holds) {
  while (low < high) {
    const int middle = low + (high - low) / 2;
    if (holds(middle))
      high = middle;
    else
      low = middle + 1;
  }
  return low;
}

// The columns [first, end) of a row whose source lies inside 0 <= v < limit, for a source
// coordinate that only grows (or only shrinks) along the row: rounding a product keeps its
// order, so the columns that land inside are one run.
template <typename Coordinate>
std::pair<int, int> ColumnsInside(int width, bool growing, long limit, Coordinate v) {
  if (growing)
    return {FirstWhere(0, width, [&](int x) { return v(x) >= 0; }),
            FirstWhere(0, width, [&](int x) { return v(x) >= limit; })};
  return {FirstWhere(0, width, [&](int x) { return v(x) < limit; }),
          FirstWhere(0, width, [&](int x) { return v(x) < 0; })};
}

// Columns [first, end) of one row, at most kPivotChunk of them. The pixels are gathered in a
// small buffer and copied to the row at once: written straight to a frame row, each store would
// wait on the load before it whenever source and row lie the same distance into their memory
// pages, as they do while the turn is small.
constexpr int kPivotChunk = 128;

void CopyPivotRun(std::uint8_t* out, const raster::Bitmap24& picture, const PivotRow& row,
                  int first, int end) {
  const std::uint8_t* base = picture.Scanline(0);
  const long pitch = picture.Pitch();
  // One byte over: every pixel is moved as four bytes, the fourth overwritten by the next.
  std::uint8_t gathered[kPivotChunk * 3 + 1];
  std::uint8_t* g = gathered - first * 3;
  // Pixels are read as four bytes too: a bitmap keeps spare bytes after its last pixel.
  auto take = [&](int x, long sx, long sy) {
    std::memcpy(g + x * 3, base + sy * pitch + sx * 3, 4);
  };
  int x = first;
#ifdef VANDRI_PIVOT_VECTORS
  // Two columns at a time: the same products, differences and rounding as one at a time.
  const __m128d c = _mm_set1_pd(row.c), s = _mm_set1_pd(row.s);
  const __m128d dyS = _mm_set1_pd(row.dyS), dyC = _mm_set1_pd(row.dyC);
  for (; x + 2 <= end; x += 2) {
    const __m128d dx = _mm_setr_pd(x - row.pivotX, x + 1 - row.pivotX);
    alignas(16) int sx[4], sy[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(sx),
                    _mm_cvtpd_epi32(_mm_sub_pd(_mm_mul_pd(dx, c), dyS)));
    _mm_store_si128(reinterpret_cast<__m128i*>(sy),
                    _mm_cvtpd_epi32(_mm_add_pd(_mm_mul_pd(dx, s), dyC)));
    take(x, row.pivotX + sx[0], row.pivotY + sy[0]);
    take(x + 1, row.pivotX + sx[1], row.pivotY + sy[1]);
  }
#endif
  for (; x < end; ++x) take(x, row.SourceX(x), row.SourceY(x));
  std::memcpy(out + first * 3, gathered, static_cast<std::size_t>(end - first) * 3);
}

}  // namespace

void FadeBlend(raster::Bitmap24& screen, const raster::Bitmap24& under,
               const raster::Bitmap24& newBitmap, int progress) {
  const int w = std::min(screen.Width(), newBitmap.Width());
  const int h = std::min(screen.Height(), newBitmap.Height());
  raster::ForRowBands(h, PixelsOf(screen), [&](int first, int end) {
    for (int y = first; y < end; ++y)
      pixel_rows::Fade(screen.Scanline(y), under.Scanline(y), newBitmap.Scanline(y), w * 3,
                       progress);
  });
}

void PivotDraw(raster::Bitmap24& screen, const raster::Bitmap24& under,
               const raster::Bitmap24& newBitmap, int pivotX, double angle, int pivotY) {
  const double c = std::cos(angle), s = std::sin(angle);
  const int w = newBitmap.Width(), h = newBitmap.Height(), width = screen.Width();
  // A turned picture is read along slanted lines, a different source row every few pixels:
  // the frame is drawn in tiles of kTileRows x kTileColumns, whose source pixels lie on few
  // enough memory pages to stay at hand, rather than a whole row at a time.
  constexpr int kTileRows = 16, kTileColumns = kPivotChunk;
  // The costliest frames of all, drawn while the display server copies the last one: in
  // chunks, so the thread that shares its processor with the server takes fewer of them.
  constexpr int kChunkRows = 4 * kTileRows;
  raster::ForRowChunks(
      screen.Height(), PixelsOf(screen), kChunkRows, [&](int firstRow, int endRow) {
        for (int top = firstRow; top < endRow; top += kTileRows) {
          const int bottom = std::min(top + kTileRows, endRow);
          PivotRow rows[kTileRows];
          int runs[kTileRows][2];
          int left = width, right = 0;
          for (int y = top; y < bottom; ++y) {
            const double dy = y - pivotY;
            const PivotRow row{c, s, dy * s, dy * c, pivotX, pivotY};
            const auto [xFirst, xEnd] =
                ColumnsInside(width, c >= 0, w, [&](int x) { return row.SourceX(x); });
            const auto [yFirst, yEnd] =
                ColumnsInside(width, s >= 0, h, [&](int x) { return row.SourceY(x); });
            const int first = std::max(xFirst, yFirst), end = std::max(first, std::min(xEnd, yEnd));
            rows[y - top] = row;
            runs[y - top][0] = first;
            runs[y - top][1] = end;
            if (first < end) {
              left = std::min(left, first);
              right = std::max(right, end);
            }
            if (&under != &screen) {
              std::uint8_t* out = screen.Scanline(y);
              const std::uint8_t* old = under.Scanline(y);
              std::memcpy(out, old, static_cast<std::size_t>(first) * 3);
              std::memcpy(out + end * 3, old + end * 3, static_cast<std::size_t>(width - end) * 3);
            }
          }
          for (int x = left; x < right; x += kTileColumns)
            for (int y = top; y < bottom; ++y) {
              const int first = std::max(runs[y - top][0], x);
              const int end = std::min(runs[y - top][1], x + kTileColumns);
              if (first < end)
                CopyPivotRun(screen.Scanline(y), newBitmap, rows[y - top], first, end);
            }
        }
      });
}
