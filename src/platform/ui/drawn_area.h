#pragma once

#include "platform/raster/rect.h"

namespace ui {

// A form draws at most this much of its client area. A screen-saver host may hand over a window
// of any size, and every bitmap of the show -- the form's surface, the frames, the prepared
// pictures -- is as large as the area drawn: a little more than an 8K screen keeps each of them
// near 120 MB. A larger window is drawn in its top-left part; the rest shows the window's colour.
constexpr long long kMaxDrawnPixels = 40'000'000;
constexpr int kMaxDrawnSide = 16384;

// (0, 0, width, height) of what a client area of that size draws: all of it when within the
// bounds, else that size scaled down in proportion until it is (at least one pixel each way).
raster::Rect DrawnArea(int width, int height);

}  // namespace ui
