/*
 * Checks the reordering that puts the primary output's monitor first in a list of rectangles.
 */
#include "platform/ui/x11/monitor_order.h"

#include <gtest/gtest.h>

namespace {

using raster::Rect;
using ui::x11::PrimaryFirst;

// The primary is found by comparing rectangles, so mirrored monitors look alike: {a, b, b, c} with
// primary b gives {b, a, b, c}. A missing or unmatched primary changes nothing.
TEST(MonitorOrder, ThePrimaryOutputsMonitorComesFirstTheRestKeepTheirOrder) {
  const Rect a{0, 0, 1920, 1080}, b{1920, 0, 3200, 1024}, c{-1280, 0, 0, 1024};
  const struct {
    const char* label;
    std::vector<Rect> monitors;
    std::optional<Rect> primary;
    std::vector<Rect> expected;
  } cases[] = {
      {"primary listed last", {a, b, c}, c, {c, a, b}},
      {"primary in the middle", {a, b, c}, b, {b, a, c}},
      {"primary already first", {a, b, c}, a, {a, b, c}},
      {"no primary output", {a, b, c}, std::nullopt, {a, b, c}},
      {"primary matches no monitor", {a, b}, c, {a, b}},
      {"mirrored monitors: the first match moves", {a, b, b, c}, b, {b, a, b, c}},
      {"no monitors", {}, a, {}},
  };
  for (const auto& t : cases) EXPECT_EQ(PrimaryFirst(t.monitors, t.primary), t.expected) << t.label;
}

}  // namespace
