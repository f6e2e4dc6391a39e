#pragma once

#include <optional>
#include <vector>

#include "platform/raster/rect.h"
#include "platform/raster/region.h"

// Collects many rectangles and makes one region of them in a single call: uniting thousands
// of small regions one by one costs far more per frame.
class TComplexRegion {
 public:
  void AddRect(int left, int top, int right, int bottom);
  // No region when nothing was added; otherwise the union of the rectangles, where an empty one
  // adds nothing, as the platform builds a region from a rectangle list.
  std::optional<raster::Region> CreateRegion() const;

 private:
  static constexpr std::size_t Growth = 500;
  std::vector<raster::Rect> rects_;
};
