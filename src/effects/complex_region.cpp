/*
 * Gathers rectangles in a list whose capacity grows in fixed steps, then builds one region from
 * the whole list.
 */
#include "effects/complex_region.h"

void TComplexRegion::AddRect(int left, int top, int right, int bottom) {
  if (rects_.size() == rects_.capacity()) rects_.reserve(rects_.capacity() + Growth);
  rects_.push_back({left, top, right, bottom});
}

std::optional<raster::Region> TComplexRegion::CreateRegion() const {
  if (rects_.empty()) return std::nullopt;
  return raster::Region::FromRects(rects_);
}
