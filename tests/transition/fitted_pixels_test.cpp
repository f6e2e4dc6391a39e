// A photograph loaded and fitted to windows of several sizes by every size mode, pinned as
// checksums taken before loading and fitting were made faster: a faster way must give the same
// bytes.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/codecs/codec_fixture.h"
#include "support/temp_env.h"
#include "transition/picture_container.h"
#include "transition/picture_loading.h"
#include "transition/picture_preparation.h"

namespace {

constexpr raster::Color kColor = 0x00204080;
// The photo as decoded.
constexpr std::uint64_t kLoadedSum = 0x12c14d5102a93e1b;

std::uint64_t Checksum(const raster::Bitmap24& picture) {
  std::uint64_t sum = 0xCBF29CE484222325ull;
  for (int y = 0; y < picture.Height(); ++y) {
    const std::uint8_t* row = picture.Scanline(y);
    for (int i = 0; i < picture.Width() * 3; ++i) sum = (sum ^ row[i]) * 0x100000001B3ull;
  }
  return sum;
}

struct Pin {
  WindowSize Window;
  std::uint8_t SizeMode;
  int Width, Height;
  std::uint64_t Sum;
};

// The 301 x 203 photo shrunk on both axes, at odd sizes, far shrunk (many source pixels per
// pixel), enlarged, cropped and left as it is.
constexpr Pin kPins[] = {
    {{160, 120}, smOptimization, 160, 107, 0x22aed68dcb0e8be6},
    {{160, 120}, smStretchToScreen, 160, 107, 0x22aed68dcb0e8be6},
    {{160, 120}, smOriginalSize, 160, 120, 0xdea3f6b38f214e66},
    {{97, 61}, smOptimization, 90, 61, 0xbf25994a63b3f60f},
    {{53, 211}, smOptimization, 53, 35, 0x101fd46c240d7ed},
    {{17, 9}, smStretchToScreen, 13, 9, 0x19b7301a3b43d09f},
    {{640, 480}, smOptimization, 301, 203, kLoadedSum},
    {{640, 480}, smStretchToScreen, 640, 431, 0x39f73a62d2f72e67},
    {{473, 229}, smStretchToScreen, 339, 229, 0xf64999b78f6f6c14},
    {{640, 480}, smOriginalSize, 301, 203, kLoadedSum},
};

TEST(FittedPixelsTest, APhotoLoadsAndFitsToThePinnedPixels) {
  TempEnv env;
  const std::string path = env.Path("photo.jpg");
  std::filesystem::copy_file(FixturePath("photo.jpg"), path);
  PictureContainer loaded;
  LoadGraphicFile(kColor, loaded, path);
  ASSERT_TRUE(loaded.HasGraphic());
  EXPECT_EQ(Checksum(loaded.Graphic()), kLoadedSum)
      << std::hex << "0x" << Checksum(loaded.Graphic());
  for (const Pin& pin : kPins) {
    const raster::Bitmap24 fitted =
        FitLoadedPicture(loaded.Graphic(), pin.Window, pin.SizeMode, kColor);
    SCOPED_TRACE(std::to_string(pin.Window.Width) + "x" + std::to_string(pin.Window.Height) +
                 " mode " + std::to_string(pin.SizeMode));
    EXPECT_EQ(fitted.Width(), pin.Width);
    EXPECT_EQ(fitted.Height(), pin.Height);
    EXPECT_EQ(Checksum(fitted), pin.Sum) << std::hex << "0x" << Checksum(fitted);
  }
}

}  // namespace
