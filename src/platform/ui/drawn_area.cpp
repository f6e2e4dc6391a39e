/*
 * Fits a client size to the two drawing limits, counting negative sides as 0 and multiplying as
 * long long so that large sides do not overflow.
 */
#include "platform/ui/drawn_area.h"

#include <algorithm>
#include <cmath>

namespace ui {

raster::Rect DrawnArea(int width, int height) {
  const long long w = std::max(width, 0), h = std::max(height, 0);
  if (w <= kMaxDrawnSide && h <= kMaxDrawnSide && w * h <= kMaxDrawnPixels) {
    return {0, 0, static_cast<int>(w), static_cast<int>(h)};
  }
  // The smaller factor meets both limits: 32768 x 1000 gives 0.5 and about 1.1, so 16384 x 500.
  const double scale =
      std::min({static_cast<double>(kMaxDrawnSide) / static_cast<double>(std::max(w, h)),
                std::sqrt(static_cast<double>(kMaxDrawnPixels) / (static_cast<double>(w) * h))});
  const auto scaled = [scale](long long side) {
    return static_cast<int>(std::max(1.0, std::floor(static_cast<double>(side) * scale)));
  };
  return {0, 0, scaled(w), scaled(h)};
}

}  // namespace ui
