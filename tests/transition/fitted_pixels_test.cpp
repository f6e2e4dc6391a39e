// A photograph loaded and fitted to windows of several sizes by every size mode, pinned as
// checksums taken before loading and fitting were made faster: a faster way must give the same
// bytes.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/codecs/codec_fixture.h"
#include "platform/os/files.h"
#include "support/picture_encoders.h"
#include "support/pixel_checksum.h"
#include "support/temp_env.h"
#include "transition/picture_container.h"
#include "transition/picture_loading.h"
#include "transition/picture_preparation.h"

namespace {

constexpr raster::Color kColor = 0x00204080;
// The photo as decoded.
constexpr std::uint64_t kLoadedSum = 0x12c14d5102a93e1b;

// One expected result. Width and Height are those of the fitted picture, not of the window, and
// the scaled side drops its fraction: in a 160 x 120 window the photo's height is 203 x 160 / 301
// = 107.9, pinned as 107.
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

// Fits the same photo in two ways for each pin: from the full decoded picture, and straight from
// the file. Both are held to the same stored sum, so neither can drift even if the two still agree
// with each other.
TEST(FittedPixelsTest, APhotoLoadsAndFitsToThePinnedPixels) {
  TempEnv env;
  const std::string path = env.Path("photo.jpg");
  std::filesystem::copy_file(FixturePath("photo.jpg"), path);
  PictureContainer loaded;
  LoadGraphicFile(kColor, loaded, path);
  ASSERT_TRUE(loaded.HasGraphic());
  // Checked before any fitting, so a difference that comes from decoding shows up here and is not
  // mistaken for one in the scaling. The pins that leave the photo at 301 x 203 expect this same
  // sum.
  EXPECT_EQ(PixelChecksum(loaded.Graphic()), kLoadedSum)
      << std::hex << "0x" << PixelChecksum(loaded.Graphic());
  for (const Pin& pin : kPins) {
    const raster::Bitmap24 fitted =
        FitLoadedPicture(loaded.Graphic(), pin.Window, pin.SizeMode, kColor);
    SCOPED_TRACE(std::to_string(pin.Window.Width) + "x" + std::to_string(pin.Window.Height) +
                 " mode " + std::to_string(pin.SizeMode));
    EXPECT_EQ(fitted.Width(), pin.Width);
    EXPECT_EQ(fitted.Height(), pin.Height);
    EXPECT_EQ(PixelChecksum(fitted), pin.Sum) << std::hex << "0x" << PixelChecksum(fitted);
    // Scaled as it is decoded, without the full-size picture.
    const std::optional<raster::Bitmap24> direct =
        LoadFittedPicture(kColor, path, pin.Window, pin.SizeMode);
    // Stops the test here when there is no picture, because the lines below dereference the
    // optional.
    ASSERT_TRUE(direct.has_value());
    EXPECT_EQ(direct->Width(), pin.Width);
    EXPECT_EQ(direct->Height(), pin.Height);
    EXPECT_EQ(PixelChecksum(*direct), pin.Sum) << std::hex << "0x" << PixelChecksum(*direct);
  }
}

// Noise in every channel, so a row or a pixel out of place changes the sum.
testenc::RgbaPicture Noise(int width, int height) {
  // The generator is written out with a fixed seed, so the same picture comes out on every run and
  // a failure can be repeated.
  std::vector<std::array<int, 4>> pixels;
  std::uint32_t state = 12345;
  for (int i = 0; i < width * height; ++i) {
    std::array<int, 4> p{0, 0, 0, 255};
    for (int c = 0; c < 3; ++c) {
      // Unsigned arithmetic wraps at 32 bits by definition, which the generator relies on. The top
      // byte is taken because the low bits of such a sequence repeat after short periods. From
      // 12345 the first state is 87628868, and shifted right by 24 that gives 5.
      state = state * 1664525u + 1013904223u;
      p[static_cast<std::size_t>(c)] = static_cast<int>(state >> 24);
    }
    pixels.push_back(p);
  }
  return testenc::MakePicture(width, height, pixels);
}

// Needs no stored sums: the picture loaded in full and then fitted is the reference for the one
// scaled during decoding. That lets it cover many more files, windows and modes than the pins do.
TEST(FittedPixelsTest, ScaledWhileDecodingGivesThePixelsOfTheLoadedPictureFitted) {
  TempEnv env;
  std::vector<std::string> paths;
  for (const char* fixture : {"photo.jpg", "block_progressive.jpg", "block_cmyk.jpg",
                              "block_rotated.jpg", "pattern.png"}) {
    paths.push_back(env.Path(fixture));
    std::filesystem::copy_file(FixturePath(fixture), paths.back());
  }
  // Colours of another space, converted row by row; and odd sizes.
  paths.push_back(env.Path("p3.jpg"));
  ASSERT_TRUE(os::WriteFileBytes(paths.back(),
                                 testenc::EncodeJpeg(Noise(75, 53), testenc::DisplayP3Profile())));
  paths.push_back(env.Path("tall.jpeg"));
  ASSERT_TRUE(os::WriteFileBytes(paths.back(), testenc::EncodeJpeg(Noise(31, 211), "")));
  // The windows run from far smaller than the pictures to larger than the generated ones. In 5 x 3
  // the 31 x 211 picture scales to a width of 3 x 31 / 211, less than one pixel, so the smallest
  // sizes are compared too.
  const WindowSize windows[] = {{160, 120}, {11, 7}, {23, 40}, {5, 3}, {640, 480}};
  for (const std::string& path : paths) {
    PictureContainer loaded;
    LoadGraphicFile(kColor, loaded, path);
    ASSERT_TRUE(loaded.HasGraphic()) << path;
    for (const WindowSize window : windows)
      for (std::uint8_t mode : {smOptimization, smOriginalSize, smStretchToScreen}) {
        SCOPED_TRACE(path + " " + std::to_string(window.Width) + "x" +
                     std::to_string(window.Height) + " mode " + std::to_string(mode));
        const raster::Bitmap24 expected = FitLoadedPicture(loaded.Graphic(), window, mode, kColor);
        const std::optional<raster::Bitmap24> direct =
            LoadFittedPicture(kColor, path, window, mode);
        ASSERT_TRUE(direct.has_value());
        EXPECT_EQ(direct->Width(), expected.Width());
        EXPECT_EQ(direct->Height(), expected.Height());
        EXPECT_EQ(PixelChecksum(*direct), PixelChecksum(expected));
      }
  }
}

// A missing .jpg gives an empty result without an exception, while a missing .png throws. Callers
// therefore have to handle both an empty optional and PictureLoadError.
TEST(FittedPixelsTest, ScaledWhileDecodingFailsAsLoadingDoes) {
  TempEnv env;
  EXPECT_FALSE(LoadFittedPicture(kColor, env.Path("gone.jpg"), {160, 120}, smOptimization));
  EXPECT_THROW(LoadFittedPicture(kColor, env.Path("gone.png"), {160, 120}, smOptimization),
               PictureLoadError);
  const std::string cut = env.Path("cut.jpg");
  const std::string whole = ReadFixture("photo.jpg");
  // Half of a real JPEG begins as a proper file and then runs out of data. The load has to throw
  // instead of handing back a partly decoded picture.
  ASSERT_TRUE(os::WriteFileBytes(cut, whole.substr(0, whole.size() / 2)));
  EXPECT_THROW(LoadFittedPicture(kColor, cut, {160, 120}, smOptimization), PictureLoadError);
}

}  // namespace
