/*
 * Turns bands of horizontal spans into the rectangle list of a Region, one call per band from the
 * top down. AddBand tidies unordered spans and hands them to AddSortedBand, which either lengthens
 * the last band or appends a new one. Finish moves the list out with its bounds and leaves the
 * builder empty.
 */
#include "platform/raster/region_builder.h"

#include <algorithm>

namespace raster {

void Region::Builder::AddBand(int top, int bottom, std::vector<Span>& spans) {
  std::sort(spans.begin(), spans.end(),
            [](const Span& a, const Span& b) { return a.Left < b.Left; });
  std::size_t kept = 0;
  for (const Span& s : spans) {
    if (s.Right <= s.Left) continue;
    // Touching spans merge as well: {0, 5} and {5, 8} become {0, 8}.
    if (kept > 0 && s.Left <= spans[kept - 1].Right)
      spans[kept - 1].Right = std::max(spans[kept - 1].Right, s.Right);
    else
      spans[kept++] = s;
  }
  spans.resize(kept);
  AddSortedBand(top, bottom, spans);
}

void Region::Builder::AddSortedBand(int top, int bottom, const std::vector<Span>& spans) {
  if (bottom <= top || spans.empty()) return;
  const std::size_t lastCount = rects_.size() - lastBandStart_;
  // In an empty builder lastCount is 0 while spans holds something, so back() is not reached.
  if (lastCount == spans.size() && rects_.back().Bottom == top) {
    bool same = true;
    for (std::size_t k = 0; k < lastCount && same; ++k)
      same = rects_[lastBandStart_ + k].Left == spans[k].Left &&
             rects_[lastBandStart_ + k].Right == spans[k].Right;
    if (same) {
      for (std::size_t k = lastBandStart_; k < rects_.size(); ++k) rects_[k].Bottom = bottom;
      return;
    }
  }
  lastBandStart_ = rects_.size();
  for (const Span& s : spans) rects_.push_back({s.Left, top, s.Right, bottom});
}

Region Region::Builder::Finish() {
  Region region;
  region.rects_ = std::move(rects_);
  rects_.clear();
  lastBandStart_ = 0;
  if (!region.rects_.empty()) {
    Rect& b = region.bounds_;
    b = {region.rects_.front().Left, region.rects_.front().Top, region.rects_.front().Right,
         region.rects_.back().Bottom};
    // The order of the bands gives top and bottom, but the outermost sides may lie in a middle
    // band.
    for (const Rect& r : region.rects_) {
      b.Left = std::min(b.Left, r.Left);
      b.Right = std::max(b.Right, r.Right);
    }
  }
  return region;
}

}  // namespace raster
