#pragma once

#include <cstdint>
#include <vector>

namespace raster {

// Fixed-point weights of one axis: a destination pixel is the weighted sum of source pixels,
// the weights summing to exactly kResampleWeightOne.
inline constexpr int kResampleWeightBits = 14;
inline constexpr int kResampleWeightOne = 1 << kResampleWeightBits;

// For every destination pixel of one axis: the first of Count source pixels it reads and their
// weights, zero for the pixels it does not need. Every pixel reads the same number, so the
// passes run without per-pixel lengths; a zero weight adds nothing to the exact integer sums.
// The weights come in groups of GroupTaps pixels, each group GroupStride weights long (the
// rest zero), as a vector pass loads them.
struct ResampleAxis {
  int Count = 0;
  int GroupTaps = 1;
  int GroupStride = 1;
  std::vector<int> First;
  std::vector<std::int16_t> Weights;

  const std::int16_t* WeightsOf(int i) const {
    return Weights.data() + static_cast<std::size_t>(i) * (Count / GroupTaps) * GroupStride;
  }
};

// Shrinking averages the source area under every destination pixel; enlarging interpolates
// linearly between the nearest source pixels, pixel centres aligned. Count is a multiple of
// groupTaps; every pixel's taps lie inside the source when Count <= srcLength.
ResampleAxis PlanResampleAxis(int srcLength, int dstLength, int groupTaps, int groupStride);

}  // namespace raster
