#include "platform/raster/region.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <iterator>

#include "platform/raster/region_builder.h"

namespace raster {

namespace {

using Span = Region::Builder::Span;

// One band of a region: rectangles [begin, end) of its list, all with the same top and bottom.
struct Band {
  const Rect* begin;
  const Rect* end;
  int Top() const { return begin->Top; }
  int Bottom() const { return begin->Bottom; }
};

// Walks the bands of a region from the top.
class BandCursor {
 public:
  explicit BandCursor(const std::vector<Rect>& rects)
      : next_(rects.data()), last_(rects.data() + rects.size()) {
    Advance();
  }
  bool Done() const { return band_.begin == band_.end; }
  const Band& Current() const { return band_; }
  void Advance() {
    const Rect* end = next_;
    while (end != last_ && end->Top == next_->Top) ++end;
    band_ = {next_, end};
    next_ = end;
  }

 private:
  const Rect* next_;
  const Rect* last_;
  Band band_{nullptr, nullptr};
};

// The spans where op(inA, inB) holds, from two bands' sorted spans (either may be empty).
template <typename Op>
void CombineSpans(const Rect* a, const Rect* aEnd, const Rect* b, const Rect* bEnd, Op op,
                  std::vector<Span>& out) {
  out.clear();
  bool inA = false, inB = false;
  int start = 0;
  while (true) {
    const int nextA = a == aEnd ? INT_MAX : (inA ? a->Right : a->Left);
    const int nextB = b == bEnd ? INT_MAX : (inB ? b->Right : b->Left);
    const int x = std::min(nextA, nextB);
    if (x == INT_MAX) break;
    const bool was = op(inA, inB);
    if (nextA == x) {
      if (inA) ++a;
      inA = !inA;
    }
    if (nextB == x) {
      if (inB) ++b;
      inB = !inB;
    }
    const bool now = op(inA, inB);
    if (!was && now) start = x;
    if (was && !now) out.push_back({start, x});
  }
}

// The one band walker behind all four combinations: the y axis is cut at every band edge of
// either region, and each piece gets the spans op makes of the two regions' spans there.
template <typename Op>
Region Combine(const Region& first, const Region& second, Op op) {
  Region::Builder builder;
  BandCursor a(first.Rects()), b(second.Rects());
  std::vector<Span> spans;
  int y = INT_MIN;
  while (!a.Done() || !b.Done()) {
    // The next piece of the y axis starts at y or at the next band's top, whichever is later.
    int top = INT_MAX;
    if (!a.Done()) top = std::min(top, std::max(y, a.Current().Top()));
    if (!b.Done()) top = std::min(top, std::max(y, b.Current().Top()));
    const bool aIn = !a.Done() && a.Current().Top() <= top;
    const bool bIn = !b.Done() && b.Current().Top() <= top;
    int bottom = INT_MAX;
    if (!a.Done()) bottom = std::min(bottom, aIn ? a.Current().Bottom() : a.Current().Top());
    if (!b.Done()) bottom = std::min(bottom, bIn ? b.Current().Bottom() : b.Current().Top());
    const Rect* none = nullptr;
    CombineSpans(aIn ? a.Current().begin : none, aIn ? a.Current().end : none,
                 bIn ? b.Current().begin : none, bIn ? b.Current().end : none, op, spans);
    builder.AddSortedBand(top, bottom, spans);
    if (aIn && a.Current().Bottom() == bottom) a.Advance();
    if (bIn && b.Current().Bottom() == bottom) b.Advance();
    y = bottom;
  }
  return builder.Finish();
}

}  // namespace

Region Region::FromRect(const Rect& rect) {
  Region region;
  const Rect r{std::min(rect.Left, rect.Right), std::min(rect.Top, rect.Bottom),
               std::max(rect.Left, rect.Right), std::max(rect.Top, rect.Bottom)};
  if (r.IsEmpty()) return region;
  region.rects_.push_back(r);
  region.bounds_ = r;
  return region;
}

namespace {

// The working lists of making a region from rectangles, kept from one call to the next on
// each thread: a frame's region is made anew for every frame, and lists of hundreds of
// kilobytes allocated afresh each time cost more in page faults than the work itself.
struct Scratch {
  std::vector<Rect> rects, active, merged;
  std::vector<std::size_t> start, next;
  std::vector<Span> all, spans;
  std::vector<int> edges;
};

Scratch& ThreadScratch() {
  thread_local Scratch scratch;
  return scratch;
}

// Rectangles only a row or a few high, as shapes are made of, are sorted into their rows:
// the work is the rows they cover, without comparing rectangles with each other.
Region FromRowsCovered(Scratch& s, int top, int bottom) {
  const std::vector<Rect>& rects = s.rects;
  const std::size_t rows = static_cast<std::size_t>(bottom - top);
  std::vector<std::size_t>& start = s.start;
  start.assign(rows + 1, 0);
  for (const Rect& r : rects)
    for (int y = r.Top; y < r.Bottom; ++y) ++start[static_cast<std::size_t>(y - top) + 1];
  for (std::size_t k = 0; k < rows; ++k) start[k + 1] += start[k];
  std::vector<Span>& all = s.all;
  all.resize(start[rows]);
  std::vector<std::size_t>& next = s.next;
  next.assign(start.begin(), start.end() - 1);
  for (const Rect& r : rects)
    for (int y = r.Top; y < r.Bottom; ++y)
      all[next[static_cast<std::size_t>(y - top)]++] = {r.Left, r.Right};
  Region::Builder builder;
  builder.Reserve(all.size());
  std::vector<Span>& spans = s.spans;
  for (std::size_t k = 0; k < rows; ++k) {
    spans.assign(all.begin() + static_cast<std::ptrdiff_t>(start[k]),
                 all.begin() + static_cast<std::ptrdiff_t>(start[k + 1]));
    const int y = top + static_cast<int>(k);
    builder.AddBand(y, y + 1, spans);
  }
  return builder.Finish();
}

// Taller rectangles in one sweep down them: between two consecutive top or bottom edges the
// same rectangles cover every row, so their spans, merged, make one band. The work grows with
// the edges times the rectangles crossing them.
Region FromSweep(Scratch& s) {
  std::vector<Rect>& rects = s.rects;
  auto byLeft = [](const Rect& a, const Rect& b) { return a.Left < b.Left; };
  std::sort(rects.begin(), rects.end(), [](const Rect& a, const Rect& b) {
    return a.Top != b.Top ? a.Top < b.Top : a.Left < b.Left;
  });
  std::vector<int>& edges = s.edges;
  edges.clear();
  for (const Rect& r : rects) {
    edges.push_back(r.Top);
    edges.push_back(r.Bottom);
  }
  std::sort(edges.begin(), edges.end());
  edges.erase(std::unique(edges.begin(), edges.end()), edges.end());

  // The rectangles crossing the sweep stay ordered by their left edges: those starting at an
  // edge are merged in, so each band's spans come out sorted without sorting them again.
  Region::Builder builder;
  std::vector<Rect>& active = s.active;
  std::vector<Rect>& merged = s.merged;
  std::vector<Span>& spans = s.spans;
  active.clear();
  std::size_t next = 0;
  for (std::size_t e = 0; e + 1 < edges.size(); ++e) {
    const int top = edges[e], bottom = edges[e + 1];
    std::erase_if(active, [top](const Rect& r) { return r.Bottom <= top; });
    const std::size_t from = next;
    while (next < rects.size() && rects[next].Top <= top) ++next;
    if (next > from) {
      merged.clear();
      std::merge(active.begin(), active.end(), rects.begin() + static_cast<std::ptrdiff_t>(from),
                 rects.begin() + static_cast<std::ptrdiff_t>(next), std::back_inserter(merged),
                 byLeft);
      active.swap(merged);
    }
    if (active.empty()) continue;
    spans.clear();
    for (const Rect& r : active) {
      if (!spans.empty() && r.Left <= spans.back().Right)
        spans.back().Right = std::max(spans.back().Right, r.Right);
      else
        spans.push_back({r.Left, r.Right});
    }
    builder.AddSortedBand(top, bottom, spans);
  }
  return builder.Finish();
}

// The region of the rectangles gathered in s.rects.
Region FromGathered(Scratch& s) {
  std::erase_if(s.rects, [](const Rect& r) { return r.IsEmpty(); });
  if (s.rects.empty()) return {};
  long long rowsCovered = 0;
  int top = s.rects.front().Top, bottom = s.rects.front().Bottom;
  for (const Rect& r : s.rects) {
    top = std::min(top, r.Top);
    bottom = std::max(bottom, r.Bottom);
    rowsCovered += r.Height();
  }
  // Whichever costs less: the rows covered, or sorting the rectangles.
  const std::size_t count = s.rects.size();
  const long long sortCost = static_cast<long long>(count) * std::bit_width(count) * 4;
  if (rowsCovered + (static_cast<long long>(bottom) - top) <= sortCost)
    return FromRowsCovered(s, top, bottom);
  return FromSweep(s);
}

}  // namespace

Region Region::FromRects(std::span<const Rect> rects) {
  Scratch& s = ThreadScratch();
  s.rects.assign(rects.begin(), rects.end());
  return FromGathered(s);
}

Region Region::FromRegions(std::span<const Region> regions) {
  Scratch& s = ThreadScratch();
  s.rects.clear();
  for (const Region& region : regions)
    s.rects.insert(s.rects.end(), region.rects_.begin(), region.rects_.end());
  return FromGathered(s);
}

Region Region::United(const Region& other) const {
  return Combine(*this, other, [](bool a, bool b) { return a || b; });
}

Region Region::Intersected(const Region& other) const {
  return Combine(*this, other, [](bool a, bool b) { return a && b; });
}

Region Region::Xored(const Region& other) const {
  return Combine(*this, other, [](bool a, bool b) { return a != b; });
}

Region Region::Subtracted(const Region& other) const {
  return Combine(*this, other, [](bool a, bool b) { return a && !b; });
}

void Region::Offset(int dx, int dy) {
  for (Rect& r : rects_) r = r.Translated(dx, dy);
  if (!rects_.empty()) bounds_ = bounds_.Translated(dx, dy);
}

bool Region::Contains(int x, int y) const {
  // Bands are ordered, so the first rectangle ending below y starts y's band, if any.
  auto it = std::partition_point(rects_.begin(), rects_.end(),
                                 [y](const Rect& r) { return r.Bottom <= y; });
  for (; it != rects_.end() && it->Top <= y; ++it)
    if (x >= it->Left && x < it->Right) return true;
  return false;
}

}  // namespace raster
