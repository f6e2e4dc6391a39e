/*
 * Draws the styles that show the new picture through a region laid over the old one. Build turns
 * style, x, y and progress into that region, from rectangle lists, polygons or copies of one
 * shape. RegionCopy then adds the new picture inside it to a frame already holding the old one,
 * while RegionCopyFrame draws both pictures in one pass. Nothing is kept between frames, so the
 * random styles reseed from TransitionSeed for each frame.
 */
#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <numbers>
#include <optional>
#include <vector>

#include "effects/catalogue_procs.h"
#include "effects/complex_region.h"
#include "effects/transition_seed.h"
#include "platform/raster/mul_div.h"
#include "platform/raster/region.h"
#include "util/random.h"

namespace catalogue {
namespace {

using raster::MulDiv;
using raster::Point;
using raster::Region;

Region Poly(std::initializer_list<Point> corners) {
  return Region::Polygon(std::span<const Point>(corners.begin(), corners.size()),
                         raster::PolygonFill::Winding);
}

Region Poly(const std::vector<Point>& corners) {
  return Region::Polygon(corners, raster::PolygonFill::Winding);
}

Region WholePicture(int w, int h) { return Region::FromRect({0, 0, w, h}); }

// Rounding of the rotations: to nearest, ties to even.
int RoundEven(double v) { return static_cast<int>(std::nearbyint(v)); }

// Odd transitions turn the other way.
double TurnAngle(int progress) {
  // Progress 100 is one full turn, 2 * pi, so 25 is a quarter turn and the shape ends at the angle
  // it started from.
  const double angle = progress * std::numbers::pi / 50;
  return TransitionSeed() & 1 ? -angle : angle;
}

// Turns the corners about (cx, cy). As y grows downward, a positive angle looks clockwise: a
// quarter turn takes the offset (10, 0) to (0, 10).
std::vector<Point> Rotated(std::vector<Point> corners, double angle, double cx, double cy) {
  const double c = std::cos(angle), s = std::sin(angle);
  for (Point& p : corners) {
    const double dx = p.X - cx, dy = p.Y - cy;
    p = {static_cast<int>(cx) + RoundEven(dx * c - dy * s),
         static_cast<int>(cy) + RoundEven(dx * s + dy * c)};
  }
  return corners;
}

// Each half is divided separately, so the size is always even: x = 5 gives a rectangle 4 wide.
std::vector<Point> CentreRectangle(int w, int h, int x, int y) {
  return {{w / 2 - x / 2, h / 2 - y / 2},
          {w / 2 + x / 2, h / 2 - y / 2},
          {w / 2 + x / 2, h / 2 + y / 2},
          {w / 2 - x / 2, h / 2 + y / 2}};
}

// Reseeding makes each cell draw the same number in every frame of one seed, so a square that
// shows at progress 30 still shows at 31. This needs exactly one draw per cell in a fixed order.
std::optional<Region> RandomSquares(int w, int h, int progress) {
  const int c = (std::min(w, h) / 50) * 2 + 2;
  TComplexRegion rects;
  ScopedRandomSeed seed(TransitionSeed());
  for (int x = 0; x < w; x += c)
    for (int y = 0; y < h; y += c)
      if (Random(100) < progress) rects.AddRect(x, y, x + c, y + c);
  return rects.CreateRegion();
}

// Each slat opens from its middle, and the spacing is 2 * b, so neighbours just meet at progress
// 100. With across = 760, b is 20: at progress 50 the first slat covers 10..30 of 0..40.
std::optional<Region> Blinds(bool vertical, int w, int h, int progress) {
  const int across = vertical ? w : h, along = vertical ? h : w;
  const int b = across / 40 + 1, a = MulDiv(b, progress, 100);
  TComplexRegion rects;
  for (int s = 0; s < across; s += (across / 40) * 2 + 2) {
    if (vertical)
      rects.AddRect(s + b - a, 0, s + b + a, along);
    else
      rects.AddRect(0, s + b - a, along, s + b + a);
  }
  return rects.CreateRegion();
}

// The stripes of width MulDiv(step, P, 100) every `step` pixels, from the start or the end.
void UnevenStripes(TComplexRegion& rects, bool vertical, bool fromEnd, int step, int w, int h,
                   int progress) {
  const int a = MulDiv(step, progress, 100), extent = vertical ? w : h;
  auto add = [&](int from, int to) {
    if (vertical)
      rects.AddRect(from, 0, to, h);
    else
      rects.AddRect(0, from, w, to);
  };
  // A step of zero would never end either loop, so callers must rule it out. With step 40, extent
  // 100 and progress 50, stripes from the start cover 0..20, 40..60 and 80..100; from the end they
  // are laid at 80..100, 40..60 and 0..20.
  if (fromEnd)
    for (int s = extent; s > 0; s -= step) add(s - a, s);
  else
    for (int s = 0; s < extent; s += step) add(s, s + a);
}

std::optional<Region> UnevenBlind(bool vertical, bool fromEnd, int w, int h, int x, int y,
                                  int progress) {
  const int step = vertical ? x : y;
  if (step == 0) return std::nullopt;
  TComplexRegion rects;
  UnevenStripes(rects, vertical, fromEnd, step, w, h, progress);
  return rects.CreateRegion();
}

// Squares grow from the middles of cells 2 * c wide and fill them at progress 100. A shorter side
// of 190 gives c = 20, so at progress 50 the first square spans 10..30 both ways.
std::optional<Region> RectangularShred(int w, int h, int progress) {
  const int c = std::min(w, h) / 10 + 1, a = MulDiv(c, progress, 100);
  TComplexRegion rects;
  for (int x = 0; x < w; x += 2 * c)
    for (int y = 0; y < h; y += 2 * c) rects.AddRect(x + c - a, y + c - a, x + c + a, y + c + a);
  return rects.CreateRegion();
}

std::optional<Region> Sweep(bool clockwise, int w, int h, int progress) {
  // Also keeps the division by progress below from dividing by zero.
  if (progress <= 0) return std::nullopt;
  const int cx = w / 2, cy = h / 2;
  // The distance from the middle to a corner, rounded up, so the rays reach the corners.
  const double radius = std::ceil(std::sqrt(double(cy) * cy + double(cx) * cx));
  const double a0 = -std::numbers::pi / 2;
  const double a1 = a0 + (clockwise ? 1 : -1) * progress * std::numbers::pi / 50;
  const double delta = (a1 - a0) / progress;
  std::vector<Point> fan{{cx, cy}};
  // The fan starts at twelve o'clock and its rays are 3.6 degrees apart. The ray at a1 itself is
  // not added: progress 25 gives 25 rays spanning 86.4 degrees.
  for (int i = 0; i < progress; ++i) {
    const double angle = a0 + i * delta;
    fan.push_back(
        {cx + RoundEven(radius * std::cos(angle)), cy + RoundEven(radius * std::sin(angle))});
  }
  return Poly(fan);
}

// Bands across the picture that open, then stripes along it; nothing at all while the band
// spacing or the stripe step is zero.
std::optional<Region> BandsThenStripes(bool bandsHorizontal, bool fromEnd, int w, int h, int x,
                                       int y, int progress) {
  const int n = bandsHorizontal ? h / 20 : w / 20, step = bandsHorizontal ? x : y;
  if (n == 0 || step == 0) return std::nullopt;
  const int a = MulDiv(n, progress, 100), extent = bandsHorizontal ? h : w;
  TComplexRegion rects;
  // Bands are up to 2 * n wide but 3 * n apart, so they never close by themselves. With n = 20 at
  // progress 100 they cover -40..0, 20..60 and so on; the stripes crossing them fill the gaps.
  for (int b = -n; b < extent; b += 3 * n) {
    if (bandsHorizontal)
      rects.AddRect(0, b - a, w, b + a);
    else
      rects.AddRect(b - a, 0, b + a, h);
  }
  UnevenStripes(rects, bandsHorizontal, fromEnd, step, w, h, progress);
  return rects.CreateRegion();
}

std::optional<Region> CircularShred(int w, int h, int progress) {
  // The radius ends at one and a half times c because a circle must reach the corners of its cell:
  // with c = 20 it ends at 30, and a corner is about 28.3 away.
  const int c = std::min(w, h) / 10 + 1, r = MulDiv(3 * c, progress, 200);
  // Every circle has the same shape, only moved: it is scanned once.
  const Region circle = Region::Ellipse(c - r, c - r, c + r, c + r);
  std::vector<Region> circles;
  for (int x = 0; x < w; x += 2 * c)
    for (int y = 0; y < h; y += 2 * c) {
      circles.push_back(circle);
      circles.back().Offset(x, y);
    }
  return Region::FromRegions(circles);
}

std::optional<Region> DiamondShred(int w, int h, int progress) {
  // The half diagonal ends at 2 * c, not c, since a diamond only then reaches the corners of its
  // square cell.
  const int c = std::min(w, h) / 10 + 1, b = MulDiv(c, progress, 50);
  // Every diamond has the same shape, only moved: it is scanned once.
  const Region diamond = Poly({{c - b, c}, {c, c - b}, {c + b, c}, {c, c + b}});
  std::vector<Region> diamonds;
  for (int xs = 0; xs < w; xs += 2 * c)
    for (int ys = 0; ys < h; ys += 2 * c) {
      diamonds.push_back(diamond);
      diamonds.back().Offset(xs, ys);
    }
  return Region::FromRegions(diamonds);
}

// The region lies between two parallel zigzag lines that move apart from the middle by c each way.
// With across = 400, the lines swing between 160 and 240; at progress 100 and a y of 400, c is 240
// and the region covers the full height.
std::optional<Region> Zigzag(bool horizontal, int w, int h, int x, int y, int progress) {
  const int across = horizontal ? h : w, along = horizontal ? w : h;
  const int t = across / 10, c = MulDiv(t, progress, 100) + (horizontal ? y : x) / 2;
  const int u = t + across / 2, l = across / 2 - t, s = along / 10;
  std::vector<Point> corners;
  auto add = [&](int k, int offset) {
    if (horizontal)
      corners.push_back({k * s, offset});
    else
      corners.push_back({offset, k * s});
  };
  // Twelve points make eleven spans of a tenth each, so the line runs past the far edge even when
  // the division drops a remainder: along = 405 gives s = 40 and a last point at 440.
  for (int k = 0; k <= 11; ++k) add(k, (k % 2 == 0 ? u : l) - c);
  // The second line is walked backwards so that the polygon closes around the band instead of
  // crossing itself.
  for (int k = 11; k >= 0; --k) add(k, (k % 2 == 0 ? u : l) + c);
  return Poly(corners);
}

// No region means that nothing of the new picture shows in this frame; an unlisted style gives the
// same answer.
std::optional<Region> Build(int style, int w, int h, int x, int y, int progress) {
  const int cx = w / 2, cy = h / 2;
  switch (style) {
    case 128:
      return RandomSquares(w, h, progress);
    case 137:
      return Blinds(true, w, h, progress);
    case 138:
      return Blinds(false, w, h, progress);
    case 139:
      return UnevenBlind(true, false, w, h, x, y, progress);
    case 140:
      return UnevenBlind(true, true, w, h, x, y, progress);
    case 141:
      return UnevenBlind(false, false, w, h, x, y, progress);
    case 142:
      return UnevenBlind(false, true, w, h, x, y, progress);
    case 143:
      return RectangularShred(w, h, progress);
    case 144:
      return Sweep(true, w, h, progress);
    case 145:
      return Sweep(false, w, h, progress);
    case 146:
      return BandsThenStripes(true, false, w, h, x, y, progress);
    case 147:
      return BandsThenStripes(true, true, w, h, x, y, progress);
    case 148:
      return BandsThenStripes(false, false, w, h, x, y, progress);
    case 149:
      return BandsThenStripes(false, true, w, h, x, y, progress);
    case 150:
      return Poly(Rotated(CentreRectangle(w, h, x, y), TurnAngle(progress), cx, cy));
    // A star of eight corners: the four tips lie 2 * x or 2 * y from the middle, the notches
    // between them only half of x and y.
    case 151:
      return Poly(Rotated({{cx - 2 * x, cy},
                           {cx - x / 2, cy - y / 2},
                           {cx, cy - 2 * y},
                           {cx + x / 2, cy - y / 2},
                           {cx + 2 * x, cy},
                           {cx + x / 2, cy + y / 2},
                           {cx, cy + 2 * y},
                           {cx - x / 2, cy + y / 2}},
                          TurnAngle(progress), cx, cy));
    case 152:
      // The pivot here is (x, y), not the middle, so the rectangle also swings around the picture
      // while it grows.
      return Poly(Rotated(CentreRectangle(w, h, x, y), TurnAngle(progress), x, y));
    case 153:
      return CircularShred(w, h, progress);
    case 154:
      // The tip goes to 2 * x because a triangle ending at the far edge would leave the corners
      // there uncovered. With w, h, x and y all 100, the corners are (0, -50), (200, 50) and (0,
      // 150), which still span rows 0..100 at column 100.
      return Poly({{0, cy - y}, {2 * x, cy}, {0, cy + y}});
    case 155:
      return Poly({{w, cy - y}, {w - 2 * x, cy}, {w, cy + y}});
    case 156:
      return Poly({{cx - x, 0}, {cx, 2 * y}, {cx + x, 0}});
    case 157:
      return Poly({{cx - x, h}, {cx, h - 2 * y}, {cx + x, h}});
    case 158:
      return Poly({{0, cy - y}, {x, cy}, {0, cy + y}})
          .United(Poly({{w, cy - y}, {w - x, cy}, {w, cy + y}}));
    case 159:
      return Poly({{cx - x, 0}, {cx, 2 * y}, {cx + x, 0}})
          .United(Poly({{cx - x, h}, {cx, h - 2 * y}, {cx + x, h}}));
    case 160: {
      // Halved because four triangles share the picture: at x = w and y = h their tips meet in the
      // middle.
      const int hx = x / 2, hy = y / 2;
      return Poly({{0, cy - hy}, {hx, cy}, {0, cy + hy}})
          .United(Poly({{w, cy - hy}, {w - hx, cy}, {w, cy + hy}}))
          .United(Poly({{cx - hx, 0}, {cx, hy}, {cx + hx, 0}}))
          .United(Poly({{cx - hx, h}, {cx, h - hy}, {cx + hx, h}}));
    }
    case 161: {
      // The triangles hold the old picture here and shrink towards the edges as x and y grow;
      // Xored cuts them out of the whole.
      const int dx = (w - x) / 2, dy = (h - y) / 2;
      return WholePicture(w, h)
          .Xored(Poly({{0, cy - dy}, {dx, cy}, {0, cy + dy}}))
          .Xored(Poly({{w, cy - dy}, {w - dx, cy}, {w, cy + dy}}))
          .Xored(Poly({{cx - dx, 0}, {cx, dy}, {cx + dx, 0}}))
          .Xored(Poly({{cx - dx, h}, {cx, h - dy}, {cx + dx, h}}));
    }
    case 162:
      return Zigzag(true, w, h, x, y, progress);
    case 163:
      return Zigzag(false, w, h, x, y, progress);
    case 164:
      return DiamondShred(w, h, progress);
    case 165:
      return Poly({{cx - x, cy}, {cx, cy - y}, {cx + x, cy}, {cx, cy + y}});
    case 166:
      // The diamond cut out has half diagonals 2 * cx - x and 2 * cy - y, so the new picture
      // closes in from the corners.
      return WholePicture(w, h).Xored(
          Poly({{x - cx, cy}, {cx, y - cy}, {3 * cx - x, cy}, {cx, 3 * cy - y}}));
    case 167: {
      // A diamond-shaped ring that widens both ways from the diamond through the edge midpoints:
      // the outer outline grows by hx and hy while the inner one shrinks by as much.
      const int hx = x / 2, hy = y / 2;
      return Poly({{-hx, cy}, {cx, -hy}, {2 * cx + hx, cy}, {cx, 2 * cy + hy}})
          .Xored(Poly({{hx, cy}, {cx, hy}, {2 * cx - hx, cy}, {cx, 2 * cy - hy}}));
    }
    default:
      return std::nullopt;
  }
}

}  // namespace

void RegionCopy(int style, raster::Bitmap24& screen, const raster::Bitmap24& picture, int w, int h,
                int x, int y, int progress) {
  if (std::optional<Region> region = Build(style, w, h, x, y, progress))
    raster::DrawThroughRegion(screen, 0, 0, picture, *region);
}

bool IsRegionCopy(int style) { return style == 128 || (style >= 137 && style <= 167); }

void RegionCopyFrame(int style, raster::Bitmap24& screen, const raster::Bitmap24& oldPicture,
                     const raster::Bitmap24& picture, int w, int h, int x, int y, int progress) {
  // Without a region an empty one is passed, so the old picture is still drawn everywhere.
  raster::DrawAcrossRegion(screen, oldPicture, picture,
                           Build(style, w, h, x, y, progress).value_or(Region()));
}

}  // namespace catalogue
