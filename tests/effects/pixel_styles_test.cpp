// The styles that compute every pixel, drawn the fast way (vector rows, two bands of rows on
// large frames), against the same styles drawn one pixel at a time as they were first written.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

#include "effects/compose_frame.h"
#include "effects/frame_fixture.h"
#include "effects/transition_seed.h"
#include "platform/raster/bitmap24.h"
#include "platform/raster/mul_div.h"
#include "platform/raster/row_bands.h"
#include "util/random.h"

namespace {

using raster::Bitmap24;

// The two shares are divided separately and both round down, so they must not be merged into one
// division: 255 over 255 at progress 33 is 170 + 84 = 254.
void Fade(Bitmap24& screen, const Bitmap24& next, int progress) {
  for (int y = 0; y < screen.Height(); ++y)
    for (int i = 0; i < screen.Width() * 3; ++i) {
      std::uint8_t& v = screen.Scanline(y)[i];
      v = static_cast<std::uint8_t>(v * (100 - progress) / 100 +
                                    progress * next.Scanline(y)[i] / 100);
    }
}

// Walks the screen and looks up the source of each pixel by turning its offset from the pivot,
// which leaves no holes as turning the source forward could. The angle shrinks with progress: 45
// degrees at 50, none at 100. Pixels whose source lies outside the new picture keep the old one.
void Pivot(Bitmap24& screen, const Bitmap24& next, int pivotX, int pivotY, int progress) {
  const double angle =
      static_cast<double>((100 - progress) * std::numbers::pi_v<long double> / 200);
  const double c = std::cos(angle), s = std::sin(angle);
  for (int y = 0; y < screen.Height(); ++y)
    for (int x = 0; x < screen.Width(); ++x) {
      const double dx = x - pivotX, dy = y - pivotY;
      // The offset is rounded before the pivot is added. In the default rounding mode halves go to
      // even, so 0.5 from pivot 97 gives 97, while rounding 97.5 would give 98.
      const long sx = pivotX + std::lrint(dx * c - dy * s);
      const long sy = pivotY + std::lrint(dx * s + dy * c);
      if (sx < 0 || sy < 0 || sx >= next.Width() || sy >= next.Height()) continue;
      std::copy_n(next.Scanline(static_cast<int>(sy)) + sx * 3, 3, screen.Scanline(y) + x * 3);
    }
}

// Every frame restarts from the transition's seed, so a pixel gets the same draw at each progress:
// one that drew 29 turns new at 30 and stays new. The draw is made for every pixel in row order,
// shown or not; skipping one would shift all that follow.
void Dissolve(Bitmap24& screen, const Bitmap24& next, int progress) {
  ScopedRandomSeed seed(TransitionSeed());
  for (int y = 0; y < screen.Height(); ++y)
    for (int x = 0; x < screen.Width(); ++x)
      if (Random(100) < progress)
        std::copy_n(next.Scanline(y) + x * 3, 3, screen.Scanline(y) + x * 3);
}

// Draws once per column, not per pixel, and uses the chosen columns for every row, so whole
// columns change together.
void BarsVertical(Bitmap24& screen, const Bitmap24& next, int progress) {
  std::vector<int> columns;
  {
    ScopedRandomSeed seed(TransitionSeed());
    for (int x = 0; x < screen.Width(); ++x)
      if (Random(100) < progress) columns.push_back(x);
  }
  for (int y = 0; y < screen.Height(); ++y)
    for (int x : columns) std::copy_n(next.Scanline(y) + x * 3, 3, screen.Scanline(y) + x * 3);
}

// Brings in one channel after another: c1 up to progress 33, c2 up to 66, the remaining one up to
// 99. A factor of 0 keeps the old value and 256 gives the new one.
void ChannelMix(Bitmap24& screen, const Bitmap24& next, int progress) {
  using raster::MulDiv;
  int c1, c2;
  {
    ScopedRandomSeed seed(TransitionSeed());
    c1 = Random(3);
    // Draws again until the channels differ; the fixed seed makes the number of draws repeatable.
    do c2 = Random(3);
    while (c2 == c1);
  }
  std::array<int, 3> f{};
  if (progress <= 33) {
    f[c1] = MulDiv(256, progress, 33);
  } else if (progress <= 66) {
    f[c1] = 256;
    f[c2] = MulDiv(256, progress - 33, 33);
  } else {
    f[c1] = f[c2] = 256;
    // The indices 0, 1 and 2 add up to 3, so the subtraction finds the one left: c1 = 2 and c2 = 0
    // leave 1.
    f[3 - c1 - c2] = MulDiv(256, progress - 66, 33);
  }
  for (int y = 0; y < screen.Height(); ++y)
    for (int i = 0; i < screen.Width() * 3; ++i) {
      std::uint8_t& v = screen.Scanline(y)[i];
      // The shift rounds negative differences down, unlike a division: from 10 to 9 with factor
      // 128, -128 >> 8 is -1 and the result is 9, not 10.
      v = static_cast<std::uint8_t>(v + ((f[i % 3] * (next.Scanline(y)[i] - v)) >> 8));
    }
}

// The frame a style draws one pixel at a time: the old picture, then the new one's part.
Bitmap24 PlainFrame(int style, const Bitmap24& old, const Bitmap24& next, int progress) {
  // Fade and ChannelMix read their old values from this copy; the others rely on it for pixels
  // they do not write.
  Bitmap24 screen = old;
  const int w = next.Width(), h = next.Height();
  switch (style) {
    case 118:
      Fade(screen, next, progress);
      break;
    case 119:
      // The pivots of 119 to 122 sit one pixel outside a corner: -1 is before the first column or
      // row, w and h are past the last.
      Pivot(screen, next, -1, -1, progress);
      break;
    case 120:
      Pivot(screen, next, -1, h, progress);
      break;
    case 121:
      Pivot(screen, next, w, -1, progress);
      break;
    case 122:
      Pivot(screen, next, w, h, progress);
      break;
    case 169:
      Dissolve(screen, next, progress);
      break;
    case 171:
      BarsVertical(screen, next, progress);
      break;
    case 172:
      ChannelMix(screen, next, progress);
      break;
    default:
      ADD_FAILURE() << "no plain form of style " << style;
  }
  return screen;
}

// Compares three bytes per pixel and no row padding. The sizes are taken from a, so b must match
// them.
bool SameBytes(const Bitmap24& a, const Bitmap24& b) {
  for (int y = 0; y < a.Height(); ++y)
    if (!std::equal(a.Scanline(y), a.Scanline(y) + a.Width() * 3, b.Scanline(y))) return false;
  return true;
}

// A mismatch ends this function only, so a caller still goes on to its next frame size.
void ExpectPlainFrames(int w, int h, const std::vector<int>& progresses) {
  const Bitmap24 old = NoisePicture(w, h, 3), next = NoisePicture(w, h, 5);
  for (int style : {118, 119, 120, 121, 122, 169, 171, 172})
    for (int progress : progresses) {
      // Set before both drawings, since the plain styles read the same seed; changing it between
      // them would make the random styles differ.
      SetTransitionSeed(0xABC00000u + static_cast<std::uint32_t>(style * 131 + progress));
      // Starts without the old picture, so ComposeFrame has to supply the old pixels too.
      Bitmap24 screen(w, h);
      FrameContext frame{.Style = style,
                         .Progress = progress,
                         .OldBitmap = old,
                         .NewBitmap = next,
                         .ScreenBitmap = screen};
      ComposeFrame(frame);
      ASSERT_TRUE(SameBytes(screen, PlainFrame(style, old, next, progress)))
          << "style " << style << " at " << progress << ", " << w << "x" << h;
    }
}

// A width of 97 is 291 bytes, 3 more than eighteen 16-byte blocks, and a width of 5 is 15 bytes,
// less than one block.
TEST(PixelStyleFramesTest, SmallOddFramesAtEveryProgress) {
  std::vector<int> every;
  for (int p = 1; p <= 99; ++p) every.push_back(p);
  for (const auto& [w, h] : {std::pair{97, 61}, std::pair{33, 70}, std::pair{5, 3}})
    ExpectPlainFrames(w, h, every);
}

// Frames large enough to be drawn in two bands of rows, one of them on another thread.
TEST(PixelStyleFramesTest, FramesDrawnInTwoBandsAsInOne) {
  // Fails if the threshold rises above this frame, as the test would then pass without any split.
  // The turned size has the same 264203 pixels.
  ASSERT_GE(613LL * 431, raster::kSplitPixels);
  ExpectPlainFrames(613, 431, {1, 29, 50, 71, 99});
  ExpectPlainFrames(431, 613, {37, 88});
}

TEST(PixelStyleFramesTest, RowBandsCoverEveryRowOnce) {
  // A single row with a million pixels is large enough to split but has only one row to hand out.
  for (const auto& [rows, pixels] :
       {std::pair{1, 1LL << 20}, std::pair{7, 7LL}, std::pair{901, 901LL * 613}}) {
    // Counts visits per row: a gap would leave 0 and an overlap 2, so only 1 passes.
    std::vector<int> seen(static_cast<std::size_t>(rows));
    raster::ForRowBands(rows, pixels, [&](int first, int end) {
      for (int r = first; r < end; ++r) ++seen[static_cast<std::size_t>(r)];
    });
    EXPECT_EQ(std::count(seen.begin(), seen.end(), 1), rows) << rows << " rows";
    // 5000 is more than the largest row count, 901, so a chunk longer than the frame is covered
    // too.
    for (const int chunk : {1, 64, 5000}) {
      // Atomic, so counts stay right even if two threads take the same row.
      std::vector<std::atomic<int>> taken(static_cast<std::size_t>(rows));
      raster::ForRowChunks(rows, pixels, chunk, [&](int first, int end) {
        for (int r = first; r < end; ++r) ++taken[static_cast<std::size_t>(r)];
      });
      EXPECT_EQ(std::count_if(taken.begin(), taken.end(), [](const auto& t) { return t == 1; }),
                rows)
          << rows << " rows in chunks of " << chunk;
    }
  }
}

}  // namespace
