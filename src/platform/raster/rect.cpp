/*
 * Computes the overlap and the enclosing rectangle of two rectangles.
 */
#include "platform/raster/rect.h"

#include <algorithm>

namespace raster {

Rect Rect::Intersected(const Rect& other) const {
  Rect r{std::max(Left, other.Left), std::max(Top, other.Top), std::min(Right, other.Right),
         std::min(Bottom, other.Bottom)};
  // Spans 0..2 and 5..9 give Left 5, Right 2; such crossed edges become the all-zero rectangle.
  if (r.IsEmpty()) return {};
  return r;
}

Rect Rect::United(const Rect& other) const {
  if (IsEmpty()) return other;
  if (other.IsEmpty()) return *this;
  return {std::min(Left, other.Left), std::min(Top, other.Top), std::max(Right, other.Right),
          std::max(Bottom, other.Bottom)};
}

}  // namespace raster
