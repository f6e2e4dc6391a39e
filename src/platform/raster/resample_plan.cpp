#include "platform/raster/resample_plan.h"

#include <algorithm>

namespace raster {

namespace {

// For one destination pixel: the first source pixel it reads and the weight of each.
struct Taps {
  int First = 0;
  std::vector<std::int32_t> Weights;
};

Taps TapsOf(int i, int srcLength, int dstLength) {
  std::vector<double> weights;
  int first;
  if (srcLength >= dstLength) {
    // Area averaging: the pixel covers [i, i + 1) * scale of the source.
    const double scale = static_cast<double>(srcLength) / dstLength;
    const double begin = i * scale, end = (i + 1) * scale;
    first = static_cast<int>(begin);
    const int last = std::min(srcLength - 1, static_cast<int>(end - 1e-9));
    for (int s = first; s <= last; ++s) {
      weights.push_back(std::min<double>(end, s + 1) - std::max<double>(begin, s));
    }
  } else {
    const double centre = (i + 0.5) * srcLength / dstLength - 0.5;
    const double clamped = std::clamp(centre, 0.0, static_cast<double>(srcLength - 1));
    first = std::min(static_cast<int>(clamped), std::max(srcLength - 2, 0));
    const double fraction = clamped - first;
    weights.push_back(1.0 - fraction);
    if (srcLength > 1) weights.push_back(fraction);
  }
  double total = 0;
  for (double w : weights) total += w;
  Taps t;
  t.First = first;
  std::int32_t given = 0;
  for (double w : weights) {
    const auto fixed = static_cast<std::int32_t>(w / total * kResampleWeightOne + 0.5);
    t.Weights.push_back(fixed);
    given += fixed;
  }
  // Rounding leftovers go to the heaviest tap so flat areas stay exactly flat.
  auto heaviest = std::max_element(t.Weights.begin(), t.Weights.end());
  *heaviest = *heaviest + kResampleWeightOne - given;
  return t;
}

}  // namespace

ResampleAxis PlanResampleAxis(int srcLength, int dstLength, int groupTaps, int groupStride) {
  std::vector<Taps> taps;
  taps.reserve(static_cast<std::size_t>(dstLength));
  std::size_t most = 1;
  for (int i = 0; i < dstLength; ++i) {
    taps.push_back(TapsOf(i, srcLength, dstLength));
    most = std::max(most, taps.back().Weights.size());
  }
  ResampleAxis axis;
  axis.GroupTaps = groupTaps;
  axis.GroupStride = groupStride;
  const int groups = (static_cast<int>(most) + groupTaps - 1) / groupTaps;
  axis.Count = groups * groupTaps;
  axis.First.resize(static_cast<std::size_t>(dstLength));
  axis.Weights.assign(static_cast<std::size_t>(dstLength) * groups * groupStride, 0);
  for (int i = 0; i < dstLength; ++i) {
    const Taps& t = taps[static_cast<std::size_t>(i)];
    // Near the end the taps start earlier, with zero weights in front, so that all Count lie
    // inside the source.
    const int first = std::max(0, std::min(t.First, srcLength - axis.Count));
    axis.First[static_cast<std::size_t>(i)] = first;
    std::int16_t* weights =
        axis.Weights.data() + static_cast<std::size_t>(i) * groups * groupStride;
    for (std::size_t k = 0; k < t.Weights.size(); ++k) {
      const int tap = t.First - first + static_cast<int>(k);
      weights[(tap / groupTaps) * groupStride + tap % groupTaps] =
          static_cast<std::int16_t>(t.Weights[k]);
    }
  }
  return axis;
}

}  // namespace raster
