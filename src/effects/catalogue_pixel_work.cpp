#include <algorithm>
#include <array>
#include <vector>

#include "effects/catalogue_procs.h"
#include "effects/frame_copy.h"
#include "effects/pixel_rows.h"
#include "effects/transition_seed.h"
#include "platform/raster/bitmap24.h"
#include "platform/raster/mul_div.h"
#include "platform/raster/row_bands.h"
#include "util/random.h"

namespace catalogue {
namespace {

using raster::MulDiv;

// v moved toward n by f/256, rounded down as the shift of a signed product does.
inline std::uint8_t MoveToward(std::uint8_t v, std::uint8_t n, int f) {
  return static_cast<std::uint8_t>(v + ((f * (n - v)) >> 8));
}

void BlendRect(raster::Bitmap24& screen, const raster::Bitmap24& picture, raster::Rect area,
               int f) {
  area = area.Intersected(screen.BoundsRect()).Intersected(picture.BoundsRect());
  for (int y = area.Top; y < area.Bottom; ++y) {
    std::uint8_t* v = screen.Scanline(y) + area.Left * 3;
    const std::uint8_t* n = picture.Scanline(y) + area.Left * 3;
    for (int i = 0; i < area.Width() * 3; ++i) v[i] = MoveToward(v[i], n[i], f);
  }
}

}  // namespace

// Zooms into the middle of the old picture up to half way, then out of the new one.
void Pixelate(raster::Bitmap24& screen, const raster::Bitmap24& picture, int w, int h, int x, int y,
              int progress) {
  const bool second = progress > 50;
  const int k = second ? MulDiv(progress - 100, 82, 50) + 180 : 180 - MulDiv(progress, 82, 50);
  const int ex = second ? w - x : x, ey = second ? h - y : y;
  const int sx = MulDiv(ex, k, 100), sy = MulDiv(ey, k, 100);
  const int sw = std::max(w - 2 * sx, 2), sh = std::max(h - 2 * sy, 2);
  bool fromPicture = second;
  if (progress > 40 && progress < 60) {
    BlendRect(screen, picture, {sx, sy, sx + sw, sy + sh}, MulDiv(256, 5 * progress - 200, 100));
    fromPicture = false;
  }
  const raster::Bitmap24& source = fromPicture ? picture : FrameCopy(screen);
  raster::StretchCopy(screen, -2 * sx, -2 * sy, w + 4 * sx, h + 4 * sy, source, sx, sy, sw, sh);
}

void Dissolve(raster::Bitmap24& screen, const raster::Bitmap24& picture, int w, int h, int, int,
              int progress) {
  // One step of the seeded generator per pixel, row after row: a band of rows starts from the
  // state the rows above it leave.
  const std::uint32_t seed = TransitionSeed();
  raster::ForRowBands(h, static_cast<long long>(w) * h, [&](int first, int end) {
    std::uint32_t state = pixel_rows::GeneratorAfter(seed, static_cast<std::uint64_t>(first) * w);
    for (int row = first; row < end; ++row)
      pixel_rows::Dissolve(screen.Scanline(row), picture.Scanline(row), w, state, progress);
  });
}

void RandomBarsHorizontal(raster::Bitmap24& screen, const raster::Bitmap24& picture, int w, int h,
                          int, int, int progress) {
  ScopedRandomSeed seed(TransitionSeed());
  for (int row = 0; row < h; ++row)
    if (Random(100) < progress) std::copy_n(picture.Scanline(row), w * 3, screen.Scanline(row));
}

void RandomBarsVertical(raster::Bitmap24& screen, const raster::Bitmap24& picture, int w, int h,
                        int, int, int progress) {
  // The columns drawn are the same on every row: one mask row, applied to all.
  std::vector<std::uint8_t> mask(static_cast<std::size_t>(w) * 3);
  {
    ScopedRandomSeed seed(TransitionSeed());
    for (int col = 0; col < w; ++col)
      if (Random(100) < progress) std::fill_n(mask.begin() + col * 3, 3, 0xFF);
  }
  raster::ForRowBands(h, static_cast<long long>(w) * h, [&](int first, int end) {
    for (int row = first; row < end; ++row)
      pixel_rows::Select(screen.Scanline(row), picture.Scanline(row), mask.data(), w * 3);
  });
}

// Brings the channels over one after the other, in an order fixed for the transition.
void ChannelMix(raster::Bitmap24& screen, const raster::Bitmap24& picture, int w, int h, int, int,
                int progress) {
  int c1, c2;
  {
    ScopedRandomSeed seed(TransitionSeed());
    c1 = Random(3);
    do c2 = Random(3);
    while (c2 == c1);
  }
  const int c3 = 3 - c1 - c2;
  pixel_rows::ChannelFactors factor{};  // per channel, out of 256
  if (progress <= 33) {
    factor[c1] = MulDiv(256, progress, 33);
  } else if (progress <= 66) {
    factor[c1] = 256;
    factor[c2] = MulDiv(256, progress - 33, 33);
  } else {
    factor[c1] = factor[c2] = 256;
    factor[c3] = MulDiv(256, progress - 66, 33);
  }
  raster::ForRowBands(h, static_cast<long long>(w) * h, [&](int first, int end) {
    for (int row = first; row < end; ++row)
      pixel_rows::MoveToward(screen.Scanline(row), picture.Scanline(row), w, factor);
  });
}

}  // namespace catalogue
