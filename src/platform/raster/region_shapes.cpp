// The shape regions, built row by row with GDI's pixel rules.
#include <algorithm>
#include <cstdlib>
#include <utility>
#include <vector>

#include "platform/raster/region.h"
#include "platform/raster/region_builder.h"

namespace raster {

namespace {

using Span = Region::Builder::Span;

long long FloorDiv(long long a, long long b) {
  long long q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return q;
}

long long CeilDiv(long long a, long long b) { return -FloorDiv(-a, b); }

// How far the corner ellipse (width w, height h, both at least 2) reaches in from the sides on
// each of its h rows, from the top. Walks one quadrant with the integer midpoint algorithm for
// ellipses in a rectangle (A. Zingl), from the widest row outwards.
std::vector<int> CornerInsets(int w, int h) {
  std::vector<int> inset(static_cast<std::size_t>(h), -1);
  const long long a = w - 1, b = h - 1;
  const long long aStep = 8 * a * a, bStep = 8 * b * b;
  long long dx = 4 * b * b * (1 - a), dy = 4 * a * a * (1 + b % 2);
  long long err = dx + dy + a * a * (b % 2);
  int x = 0, y = h / 2;
  inset[y] = 0;
  while (x <= w / 2) {
    const long long e2 = 2 * err;
    if (e2 >= dx) {
      ++x;
      dx += bStep;
      err += dx;
    }
    if (e2 <= dy) {
      ++y;
      dy += aStep;
      err += dy;
      if (y < h) inset[y] = x;
    }
  }
  // A very narrow ellipse leaves the walk before its tips: they keep the last reach.
  for (std::size_t k = static_cast<std::size_t>(h / 2) + 1; k < inset.size(); ++k)
    if (inset[k] < 0) inset[k] = inset[k - 1];
  // The upper half mirrors the lower one.
  for (int k = 0; k < h / 2; ++k) inset[k] = inset[h - 1 - k];
  return inset;
}

struct Edge {
  long long x0, y0, x1, y1;  // y0 < y1
  int direction;             // +1 downward, -1 upward as drawn
};

}  // namespace

Region Region::RoundRect(int left, int top, int right, int bottom, int ellipseWidth,
                         int ellipseHeight) {
  if (left > right) std::swap(left, right);
  if (top > bottom) std::swap(top, bottom);
  // GDI leaves out the right column and the bottom row of the rectangle.
  --right;
  --bottom;
  const int w = static_cast<int>(
      std::min<long long>(static_cast<long long>(right) - left, std::llabs(ellipseWidth)));
  const int h = static_cast<int>(
      std::min<long long>(static_cast<long long>(bottom) - top, std::llabs(ellipseHeight)));
  if (w < 2 || h < 2) return FromRect({left, top, right, bottom});

  const std::vector<int> inset = CornerInsets(w, h);
  Builder builder;
  std::vector<Span> spans(1);
  const int half = h / 2;
  for (int i = 0; i < h; ++i) {
    spans.assign(1, Span{left + inset[i], right - inset[i]});
    if (i < half)
      builder.AddBand(top + i, top + i + 1, spans);
    else if (i == half)  // the widest row stretches over the straight sides
      builder.AddBand(top + half, bottom - h + half + 1, spans);
    else
      builder.AddBand(bottom - h + i, bottom - h + i + 1, spans);
  }
  return builder.Finish();
}

Region Region::Ellipse(int left, int top, int right, int bottom) {
  return RoundRect(left, top, right, bottom, right - left, bottom - top);
}

// Scan conversion with GDI's rule: on row y, an edge crossing at x (exact) starts or ends a
// span at the first whole pixel at or right of x; an edge covers rows from its upper end up to,
// not including, its lower end.
Region Region::Polygon(std::span<const Point> points, PolygonFill fill) {
  std::vector<Edge> edges;
  for (std::size_t k = 0; k < points.size(); ++k) {
    const Point& p = points[k];
    const Point& q = points[(k + 1) % points.size()];
    if (p.Y == q.Y) continue;
    if (p.Y < q.Y)
      edges.push_back({p.X, p.Y, q.X, q.Y, 1});
    else
      edges.push_back({q.X, q.Y, p.X, p.Y, -1});
  }
  if (edges.empty()) return {};
  std::sort(edges.begin(), edges.end(), [](const Edge& a, const Edge& b) { return a.y0 < b.y0; });
  long long yEnd = edges.front().y1;
  for (const Edge& e : edges) yEnd = std::max(yEnd, e.y1);

  Builder builder;
  std::vector<const Edge*> active;
  std::vector<std::pair<long long, int>> crossings;
  std::vector<Span> spans;
  std::size_t nextEdge = 0;
  for (long long y = edges.front().y0; y < yEnd; ++y) {
    while (nextEdge < edges.size() && edges[nextEdge].y0 <= y) active.push_back(&edges[nextEdge++]);
    std::erase_if(active, [y](const Edge* e) { return e->y1 <= y; });
    crossings.clear();
    for (const Edge* e : active)
      crossings.push_back(
          {e->x0 + CeilDiv((y - e->y0) * (e->x1 - e->x0), e->y1 - e->y0), e->direction});
    std::sort(crossings.begin(), crossings.end());
    spans.clear();
    if (fill == PolygonFill::Alternate) {
      for (std::size_t k = 0; k + 1 < crossings.size(); k += 2)
        spans.push_back(
            {static_cast<int>(crossings[k].first), static_cast<int>(crossings[k + 1].first)});
    } else {
      int winding = 0;
      long long start = 0;
      for (const auto& [x, direction] : crossings) {
        const int before = winding;
        winding += direction;
        if (before == 0 && winding != 0) start = x;
        if (before != 0 && winding == 0)
          spans.push_back({static_cast<int>(start), static_cast<int>(x)});
      }
    }
    builder.AddBand(static_cast<int>(y), static_cast<int>(y + 1), spans);
  }
  return builder.Finish();
}

}  // namespace raster
