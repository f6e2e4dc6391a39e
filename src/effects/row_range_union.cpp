#include "effects/row_range_union.h"

#include <algorithm>
#include <array>
#include <cstddef>

#include "platform/raster/region_builder.h"

namespace region_builders {
namespace {

using raster::Rect;
using raster::Region;
using Span = Region::Builder::Span;

// The rectangles grouped by row range, walked down band by band.
class RowRanges {
 public:
  explicit RowRanges(std::vector<Rect> rects) : rects_(std::move(rects)) {
    std::erase_if(rects_, [](const Rect& r) { return r.IsEmpty(); });
    std::sort(rects_.begin(), rects_.end(), [](const Rect& a, const Rect& b) {
      if (a.Top != b.Top) return a.Top < b.Top;
      if (a.Bottom != b.Bottom) return a.Bottom < b.Bottom;
      return a.Left < b.Left;
    });
    for (std::size_t i = 0; i < rects_.size();) {
      std::size_t end = i + 1;
      while (end < rects_.size() && rects_[end].Top == rects_[i].Top &&
             rects_[end].Bottom == rects_[i].Bottom)
        ++end;
      ranges_.push_back({rects_[i].Top, rects_[i].Bottom, i, end});
      i = end;
    }
  }

  // Every row where the rectangles covering a row may change.
  void AddEdges(std::vector<int>& edges) const {
    for (const Range& r : ranges_) {
      edges.push_back(r.Top);
      edges.push_back(r.Bottom);
    }
  }

  // The spans, sorted and merged, of the rectangles covering the band from top, which lies
  // between two consecutive edges; bands are asked for top to bottom.
  const std::vector<Span>& SpansOfBand(int top) {
    std::erase_if(active_, [&](std::size_t k) { return ranges_[k].Bottom <= top; });
    for (; next_ < ranges_.size() && ranges_[next_].Top <= top; ++next_)
      if (ranges_[next_].Bottom > top) active_.push_back(next_);
    // Bars repeat: the bands alternate between a few sets of rectangles, alike but for their
    // rows, whose spans are made once.
    for (Made& made : made_)
      if (SameSpans(made.Ranges, active_)) return made.Spans;
    Made& made = made_[nextMade_];
    nextMade_ = (nextMade_ + 1) % made_.size();
    made.Ranges = active_;
    std::vector<Span>& spans = made.Spans;
    spans.clear();
    for (std::size_t k : active_) {
      const Range& range = ranges_[k];
      merged_.clear();
      auto s = spans.begin();
      for (std::size_t r = range.Begin; r < range.End; ++r) {
        for (; s != spans.end() && s->Left < rects_[r].Left; ++s) merged_.push_back(*s);
        merged_.push_back({rects_[r].Left, rects_[r].Right});
      }
      merged_.insert(merged_.end(), s, spans.end());
      spans.swap(merged_);
    }
    // Neighbours that overlap or touch become one span.
    std::size_t kept = 0;
    for (const Span& s : spans) {
      if (kept > 0 && s.Left <= spans[kept - 1].Right)
        spans[kept - 1].Right = std::max(spans[kept - 1].Right, s.Right);
      else
        spans[kept++] = s;
    }
    spans.resize(kept);
    return spans;
  }

 private:
  struct Range {
    int Top, Bottom;
    std::size_t Begin, End;
  };
  // The spans made for one set of ranges.
  struct Made {
    std::vector<std::size_t> Ranges;
    std::vector<Span> Spans;
  };

  // Whether two lists of ranges hold rectangles with the same columns, range by range.
  bool SameSpans(const std::vector<std::size_t>& a, const std::vector<std::size_t>& b) const {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
      if (a[i] == b[i]) continue;
      const Range &x = ranges_[a[i]], &y = ranges_[b[i]];
      if (x.End - x.Begin != y.End - y.Begin) return false;
      for (std::size_t k = 0; k < x.End - x.Begin; ++k)
        if (rects_[x.Begin + k].Left != rects_[y.Begin + k].Left ||
            rects_[x.Begin + k].Right != rects_[y.Begin + k].Right)
          return false;
    }
    return true;
  }

  std::vector<Rect> rects_;
  std::vector<Range> ranges_;
  std::vector<std::size_t> active_;
  std::size_t next_ = 0;
  std::array<Made, 4> made_;
  std::size_t nextMade_ = 0;
  std::vector<Span> merged_;
};

std::vector<int> SortedEdges(std::vector<int> edges) {
  std::sort(edges.begin(), edges.end());
  edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
  return edges;
}

void Intersect(const std::vector<Span>& a, const std::vector<Span>& b, std::vector<Span>& out) {
  out.clear();
  auto i = a.begin(), j = b.begin();
  while (i != a.end() && j != b.end()) {
    const int left = std::max(i->Left, j->Left), right = std::min(i->Right, j->Right);
    if (left < right) out.push_back({left, right});
    if (i->Right < j->Right)
      ++i;
    else
      ++j;
  }
}

}  // namespace

Region UnionByRowRanges(std::vector<Rect> rects) {
  RowRanges ranges(std::move(rects));
  std::vector<int> edges;
  ranges.AddEdges(edges);
  edges = SortedEdges(std::move(edges));
  Region::Builder builder;
  for (std::size_t e = 0; e + 1 < edges.size(); ++e)
    builder.AddSortedBand(edges[e], edges[e + 1], ranges.SpansOfBand(edges[e]));
  return builder.Finish();
}

Region IntersectionByRowRanges(std::vector<Rect> a, std::vector<Rect> b) {
  RowRanges first(std::move(a)), second(std::move(b));
  std::vector<int> edges;
  first.AddEdges(edges);
  second.AddEdges(edges);
  edges = SortedEdges(std::move(edges));
  Region::Builder builder;
  std::vector<Span> both;
  for (std::size_t e = 0; e + 1 < edges.size(); ++e) {
    Intersect(first.SpansOfBand(edges[e]), second.SpansOfBand(edges[e]), both);
    builder.AddSortedBand(edges[e], edges[e + 1], both);
  }
  return builder.Finish();
}

}  // namespace region_builders
