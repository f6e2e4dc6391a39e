/*
 * Brings one monitor to the front by rotating the range that ends with it: {A, B, C} with primary
 * C becomes {C, A, B}.
 */
#include "platform/ui/x11/monitor_order.h"

#include <algorithm>

namespace ui::x11 {

std::vector<raster::Rect> PrimaryFirst(std::vector<raster::Rect> monitors,
                                       const std::optional<raster::Rect>& primary) {
  if (!primary) return monitors;
  const auto it = std::find(monitors.begin(), monitors.end(), *primary);
  if (it != monitors.end()) std::rotate(monitors.begin(), it, it + 1);
  return monitors;
}

}  // namespace ui::x11
