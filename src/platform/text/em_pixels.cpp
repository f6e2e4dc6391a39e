#include <algorithm>
#include <climits>
#include <cstdlib>

#include "platform/text/font.h"

namespace text {

int EmPixels(int points, int pixelsPerInch) {
  // A point is 1/72 inch. A negative size counts by its magnitude, halves round up, and every
  // font is at least one pixel high.
  const long long magnitude = std::llabs(static_cast<long long>(points));
  const long long pixels = (magnitude * std::max(pixelsPerInch, 1) + 36) / 72;
  return static_cast<int>(std::clamp<long long>(pixels, 1, INT_MAX));
}

}  // namespace text
