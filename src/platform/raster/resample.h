#pragma once

#include <cstdint>
#include <vector>

#include "platform/raster/bitmap24.h"
#include "platform/raster/resample_plan.h"

namespace raster {

// Vectors: the widest multiply-adds the processor has; Vectors16: 16-byte ones at most;
// Portable: one value at a time. All give the same bytes; tests compare them.
enum class ResamplePath { Vectors, Vectors16, Portable };

// Scales all of src onto all of dst, each axis on its own: a shrinking axis averages the source
// area under every destination pixel, an enlarging one interpolates linearly between the
// nearest source pixels (pixel centres aligned). For fitting pictures once; the frames of the
// transitions stretch by nearest neighbour as the platform does.
void ResampleTo(Bitmap24& dst, const Bitmap24& src, ResamplePath path = ResamplePath::Vectors);

// The same with the source rows handed over one at a time, top to bottom, as a decoder makes
// them: no picture of the source's size is ever held. Each row is read up to 16 bytes past its
// last pixel, as a bitmap's rows may be. dst is complete once every row has been added.
class RowResampler {
 public:
  RowResampler(int srcWidth, int srcHeight, Bitmap24& dst,
               ResamplePath path = ResamplePath::Vectors);
  void AddRow(const std::uint8_t* row);

 private:
  void ScaleRow(const std::uint8_t* row, std::uint16_t* out) const;
  void FinishRow(int y);

  Bitmap24& dst_;
  int srcHeight_ = 0;
  bool wide_ = false;
  bool shuffled_ = false;
  bool columnVectors_ = false;
  ResampleAxis columns_;
  ResampleAxis rows_;
  // Each source row is scaled horizontally once, into a ring of as many rows as a destination
  // row reads: the rows a destination row needs are consecutive, and they only move down.
  std::size_t rowValues_ = 0;
  std::vector<std::uint16_t> ring_;
  std::vector<const std::uint16_t*> taps_;
  int added_ = 0;
  int finished_ = 0;
};

}  // namespace raster
