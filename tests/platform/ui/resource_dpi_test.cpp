/*
 * Feeds resource strings to ResourceDpi and checks the DPI it returns: the later of two Xft.dpi
 * entries wins, 144.6 is rounded to 145, and null, missing, non-numeric or out-of-range input
 * falls back to 96.
 */
#include "platform/ui/x11/resource_dpi.h"

#include <gtest/gtest.h>

namespace {

using ui::x11::ResourceDpi;

TEST(ResourceDpiTest, FollowsXftDpiAndKeeps96Otherwise) {
  const struct {
    const char* resources;
    int dpi;
  } cases[] = {
      {nullptr, 96},
      {"", 96},
      {"Xft.antialias:\t1\nXft.dpi:\t192\nXft.hinting:\t1\n", 192},
      {"Xft.dpi: 144.6", 145},
      {"Xcursor.size:\t48\n", 96},
      {"Xft.dpi:\tlarge\n", 96},
      {"Xft.dpi:\t0\n", 96},
      {"Xft.dpi:\t100000\n", 96},
      {"Xft.dpi:\t120\nXft.dpi:\t168\n", 168},
      {"Xft.dpix:\t192\n*dpi:\t192\n", 96},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ResourceDpi(c.resources), c.dpi) << (c.resources ? c.resources : "(none)");
  }
}

}  // namespace
