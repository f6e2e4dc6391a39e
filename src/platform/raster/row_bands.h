#pragma once

#include <functional>

namespace raster {

// Runs work(firstRow, endRow) over the rows [0, rows) of a frame of `pixels` pixels. A large
// frame is cut in two bands, the lower one worked on a helper thread while the caller works
// the upper one; small frames, and calls made while the helper is busy, run whole on the
// caller. The bands never share a row, so work that writes only its own rows gives the same
// bytes either way.
void ForRowBands(int rows, long long pixels, const std::function<void(int, int)>& work);

// The frame size from which ForRowBands splits.
inline constexpr long long kSplitPixels = 1LL << 18;

}  // namespace raster
