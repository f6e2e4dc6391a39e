#pragma once

#include <vector>

#include "platform/raster/region.h"

namespace raster {

// Collects a region band by band, top to bottom, keeping Region's invariant: spans are
// sorted and merged, empty bands skipped, and a band equal to the one just above it extends
// that one instead of starting anew.
class Region::Builder {
 public:
  struct Span {
    int Left, Right;
    bool operator==(const Span&) const = default;
  };

  // Adds the band [top, bottom) holding spans in any order; top must not lie above the
  // bottom of the band added before.
  void AddBand(int top, int bottom, std::vector<Span>& spans);
  // As AddBand, for spans that are already sorted and neither overlap nor touch.
  void AddSortedBand(int top, int bottom, const std::vector<Span>& spans);
  Region Finish();
  // Room for this many rectangles, so that a large region is not moved while it grows.
  void Reserve(std::size_t rects) { rects_.reserve(rects); }

 private:
  std::vector<Rect> rects_;
  std::size_t lastBandStart_ = 0;
};

}  // namespace raster
