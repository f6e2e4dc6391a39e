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

void CopyPivotRun(std::uint8_t* out, const raster::Bitmap24& picture, const PivotRow& row,
                  int first, int end) {
  const std::uint8_t* base = picture.Scanline(0);
  const long pitch = picture.Pitch();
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
    for (int k = 0; k < 2; ++k)
      std::memcpy(out + (x + k) * 3,
                  base + (row.pivotY + sy[k]) * pitch + (row.pivotX + sx[k]) * 3L, 3);
  }
#endif
  for (; x < end; ++x)
    std::memcpy(out + x * 3, base + row.SourceY(x) * pitch + row.SourceX(x) * 3, 3);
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
  raster::ForRowBands(screen.Height(), PixelsOf(screen), [&](int firstRow, int endRow) {
    for (int y = firstRow; y < endRow; ++y) {
      const double dy = y - pivotY;
      const PivotRow row{c, s, dy * s, dy * c, pivotX, pivotY};
      const auto [xFirst, xEnd] =
          ColumnsInside(width, c >= 0, w, [&](int x) { return row.SourceX(x); });
      const auto [yFirst, yEnd] =
          ColumnsInside(width, s >= 0, h, [&](int x) { return row.SourceY(x); });
      const int first = std::max(xFirst, yFirst), end = std::max(first, std::min(xEnd, yEnd));
      std::uint8_t* out = screen.Scanline(y);
      if (&under != &screen) {
        const std::uint8_t* old = under.Scanline(y);
        std::memcpy(out, old, static_cast<std::size_t>(first) * 3);
        std::memcpy(out + end * 3, old + end * 3, static_cast<std::size_t>(width - end) * 3);
      }
      CopyPivotRun(out, newBitmap, row, first, end);
    }
  });
}
