#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "effects/compose_frame.h"
#include "effects/effect_list.h"
#include "effects/frame_fixture.h"
#include "effects/shaped_styles.h"
#include "effects/transition_seed.h"
#include "util/random.h"

namespace {

// The first row where two frames differ, or -1.
int FirstDifferentRow(const raster::Bitmap24& a, const raster::Bitmap24& b) {
  for (int y = 0; y < a.Height(); ++y)
    if (std::memcmp(a.Scanline(y), b.Scanline(y), static_cast<std::size_t>(a.Width()) * 3) != 0)
      return y;
  return -1;
}

// Between the ends the region, pixel and block-move styles draw a frame in one pass, reading
// the old picture where it is. A handler that draws before the new picture makes them copy the
// whole old picture into the frame first and draw on that, the plain way; both must give the
// same bytes, at every progress, run forward and backward over frames left by the one before.
TEST(OnePassFrameTest, OnePassFramesAreTheFramesDrawnOverACopyOfTheOldPicture) {
  const int sizes[][2] = {{97, 61}, {61, 97}, {23, 7}, {1, 1}, {2, 3}, {9, 1}};
  for (const auto& size : sizes) {
    const int w = size[0], h = size[1];
    const raster::Bitmap24 oldPicture = NoisePicture(w, h, 0x01D);
    const raster::Bitmap24 newPicture = NoisePicture(w, h, 0x2E7);
    for (int style = kFirstShapedStyle; style <= kLastStyle; ++style) {
      SetTransitionSeed(0x5EED0000u + static_cast<std::uint32_t>(style));
      for (bool reverse : {false, true}) {
        raster::Bitmap24 onePass = oldPicture, plain = oldPicture;
        for (int i = 1; i <= 99; ++i) {
          const int progress = reverse ? 100 - i : i;
          const std::uint32_t seed = 0xC0FFEEu + static_cast<std::uint32_t>(style * 101 + i);
          auto compose = [&](raster::Bitmap24& screen, bool handler) {
            SetRandomState(seed);
            FrameContext frame{.Style = style,
                               .Progress = progress,
                               .Step = 1 + i % 9,
                               .OldBitmap = oldPicture,
                               .NewBitmap = newPicture,
                               .ScreenBitmap = screen};
            if (handler) frame.OnBeforeNewFrame = [](const raster::Bitmap24&, raster::Bitmap24&) {};
            ComposeFrame(frame);
          };
          compose(onePass, false);
          compose(plain, true);
          ASSERT_EQ(FirstDifferentRow(onePass, plain), -1)
              << "style " << style << " " << w << "x" << h << " progress " << progress
              << (reverse ? " backward" : " forward");
        }
      }
    }
  }
}

}  // namespace
