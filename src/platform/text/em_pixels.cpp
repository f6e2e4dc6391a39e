#include "platform/raster/mul_div.h"
#include "platform/text/font.h"

namespace text {

int EmPixels(int points) {
  // The screen's resolution is 96 dots per inch; a point is 1/72 inch. A negative size counts
  // by its magnitude, and every font is at least one pixel high.
  const int pixels = raster::MulDiv(points < 0 ? -points : points, 96, 72);
  return pixels < 1 ? 1 : pixels;
}

}  // namespace text
