#pragma once

#include <functional>

namespace raster {

// Runs work(firstRow, endRow) over the rows [0, rows) of a frame of `pixels` pixels. A large
// frame is cut in two bands, the lower one worked on a helper thread while the caller works
// the upper one; small frames, and calls made while the helper is busy, run whole on the
// caller. The bands never share a row, so work that writes only its own rows gives the same
// bytes either way.
void ForRowBands(int rows, long long pixels, const std::function<void(int, int)>& work);

// As ForRowBands, but the rows go out in chunks of chunkRows, each taken by whichever thread is
// free: where one thread shares its processor (with the display server, say), the other draws
// more of the frame instead of waiting for it.
void ForRowChunks(int rows, long long pixels, int chunkRows,
                  const std::function<void(int, int)>& work);

// The frame size from which ForRowBands and ForRowChunks split.
inline constexpr long long kSplitPixels = 1LL << 18;

}  // namespace raster
