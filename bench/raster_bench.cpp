// The raster layer's per-frame work at 1920 x 1080 beside the floor it is measured against:
// copying the frame with memcpy.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "platform/raster/bitmap24.h"
#include "platform/raster/blit.h"
#include "platform/raster/region.h"

namespace {

constexpr int Width = 1920;
constexpr int Height = 1080;

// The inner loop counts bytes, not pixels, and the cast keeps the low eight bits: byte 40 of row 3
// is 283, stored as 27. Neighbouring bytes and rows therefore differ.
raster::Bitmap24 Frame() {
  raster::Bitmap24 b(Width, Height);
  for (int y = 0; y < Height; ++y)
    for (int x = 0; x < Width * 3; ++x) b.Scanline(y)[x] = static_cast<std::uint8_t>(x * 7 + y);
  return b;
}

void BM_FrameMemcpy(benchmark::State& state) {
  const raster::Bitmap24 src = Frame();
  raster::Bitmap24 dst(Width, Height);
  for (auto _ : state) {
    // One call covers the whole frame, row padding included, so it relies on both bitmaps having
    // the same size and pitch, with their rows following one another from row 0.
    std::memcpy(dst.Scanline(0), src.Scanline(0), static_cast<std::size_t>(src.Pitch()) * Height);
    // Makes the compiler assume the written pixels are read, so the copy cannot be dropped as
    // unused.
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_FrameMemcpy);

void BM_StretchEnlarge(benchmark::State& state) {
  const raster::Bitmap24 src = Frame();
  raster::Bitmap24 dst(Width, Height);
  for (auto _ : state) {
    // The source is the centred 960 x 540 part, from (480, 270) to (1440, 810), so both axes are
    // doubled.
    raster::StretchCopy(dst, 0, 0, Width, Height, src, 480, 270, Width / 2, Height / 2);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_StretchEnlarge);

void BM_StretchShrinkMirrored(benchmark::State& state) {
  const raster::Bitmap24 src = Frame();
  raster::Bitmap24 dst(Width, Height);
  for (auto _ : state) {
    // Starting at the right edge with a negative width mirrors the picture. The source rectangle
    // is 2221 x 1177, about 1.16 times the target across and 1.09 down, so no whole-number step
    // fits.
    raster::StretchCopy(dst, Width, 0, -Width, Height, src, 0, 0, Width + 301, Height + 97);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_StretchShrinkMirrored);

void BM_StretchSameSize(benchmark::State& state) {
  const raster::Bitmap24 src = Frame();
  raster::Bitmap24 dst(Width, Height);
  for (auto _ : state) {
    // Equal sizes need no scaling, which makes this the stretch case closest to the plain memcpy.
    raster::StretchCopy(dst, 0, 0, Width, Height, src, 0, 0, Width, Height);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_StretchSameSize);

void BM_DrawThroughEllipse(benchmark::State& state) {
  const raster::Bitmap24 src = Frame();
  raster::Bitmap24 dst(Width, Height);
  // The ellipse reaches 200 columns and 100 rows past the frame on each side, so it cuts off only
  // the corners. It is built outside the loop, so only the drawing is timed.
  const raster::Region region = raster::Region::Ellipse(-200, -100, Width + 200, Height + 100);
  for (auto _ : state) {
    raster::DrawThroughRegion(dst, 0, 0, src, region);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_DrawThroughEllipse);

// Bars of 5 rows every 10, half the width: many small rectangles, built piece by piece.
void BM_BuildAndDrawBars(benchmark::State& state) {
  const raster::Bitmap24 src = Frame();
  raster::Bitmap24 dst(Width, Height);
  for (auto _ : state) {
    // Starts empty in each pass, so the timing includes all 108 unions (1080 / 10) as well as the
    // drawing.
    raster::Region region;
    for (int y = 0; y < Height; y += 10)
      region = region.United(raster::Region::FromRect({Width / 2, y, Width, y + 5}));
    raster::DrawThroughRegion(dst, 0, 0, src, region);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_BuildAndDrawBars);

void BM_BuildTriangle(benchmark::State& state) {
  // The corners come to (0, 0), (1280, 0) and (0, 720); the list is made once, so only building
  // the region is timed.
  const std::vector<raster::Point> points = {{0, 0}, {2 * Width / 3, 0}, {0, 2 * Height / 3}};
  for (auto _ : state)
    benchmark::DoNotOptimize(raster::Region::Polygon(points, raster::PolygonFill::Winding));
}
BENCHMARK(BM_BuildTriangle);

}  // namespace
