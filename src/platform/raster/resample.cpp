#include "platform/raster/resample.h"

#include "platform/raster/resample_passes.h"

namespace raster {

RowResampler::RowResampler(int srcWidth, int srcHeight, Bitmap24& dst, ResamplePath path)
    : dst_(dst), srcHeight_(srcHeight) {
  if (srcWidth <= 0 || srcHeight <= 0 || dst.IsEmpty()) return;
  const bool vectors = path != ResamplePath::Portable;
  wide_ = path == ResamplePath::Vectors && CanWidenResampleRows();
  shuffled_ = vectors && (wide_ || CanShuffleResampleRows());
  columns_ = PlanResampleAxis(srcWidth, dst.Width(), shuffled_ ? 5 : 1, shuffled_ ? 8 : 1);
  // A source narrower than the groups of five would be read past its rows.
  if (columns_.Count > srcWidth) {
    shuffled_ = false;
    columns_ = PlanResampleAxis(srcWidth, dst.Width(), 1, 1);
  }
  columnVectors_ = vectors && CanVectorResampleColumns();
  rows_ = PlanResampleAxis(srcHeight, dst.Height(), 1, 1);
  // One value more: the vector passes write a zero after each pixel's three.
  rowValues_ = static_cast<std::size_t>(dst.Width()) * 3 + 1;
  ring_.resize(rowValues_ * static_cast<std::size_t>(rows_.Count));
  taps_.resize(static_cast<std::size_t>(rows_.Count));
}

void RowResampler::ScaleRow(const std::uint8_t* row, std::uint16_t* out) const {
  if (shuffled_ && wide_) {
    ResampleRowWide(columns_, row, out);
  } else if (shuffled_) {
    ResampleRowShuffled(columns_, row, out);
  } else {
    ResampleRowPortable(columns_, row, out);
  }
}

void RowResampler::AddRow(const std::uint8_t* row) {
  const int count = rows_.Count;
  // Rows past the source's height have no place in the plan.
  if (ring_.empty() || added_ >= srcHeight_) return;
  ScaleRow(row, ring_.data() + rowValues_ * static_cast<std::size_t>(added_ % count));
  ++added_;
  // Every destination row whose last source row this was; the ring slot just filled held a
  // row above all of theirs.
  while (finished_ < dst_.Height() &&
         rows_.First[static_cast<std::size_t>(finished_)] + count <= added_) {
    FinishRow(finished_++);
  }
}

void RowResampler::FinishRow(int y) {
  const int count = rows_.Count;
  const int first = rows_.First[static_cast<std::size_t>(y)];
  for (int k = 0; k < count; ++k) {
    taps_[static_cast<std::size_t>(k)] =
        ring_.data() + rowValues_ * static_cast<std::size_t>((first + k) % count);
  }
  const int length = dst_.Width() * 3;
  if (columnVectors_) {
    ResampleColumnsVector(rows_, y, taps_.data(), dst_.Scanline(y), length);
  } else {
    ResampleColumnsPortable(rows_, y, taps_.data(), dst_.Scanline(y), length);
  }
}

void ResampleTo(Bitmap24& dst, const Bitmap24& src, ResamplePath path) {
  if (src.IsEmpty() || dst.IsEmpty()) return;
  RowResampler resampler(src.Width(), src.Height(), dst, path);
  for (int y = 0; y < src.Height(); ++y) resampler.AddRow(src.Scanline(y));
}

}  // namespace raster
