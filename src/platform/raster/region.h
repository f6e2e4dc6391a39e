#pragma once

#include <span>
#include <vector>

#include "platform/raster/bitmap24.h"
#include "platform/raster/rect.h"

namespace raster {

struct Point {
  int X, Y;
};

enum class PolygonFill { Alternate, Winding };

// A set of pixels kept as y-x banded rectangles, the way GDI keeps its regions.
//
// Invariant: the rectangles are ordered by band, top to bottom; all rectangles of a band share
// its top and bottom; bands do not overlap; within a band the rectangles are ordered left to
// right and neither overlap nor touch; two bands that touch vertically differ in their
// rectangles (equal ones are merged). So every set of pixels has exactly one form, and
// Rects() lists it in GDI's order. Every operation keeps the invariant.
class Region {
 public:
  Region() = default;

  static Region FromRect(const Rect& rect);
  // The union of the rectangles; they may overlap, empty ones add nothing.
  static Region FromRects(std::span<const Rect> rects);
  // The union of many regions in one sweep, far cheaper than uniting them one by one.
  static Region FromRegions(std::span<const Region> regions);
  // GDI's shape regions: CreateEllipticRgn, CreateRoundRectRgn and CreatePolygonRgn.
  static Region Ellipse(int left, int top, int right, int bottom);
  static Region RoundRect(int left, int top, int right, int bottom, int ellipseWidth,
                          int ellipseHeight);
  static Region Polygon(std::span<const Point> points, PolygonFill fill);

  Region United(const Region& other) const;
  Region Intersected(const Region& other) const;
  Region Xored(const Region& other) const;
  Region Subtracted(const Region& other) const;
  void Offset(int dx, int dy);

  Rect Bounds() const { return bounds_; }
  bool IsEmpty() const { return rects_.empty(); }
  bool Contains(int x, int y) const;
  const std::vector<Rect>& Rects() const { return rects_; }
  bool operator==(const Region& other) const { return rects_ == other.rects_; }

  // Builds a region row by row; see region_builder.cpp.
  class Builder;

 private:
  std::vector<Rect> rects_;
  Rect bounds_;
};

// Draws src with its top-left corner at (x, y) of dst, only inside region (dst coordinates).
void DrawThroughRegion(Bitmap24& dst, int x, int y, const Bitmap24& src, const Region& region);

// The same pixels as drawing outside whole and then inside through region, in one pass that
// writes each pixel once. The pictures have dst's size.
void DrawAcrossRegion(Bitmap24& dst, const Bitmap24& outside, const Bitmap24& inside,
                      const Region& region);

}  // namespace raster
