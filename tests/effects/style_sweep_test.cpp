#include <gtest/gtest.h>

#include "effects/frame_fixture.h"

namespace {

// Styles that mix the two pictures' channels instead of showing one of them per pixel.
bool Blends(int style) { return style == 118 || style == 168 || style == 172; }

// Every style at every sort of size, down to single rows and columns: frames stay inside the
// bitmaps (the sanitizer build checks each access), every pixel comes from one of the two
// pictures, and the last frame is the new picture.
TEST(StyleSweepTest, EveryStyleAtTinyAndOddSizes) {
  const int sizes[][2] = {{1, 1}, {1, 9}, {9, 1}, {2, 3}, {23, 7}, {7, 23}, {41, 41}};
  for (const auto& size : sizes) {
    Pictures pictures(size[0], size[1]);
    for (int style = 1; style <= 172; ++style) {
      SCOPED_TRACE(testing::Message() << size[0] << "x" << size[1] << " style " << style);
      for (int progress : {1, 7, 33, 50, 67, 93, 99}) {
        const raster::Bitmap24& frame = pictures.Compose(style, progress);
        if (Blends(style)) continue;
        for (int y = 0; y < frame.Height(); ++y)
          for (int x = 0; x < frame.Width(); ++x) {
            const int tag = PositionTag(frame.Pixel(x, y));
            ASSERT_TRUE(tag == 0x40 || tag == 0x80) << progress << " at " << x << "," << y;
          }
      }
      EXPECT_TRUE(SamePixels(pictures.Compose(style, 100), pictures.newPicture));
    }
  }
}

}  // namespace
