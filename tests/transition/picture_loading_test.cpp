/*
 * Loads small fixture files under chosen names and checks what ends up in the picture container,
 * or that it is left alone. Each test copies its fixtures into its own temporary directory,
 * because the name, and not just the content, affects how a file is loaded. Tests of failure start
 * from a container that already shows a known picture and afterwards check that it is still there.
 */
#include "transition/picture_loading.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/codecs/codec_fixture.h"
#include "support/temp_env.h"

namespace {

// Its three colour bytes all differ, so channels in the wrong order would be noticed.
constexpr raster::Color kColor = 0x00204080;  // the component's Color

class PictureLoadingTest : public ::testing::Test {
 protected:
  // A copy of a fixture under another name.
  std::string Copy(const std::string& fixture, const std::string& name) {
    const std::string path = env_.Path(name);
    // Overwriting lets one test reuse a name. Without it copy_file reports an error when the
    // target exists, as it would for PHOTO.JPG and Photo.Jpg on a file system that ignores case.
    std::filesystem::copy_file(FixturePath(fixture), path,
                               std::filesystem::copy_options::overwrite_existing);
    return path;
  }

  // A container that already shows a 7x7 picture.
  static PictureContainer Previous() {
    PictureContainer picture;
    raster::Bitmap24 bitmap(7, 7);
    bitmap.Fill(0x00ABCDEF);
    picture.SetGraphic(std::move(bitmap));
    return picture;
  }

  static void ExpectPrevious(const PictureContainer& picture) {
    ASSERT_TRUE(picture.HasGraphic());
    EXPECT_EQ(picture.Graphic().Width(), 7);
    EXPECT_EQ(picture.Graphic().Pixel(3, 3), 0x00ABCDEFu);
  }

  TempEnv env_;
};

TEST_F(PictureLoadingTest, JpegNamesInAnyCaseAndTheRegistryNamesLoad) {
  for (const char* name : {"PHOTO.JPG", "photo.jpeg", "Photo.Jpg", "photo.jpe", "photo.JFIF"}) {
    // Starting from the 7 x 7 picture makes the 24 x 16 check prove a real replacement; a load
    // that quietly did nothing would fail it.
    PictureContainer picture = Previous();
    LoadGraphicFile(kColor, picture, Copy("block.jpg", name));
    ASSERT_TRUE(picture.HasGraphic()) << name;
    EXPECT_EQ(picture.Graphic().Width(), 24) << name;
    EXPECT_EQ(picture.Graphic().Height(), 16) << name;
    // JPEG is lossy, so the red may be off by a little; the PNG and icon checks below allow no
    // difference.
    EXPECT_TRUE(ColorNear(picture.Graphic().Pixel(4, 4), Rgb(255, 0, 0), 12)) << name;
  }
}

TEST_F(PictureLoadingTest, TransparencyTakesTheComponentColor) {
  for (const char* fixture : {"alpha.png", "alpha.ico"}) {
    PictureContainer picture;
    LoadGraphicFile(kColor, picture, Copy(fixture, fixture));
    ASSERT_TRUE(picture.HasGraphic()) << fixture;
    EXPECT_TRUE(ColorNear(picture.Graphic().Pixel(1, 0), kColor, 0)) << fixture;
    EXPECT_TRUE(ColorNear(picture.Graphic().Pixel(1, 1), kColor, 0)) << fixture;
    EXPECT_TRUE(ColorNear(picture.Graphic().Pixel(0, 0), Rgb(255, 0, 0), 0)) << fixture;
  }
}

TEST_F(PictureLoadingTest, AnimatedGifShowsItsFirstImage) {
  PictureContainer picture;
  LoadGraphicFile(kColor, picture, Copy("pattern_animated.gif", "moving.gif"));
  ASSERT_TRUE(picture.HasGraphic());
  EXPECT_EQ(picture.Graphic().Pixel(0, 0), Rgb(255, 0, 0));  // the second image is the negative
  EXPECT_EQ(picture.Graphic().Pixel(4, 0), Rgb(0, 0, 0));
}

// Only this quiet case is free of an exception: the next test expects one for a missing .png and
// even for a missing .jpe.
TEST_F(PictureLoadingTest, MissingJpegLeavesThePicture) {
  PictureContainer picture = Previous();
  EXPECT_NO_THROW(LoadGraphicFile(kColor, picture, env_.Path("gone.jpg")));
  ExpectPrevious(picture);
}

TEST_F(PictureLoadingTest, OtherFailuresRaiseAndKeepThePreviousPicture) {
  const std::string damaged = env_.Path("damaged.jpg");
  std::filesystem::copy_file(FixturePath("pattern.png"), damaged);  // not a JPEG
  // These are missing files, names without a picture extension, and content that does not match
  // its extension. The container is made anew for each path, so one failure cannot hide the damage
  // of another.
  for (const std::string& path :
       {env_.Path("gone.png"), env_.Path("gone.jpe"), Copy("pattern.png", "notes.txt"),
        Copy("pattern.png", "noextension"), Copy("pattern.bmp", "bitmap.png"), damaged}) {
    PictureContainer picture = Previous();
    EXPECT_THROW(LoadGraphicFile(kColor, picture, path), PictureLoadError) << path;
    ExpectPrevious(picture);
  }
}

}  // namespace
