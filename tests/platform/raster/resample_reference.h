#pragma once

// The resampling as it was written first, one value at a time over a full-size intermediate
// picture: the faster ways must give its bytes exactly.

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/raster/bitmap24.h"

namespace resample_reference {

constexpr int kWeightBits = 14;
constexpr std::uint32_t kWeightOne = 1u << kWeightBits;
// The pass between the axes keeps this many bits below the 8 of a channel.
constexpr int kExtraBits = 6;

// For one destination pixel: the first source pixel it reads and the weight of each.
struct Taps {
  int First = 0;
  std::vector<std::uint32_t> Weights;
};

// Fixed-point weights that sum to exactly kWeightOne for every destination pixel.
inline std::vector<Taps> AxisTaps(int srcLength, int dstLength) {
  std::vector<Taps> taps(static_cast<std::size_t>(dstLength));
  std::vector<double> weights;
  for (int i = 0; i < dstLength; ++i) {
    weights.clear();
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
    Taps& t = taps[static_cast<std::size_t>(i)];
    t.First = first;
    std::uint32_t given = 0;
    for (double w : weights) {
      const auto fixed = static_cast<std::uint32_t>(w / total * kWeightOne + 0.5);
      t.Weights.push_back(fixed);
      given += fixed;
    }
    // Rounding leftovers go to the heaviest tap so flat areas stay exactly flat.
    auto heaviest = std::max_element(t.Weights.begin(), t.Weights.end());
    *heaviest = *heaviest + kWeightOne - given;
  }
  return taps;
}

inline void ResampleTo(raster::Bitmap24& dst, const raster::Bitmap24& src) {
  const int sw = src.Width(), sh = src.Height(), dw = dst.Width(), dh = dst.Height();
  if (src.IsEmpty() || dst.IsEmpty()) return;
  const std::vector<Taps> columns = AxisTaps(sw, dw);
  const std::vector<Taps> rows = AxisTaps(sh, dh);

  // Horizontal pass: every source row to the destination width, with extra precision.
  const std::size_t stride = static_cast<std::size_t>(dw) * 3;
  std::vector<std::uint16_t> between(stride * static_cast<std::size_t>(sh));
  constexpr int kFirstShift = kWeightBits - kExtraBits;
  for (int y = 0; y < sh; ++y) {
    const std::uint8_t* in = src.Scanline(y);
    std::uint16_t* out = between.data() + stride * static_cast<std::size_t>(y);
    for (int x = 0; x < dw; ++x) {
      const Taps& t = columns[static_cast<std::size_t>(x)];
      std::uint32_t b = 0, g = 0, r = 0;
      const std::uint8_t* p = in + t.First * 3;
      for (std::uint32_t w : t.Weights) {
        b += w * p[0];
        g += w * p[1];
        r += w * p[2];
        p += 3;
      }
      constexpr std::uint32_t half = 1u << (kFirstShift - 1);
      out[x * 3] = static_cast<std::uint16_t>((b + half) >> kFirstShift);
      out[x * 3 + 1] = static_cast<std::uint16_t>((g + half) >> kFirstShift);
      out[x * 3 + 2] = static_cast<std::uint16_t>((r + half) >> kFirstShift);
    }
  }

  // Vertical pass into the destination.
  constexpr int kSecondShift = kWeightBits + kExtraBits;
  constexpr std::uint32_t half = 1u << (kSecondShift - 1);
  // Weights sum to kWeightOne and values stay below 256 << kExtraBits: 32 bits suffice.
  std::vector<std::uint32_t> sums(stride);
  for (int y = 0; y < dh; ++y) {
    const Taps& t = rows[static_cast<std::size_t>(y)];
    std::fill(sums.begin(), sums.end(), 0);
    for (std::size_t k = 0; k < t.Weights.size(); ++k) {
      const std::uint32_t w = t.Weights[k];
      const std::uint16_t* in =
          between.data() + stride * static_cast<std::size_t>(t.First + static_cast<int>(k));
      for (std::size_t i = 0; i < stride; ++i) sums[i] += w * in[i];
    }
    std::uint8_t* out = dst.Scanline(y);
    for (std::size_t i = 0; i < stride; ++i) {
      out[i] =
          static_cast<std::uint8_t>(std::min<std::uint32_t>(255, (sums[i] + half) >> kSecondShift));
    }
  }
}

}  // namespace resample_reference
