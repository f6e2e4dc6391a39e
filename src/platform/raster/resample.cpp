#include "platform/raster/resample.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/raster/resample_passes.h"
#include "platform/raster/resample_plan.h"

namespace raster {

void ResampleTo(Bitmap24& dst, const Bitmap24& src, ResamplePath path) {
  const int sw = src.Width(), sh = src.Height(), dw = dst.Width(), dh = dst.Height();
  if (src.IsEmpty() || dst.IsEmpty()) return;
  const bool vectors = path != ResamplePath::Portable;
  const bool wide = path == ResamplePath::Vectors && CanWidenResampleRows();
  bool shuffled = vectors && (wide || CanShuffleResampleRows());
  ResampleAxis columns = PlanResampleAxis(sw, dw, shuffled ? 5 : 1, shuffled ? 8 : 1);
  // A source narrower than the groups of five would be read past its rows.
  if (columns.Count > sw) {
    shuffled = false;
    columns = PlanResampleAxis(sw, dw, 1, 1);
  }
  const bool columnVectors = vectors && CanVectorResampleColumns();
  const ResampleAxis rows = PlanResampleAxis(sh, dh, 1, 1);

  // Each source row is scaled horizontally once, into a ring of as many rows as a destination
  // row reads: the rows a destination row needs are consecutive, and they only move down.
  const int count = rows.Count;
  const int length = dw * 3;
  const std::size_t rowValues = static_cast<std::size_t>(length) + 1;
  std::vector<std::uint16_t> ring(rowValues * static_cast<std::size_t>(count));
  std::vector<const std::uint16_t*> taps(static_cast<std::size_t>(count));
  int scaled = 0;
  for (int y = 0; y < dh; ++y) {
    const int first = rows.First[static_cast<std::size_t>(y)];
    for (int r = std::max(scaled, first); r < first + count; ++r) {
      std::uint16_t* out = ring.data() + rowValues * static_cast<std::size_t>(r % count);
      if (shuffled && wide) {
        ResampleRowWide(columns, src.Scanline(r), out);
      } else if (shuffled) {
        ResampleRowShuffled(columns, src.Scanline(r), out);
      } else {
        ResampleRowPortable(columns, src.Scanline(r), out);
      }
    }
    scaled = first + count;
    for (int k = 0; k < count; ++k) {
      taps[static_cast<std::size_t>(k)] =
          ring.data() + rowValues * static_cast<std::size_t>((first + k) % count);
    }
    if (columnVectors) {
      ResampleColumnsVector(rows, y, taps.data(), dst.Scanline(y), length);
    } else {
      ResampleColumnsPortable(rows, y, taps.data(), dst.Scanline(y), length);
    }
  }
}

}  // namespace raster
