/*
 * Turns a style number and the frame's measures into the shape that lets the new picture through,
 * or draws the frame directly for the pixel styles. StyleRegion is a table: each case picks a
 * builder, its modes, and either the plain x and y or their doubles, depending on how far the
 * shape must travel to fill the picture. Styles 118..122 have no region and go through
 * DrawPixelStyle, so a caller asks IsPixelStyle first. Nothing is kept between calls.
 */
#include "effects/region_styles.h"

#include <cmath>
#include <numbers>
#include <vector>

#include "effects/pixel_styles.h"
#include "effects/region_builders.h"
#include "platform/raster/mul_div.h"

namespace region_styles {
namespace {

using raster::Region;
using namespace region_builders;

// Lays a 10 by 10 grid of right triangles, one at the top left corner of each cell, with legs in
// the picture's proportions. For 1000 by 500, x = 500 gives legs of 100 and 50, half of each cell;
// x = 1000 doubles them, and the long side then passes through the cell's far corner, so the cell
// is full.
Region TriangularShred(int w, int h, int x) {
  const int e = raster::MulDiv(x / 5, h, w);
  // Every triangle has the same shape, only moved: it is scanned once.
  const Region triangle = TriangleRegion(0, 0, x / 5, 0, 0, e);
  std::vector<Region> triangles;
  for (int i = 0; i <= 9; ++i)
    for (int j = 0; j <= 9; ++j) {
      triangles.push_back(triangle);
      triangles.back().Offset(w * j / 10, h * i / 10);
    }
  return Region::FromRegions(triangles);
}

}  // namespace

bool IsPixelStyle(int style) { return style >= 118 && style <= 122; }

std::optional<Region> StyleRegion(int style, int w, int h, int x, int y, int progress, int s) {
  // Shapes that must travel twice the picture take the doubled values. Bars in modes 1, 2, 4 and 5
  // do: up to w they grow the first bars, from w to 2 * w they fill the gaps.
  const int x2 = 2 * x, y2 = 2 * y;
  switch (style) {
    case 58:
      // The left edge lies 2 * w outside the picture, which keeps the left corners out of sight;
      // only the curved right end is seen, moving to x2. The other rounded styles that enter from
      // a side or corner hide their far ends in the same way.
      return Region::RoundRect(-2 * w, -5, x2, h + 5, 2 * w, 2 * w);
    case 59:
      return Region::RoundRect(w - x2, -5, 3 * w, h + 5, 2 * w, 2 * w);
    case 60:
      // The builders take vmode before hmode, so 0, 1 here means no vertical bars and horizontal
      // ones in mode 1.
      return BarsRegion(x2, 0, w, 0, 1, s, h);
    case 61:
      return BarsRegion(x2, 0, w, 0, 2, s, h);
    case 62:
      return BarsRegion(x2, 0, w, 0, 4, s, h);
    case 63:
      return BarsRegion(x2, 0, w, 0, 5, s, h);
    case 64:
      // Mode 3 grows bars and gaps together from opposite ends, so it is done when x reaches w and
      // takes the plain value.
      return BarsRegion(x, 0, w, 0, 3, 0, h);
    case 65:
      return ShredsRegion(x, 0, w, 0, 1, h);
    case 66:
      return ShredsRegion(x, 0, w, 0, 2, h);
    case 67:
      return ShredsRegion(x, 0, w, 0, 3, h);
    case 68:
      return ShredsRegion(x, 0, w, 0, 4, h);
    case 69:
      return Region::RoundRect(-5, -2 * h, w + 5, y2, 2 * h, 2 * h);
    case 70:
      return Region::RoundRect(-5, h - y2, w + 5, 3 * h, 2 * h, 2 * h);
    case 71:
      return BarsRegion(0, y2, w, 1, 0, s, h);
    case 72:
      return BarsRegion(0, y2, w, 2, 0, s, h);
    case 73:
      return BarsRegion(0, y2, w, 4, 0, s, h);
    case 74:
      return BarsRegion(0, y2, w, 5, 0, s, h);
    case 75:
      return BarsRegion(0, y, w, 3, 0, 0, h);
    case 76:
      return ShredsRegion(0, y, w, 1, 0, h);
    case 77:
      return ShredsRegion(0, y, w, 2, 0, h);
    case 78:
      return ShredsRegion(0, y, w, 3, 0, h);
    case 79:
      return ShredsRegion(0, y, w, 4, 0, h);
    case 80:
      return Region::RoundRect(-2 * w, -2 * h, x2, y2, 2 * w, 2 * h);
    case 81:
      return Region::RoundRect(w - x2, -2 * h, 3 * w, y2, 2 * w, 2 * h);
    case 82:
      return Region::RoundRect(-2 * w, h - y2, x2, 3 * h, 2 * w, 2 * h);
    case 83:
      return Region::RoundRect(w - x2, h - y2, 3 * w, 3 * h, 2 * h, 2 * h);
    case 84:
      return Region::RoundRect(w / 2 - x, h / 2 - y, x + w / 2, y + h / 2, (9 * x) / 5,
                               (9 * y) / 5);
    case 85:
      // The rounded rectangle is cut out of the full picture and shrinks, so the new picture
      // closes in from the edges. With w = 100 it spans -25..125 at x = 25 and 25..75 at x = 75.
      return Region::FromRect({0, 0, w, h})
          .Xored(Region::RoundRect(x - w / 2, y - h / 2, (3 * w) / 2 - x, (3 * h) / 2 - y,
                                   (9 * (w - x)) / 5, (9 * (h - y)) / 5));
    case 86:
      return BarsRegion(x2, y2, w, 1, 1, s, h);
    case 87:
      return BarsRegion(x2, y2, w, 2, 1, s, h);
    case 88:
      return BarsRegion(x2, y2, w, 1, 2, s, h);
    case 89:
      return BarsRegion(x2, y2, w, 2, 2, s, h);
    case 90:
      return BarsRegion(x2, y2, w, 4, 4, s, h);
    case 91:
      return BarsRegion(x2, y2, w, 5, 4, s, h);
    case 92:
      return BarsRegion(x2, y2, w, 4, 5, s, h);
    case 93:
      return BarsRegion(x2, y2, w, 5, 5, s, h);
    case 94:
      // The mode 3 direction fills the whole picture by itself once y reaches h, so the other
      // direction can do without its second phase and x stays undoubled.
      return BarsRegion(x, y, w, 3, 1, s, h);
    case 95:
      return BarsRegion(x, y, w, 3, 2, s, h);
    case 96:
      return BarsRegion(x, y, w, 1, 3, s, h);
    case 97:
      return BarsRegion(x, y, w, 2, 3, s, h);
    case 98:
      return BarsRegion(x, y, w, 3, 3, 0, h);
    case 99:
      return CrossedBarsRegion(x2, y2, w, s, h);
    case 100:
      return ShredsRegion(x, y, w, 1, 1, h);
    case 101:
      return ShredsRegion(x, y, w, 2, 1, h);
    case 102:
      return ShredsRegion(x, y, w, 1, 2, h);
    case 103:
      return ShredsRegion(x, y, w, 2, 2, h);
    case 104:
      return ShredsRegion(x, y, w, 3, 1, h);
    case 105:
      return ShredsRegion(x, y, w, 3, 2, h);
    case 106:
      return ShredsRegion(x, y, w, 1, 3, h);
    case 107:
      return ShredsRegion(x, y, w, 2, 3, h);
    case 108:
      return ShredsRegion(x, y, w, 3, 3, h);
    case 109:
      return ShredsRegion(x, y, w, 4, 4, h);
    case 110:
      // With legs of 2 * w and 2 * h the long side passes through the opposite corner, so doubling
      // is what lets one triangle cover the whole picture.
      return TriangleRegion(0, 0, x2, 0, 0, y2);
    case 111:
      return TriangleRegion(w, 0, w - x2, 0, w, y2);
    case 112:
      return TriangleRegion(0, h, x2, h, 0, h - y2);
    case 113:
      return TriangleRegion(w, h, w - x2, h, w, h - y2);
    case 114:
      return TriangleRegion(w, h, w, 0, w - x, 0).United(TriangleRegion(0, h, 0, 0, x, h));
    case 115:
      return TriangleRegion(w, h, 0, h, 0, h - y).United(TriangleRegion(w, 0, 0, 0, w, y));
    case 116:
      // Four triangles share the centre and each widens along its own side of the picture; at x =
      // w and y = h they meet along the diagonals.
      return TriangleRegion(w / 2, h / 2, 0, h, 0, h - y)
          .United(TriangleRegion(0, 0, x, 0, w / 2, h / 2))
          .United(TriangleRegion(w - x, h, w / 2, h / 2, w, h))
          .United(TriangleRegion(w / 2, h / 2, w, 0, w, y));
    case 117:
      return TriangularShred(w, h, x);
    case 123:
      return SpeckleRegion(x, y, w, 0, 1, h);
    case 124:
      return SpeckleRegion(x, y, w, 0, 2, h);
    case 125:
      return SpeckleRegion(x, y, w, 1, 0, h);
    case 126:
      return SpeckleRegion(x, y, w, 2, 0, h);
    case 127:
      return RandomSquaresRegion(w, h, progress);
    default:
      // The pixel styles end up here too, not just numbers out of range, so an empty result
      // doesn't mean the style is unknown.
      return std::nullopt;
  }
}

void DrawPixelStyle(int style, raster::Bitmap24& screen, const raster::Bitmap24& under,
                    const raster::Bitmap24& newBitmap, int progress) {
  const int w = newBitmap.Width(), h = newBitmap.Height();
  // The angle falls from a quarter turn to none: pi / 2 at progress 0, pi / 4 at 50, 0 at 100.
  const double angle =
      static_cast<double>((100 - progress) * std::numbers::pi_v<long double> / 200);
  switch (style) {
    case 118:
      FadeBlend(screen, under, newBitmap, progress);
      break;
    case 119:
      PivotDraw(screen, under, newBitmap, -1, angle, -1);
      break;
    case 120:
      PivotDraw(screen, under, newBitmap, -1, angle, h);
      break;
    case 121:
      PivotDraw(screen, under, newBitmap, w, angle, -1);
      break;
    case 122:
      PivotDraw(screen, under, newBitmap, w, angle, h);
      break;
    default:
      break;
  }
}

}  // namespace region_styles
