/*
 * Decodes good picture files and compares their pixels with known colours, then checks the edges
 * of the interface: which extensions are registered, which failure is reported and what happens to
 * the bitmap passed in. The parameterised tests run one body over a table of files, looking at
 * whole patterns for opaque pictures, blended pixels for alpha and block centres for JPEG. Decode
 * receives the extension apart from the path, and several tests rely on that extension choosing
 * the decoder. The last test calls JpegExifOrientation directly on bytes.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/codecs/codec_fixture.h"
#include "platform/codecs/codecs.h"
#include "platform/codecs/exif_orientation.h"
#include "support/temp_env.h"
#include "support/test_file.h"

namespace {

using codecs::Decode;
using codecs::DecodeResult;

constexpr raster::Color kBackground = 0x00336699;  // R 0x99, G 0x66, B 0x33

struct OpaqueCase {
  const char* File;
  const char* Extension;
  int Tolerance;
  // The interlaced GIF uses 3, which gives 9 rows: enough for all four interlace passes to carry
  // some (0 and 8, then 4, then 2 and 6, then the odd ones).
  int RowRepeat = 1;  // each pattern row stands this many times
};

class OpaquePatternTest : public ::testing::TestWithParam<OpaqueCase> {};

TEST_P(OpaquePatternTest, DecodesEveryPixel) {
  const OpaqueCase& c = GetParam();
  raster::Bitmap24 out;
  ASSERT_EQ(Decode(FixturePath(c.File), c.Extension, kBackground, out), DecodeResult::Decoded)
      << c.File;
  ASSERT_EQ(out.Width(), kPatternWidth);
  ASSERT_EQ(out.Height(), kPatternHeight * c.RowRepeat);
  for (int y = 0; y < out.Height(); ++y) {
    for (int x = 0; x < kPatternWidth; ++x) {
      // Integer division folds repeated rows together: with RowRepeat 3, y = 7 and x = 2 give 7 /
      // 3 * 5 + 2 = 12, the entry {60, 180, 75}.
      const auto& p = kPattern[y / c.RowRepeat * kPatternWidth + x];
      EXPECT_TRUE(ColorNear(out.Pixel(x, y), Rgb(p[0], p[1], p[2]), c.Tolerance))
          << c.File << " at " << x << "," << y;
    }
  }
}

// Some rows pass an extension other than the file's own, such as .VDA for a .tga file, which
// covers the alternative names too.
INSTANTIATE_TEST_SUITE_P(
    Formats, OpaquePatternTest,
    ::testing::Values(OpaqueCase{"pattern.bmp", ".BMP", 0}, OpaqueCase{"pattern_8bit.bmp", ".BMP", 0},
                      OpaqueCase{"pattern_rle8.rle", ".RLE", 0},
                      OpaqueCase{"pattern_rle4.rle", ".RLE", 0},
                      OpaqueCase{"pattern_topdown.dib", ".DIB", 0},
                      OpaqueCase{"pattern.tga", ".TGA", 0}, OpaqueCase{"pattern_rle.tga", ".TGA", 0},
                      OpaqueCase{"pattern_mapped.tga", ".VDA", 0},
                      OpaqueCase{"pattern.pcx", ".PCX", 0}, OpaqueCase{"pattern_8bit.pcx", ".PCC", 0},
                      OpaqueCase{"pattern.sgi", ".SGI", 0}, OpaqueCase{"pattern_rle.rgb", ".RGB", 0},
                      OpaqueCase{"pattern.ppm", ".PPM", 0}, OpaqueCase{"pattern_plain.ppm", ".PPM", 0},
                      OpaqueCase{"pattern.psd", ".PSD", 0}, OpaqueCase{"pattern_rle.psd", ".PDD", 0},
                      OpaqueCase{"pattern.tif", ".TIF", 0}, OpaqueCase{"pattern.eps", ".EPS", 0},
                      OpaqueCase{"pattern.png", ".PNG", 0}, OpaqueCase{"pattern_16bit.png", ".PNG", 0},
                      OpaqueCase{"pattern_palette.png", ".PNG", 0},
                      OpaqueCase{"pattern.gif", ".GIF", 0},
                      OpaqueCase{"pattern_interlaced.gif", ".GIF", 0, 3},
                      // The second frame is the negative: only the first may show.
                      OpaqueCase{"pattern_animated.gif", ".GIF", 0},
                      // Six-bit palette entries.
                      OpaqueCase{"pattern.cel", ".CEL", 4},
                      // The HEIF encoders round by one even when lossless.
                      OpaqueCase{"pattern.webp", ".WEBP", 0}, OpaqueCase{"pattern.heic", ".HEIC", 1},
                      OpaqueCase{"pattern.avif", ".AVIF", 1}, OpaqueCase{"pattern.jxl", ".JXL", 0}));

struct AlphaCase {
  const char* File;
  const char* Extension;
  bool OnOffOnly;  // the format keeps only fully transparent or opaque pixels
};

class TransparencyTest : public ::testing::TestWithParam<AlphaCase> {};

TEST_P(TransparencyTest, TransparentPartsTakeTheBackground) {
  const AlphaCase& c = GetParam();
  raster::Bitmap24 out;
  ASSERT_EQ(Decode(FixturePath(c.File), c.Extension, kBackground, out), DecodeResult::Decoded)
      << c.File;
  ASSERT_EQ(out.Width(), kAlphaWidth);
  ASSERT_EQ(out.Height(), kAlphaHeight);
  for (int y = 0; y < kAlphaHeight; ++y) {
    for (int x = 0; x < kAlphaWidth; ++x) {
      const auto& p = kAlpha[y * kAlphaWidth + x];
      // Of the six pixels this skips the two with alpha 128 and 64. Both fully transparent ones
      // are still checked, where a hidden colour such as the green of {0, 255, 0, 0} must not
      // show.
      if (c.OnOffOnly && p[3] != 0 && p[3] != 255) continue;
      EXPECT_TRUE(ColorNear(out.Pixel(x, y), OnBackground(p, kBackground), 2))
          << c.File << " at " << x << "," << y;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Formats, TransparencyTest,
                         ::testing::Values(AlphaCase{"alpha.png", ".PNG", false},
                                           AlphaCase{"alpha_16bit.png", ".PNG", false},
                                           AlphaCase{"alpha.tif", ".TIFF", false},
                                           AlphaCase{"alpha.ico", ".ICO", false},
                                           AlphaCase{"alpha.tga", ".TGA", false},
                                           AlphaCase{"alpha.gif", ".GIF", true}));

// block*.jpg: 8x8 blocks, red green blue over yellow cyan magenta.
struct JpegCase {
  const char* File;
  // Lossy coding shifts colours, so none of the variants asks for exact pixels; the CMYK file gets
  // twice the room, 24 against 12.
  int Tolerance;
};

class JpegTest : public ::testing::TestWithParam<JpegCase> {};

TEST_P(JpegTest, DecodesTheBlocks) {
  raster::Bitmap24 out;
  ASSERT_EQ(Decode(FixturePath(GetParam().File), ".JPG", kBackground, out), DecodeResult::Decoded);
  ASSERT_EQ(out.Width(), 24);
  ASSERT_EQ(out.Height(), 16);
  const raster::Color want[2][3] = {{Rgb(255, 0, 0), Rgb(0, 255, 0), Rgb(0, 0, 255)},
                                    {Rgb(255, 255, 0), Rgb(0, 255, 255), Rgb(255, 0, 255)}};
  for (int by = 0; by < 2; ++by) {
    for (int bx = 0; bx < 3; ++bx) {
      // Samples the block centres, x = 4, 12, 20 and y = 4, 12, away from the edges where JPEG
      // coding may blur neighbouring colours.
      EXPECT_TRUE(ColorNear(out.Pixel(bx * 8 + 4, by * 8 + 4), want[by][bx], GetParam().Tolerance))
          << GetParam().File << " block " << bx << "," << by;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Variants, JpegTest,
                         ::testing::Values(JpegCase{"block.jpg", 12},
                                           JpegCase{"block_progressive.jpg", 12},
                                           JpegCase{"block_cmyk.jpg", 24}));

TEST(JpegOrientationTest, ExifOrientationTurnsThePicture) {
  // Orientation 6: the stored picture is shown turned a quarter clockwise.
  raster::Bitmap24 out;
  ASSERT_EQ(Decode(FixturePath("block_rotated.jpg"), ".JPEG", kBackground, out),
            DecodeResult::Decoded);
  ASSERT_EQ(out.Width(), 16);
  ASSERT_EQ(out.Height(), 24);
  // The stored left column, red over yellow, becomes the top row with its lower end first: yellow,
  // red. The middle and right columns follow as the second and third rows.
  const raster::Color want[3][2] = {{Rgb(255, 255, 0), Rgb(255, 0, 0)},
                                    {Rgb(0, 255, 255), Rgb(0, 255, 0)},
                                    {Rgb(255, 0, 255), Rgb(0, 0, 255)}};
  for (int by = 0; by < 3; ++by) {
    for (int bx = 0; bx < 2; ++bx) {
      EXPECT_TRUE(ColorNear(out.Pixel(bx * 8 + 4, by * 8 + 4), want[by][bx], 12))
          << "block " << bx << "," << by;
    }
  }
}

TEST(PnmTest, GreyAndBitmapVariants) {
  struct Case {
    std::string Bytes;
    std::string Extension;
    std::vector<int> Grey;
  };
  // In a bitmap a 1 is black, so 0 1 1 0 becomes 255, 0, 0, 255; packed, that is 0x60, as the 4
  // pixels fill the upper bits first. A maximum of 1000 is scaled to 255 with the fraction
  // dropped: 500 * 255 / 1000 = 127.5 gives 127. The binary samples are appended as single
  // characters because a zero byte inside a literal would end the string there.
  const std::vector<Case> cases = {
      {"P2\n# comment\n4 1\n255\n0 128 255 7\n", ".PGM", {0, 128, 255, 7}},
      {"P2 2 1 1000 1000 500\n", ".PGM", {255, 127}},
      {std::string("P5 3 1 255\n") + '\x00' + '\x80' + '\xff', ".PGM", {0, 128, 255}},
      {"P1\n4 1\n0 1 1 0\n", ".PBM", {255, 0, 0, 255}},
      {"P1 4 1 0110", ".PBM", {255, 0, 0, 255}},
      {std::string("P4\n4 1\n") + '\x60', ".PBM", {255, 0, 0, 255}},
  };
  for (const Case& c : cases) {
    const std::string path = WriteTestFile("picture.pnm", c.Bytes);
    raster::Bitmap24 out;
    ASSERT_EQ(Decode(path, c.Extension, kBackground, out), DecodeResult::Decoded) << c.Bytes;
    ASSERT_EQ(out.Width(), static_cast<int>(c.Grey.size()));
    for (int x = 0; x < out.Width(); ++x) {
      EXPECT_EQ(out.Pixel(x, 0), Rgb(c.Grey[x], c.Grey[x], c.Grey[x])) << c.Bytes << " at " << x;
    }
  }
}

// Lookup is exact: upper case, with the leading dot and nothing after the name. Being registered
// does not promise a decoder, as .EMF and .PSP show further down.
TEST(RegistryTest, ExtensionsOfTheRegisteredFormats) {
  for (const char* ext :
       {".BMP", ".DIB", ".RLE", ".ICO", ".WMF", ".EMF", ".JPG", ".JPEG", ".JPE", ".JFIF", ".GIF",
        ".TGA", ".VDA", ".ICB", ".VST", ".WIN", ".TIF", ".TIFF", ".FAX", ".EPS", ".PCX", ".PCC",
        ".SCR", ".RLA", ".RPF", ".SGI", ".RGB", ".RGBA", ".BW", ".PSD", ".PDD", ".PPM", ".PGM",
        ".PBM", ".CEL", ".PIC", ".PCD", ".CUT", ".PSP", ".PNG", ".WEBP", ".HEIC", ".HEIF", ".AVIF",
        ".JXL"}) {
    EXPECT_TRUE(codecs::IsRegisteredExtension(ext)) << ext;
  }
  for (const char* ext : {"", ".", ".TXT", ".jpg", ".JPG ", "JPG", ".JP2", ".WEBP2"}) {
    EXPECT_FALSE(codecs::IsRegisteredExtension(ext)) << ext;
  }
}

TEST(DecodeTest, FailuresLeaveTheBitmapAlone) {
  // One bitmap goes through all the failing calls, so the checks at the end cover each of them: a
  // decoder that resized it or painted that pixel before failing would be caught there.
  raster::Bitmap24 out(2, 2);
  out.Fill(0x123456);
  EXPECT_EQ(Decode(FixturePath("no_such_file.png"), ".PNG", kBackground, out),
            DecodeResult::FileMissing);
  EXPECT_EQ(Decode(FixturePath("pattern.png"), ".TXT", kBackground, out),
            DecodeResult::UnknownFormat);
  // The extension decides: a PNG named as a bitmap is no bitmap.
  EXPECT_EQ(Decode(FixturePath("pattern.png"), ".BMP", kBackground, out), DecodeResult::Damaged);
  // An empty name leaves the path of the fixtures folder itself, and a folder counts as a missing
  // file.
  EXPECT_EQ(Decode(FixturePath(""), ".PNG", kBackground, out), DecodeResult::FileMissing);
  ASSERT_EQ(out.Width(), 2);
  EXPECT_EQ(out.Pixel(1, 1), 0x123456u);
}

}  // namespace

namespace {

TEST(ImagingLibraryTest, MetafileAndDrHaloPictures) {
  raster::Bitmap24 out;
  ASSERT_EQ(Decode(FixturePath("red.wmf"), ".WMF", kBackground, out), DecodeResult::Decoded);
  EXPECT_EQ(out.Width(), 50);
  EXPECT_EQ(out.Height(), 30);
  EXPECT_TRUE(ColorNear(out.Pixel(25, 15), Rgb(255, 0, 0), 0));

  // Without a palette file the colour indices are grey levels.
  ASSERT_EQ(Decode(FixturePath("grey.cut"), ".CUT", kBackground, out), DecodeResult::Decoded);
  ASSERT_EQ(out.Width(), 4);
  ASSERT_EQ(out.Height(), 2);
  const int grey[2][4] = {{0, 85, 170, 255}, {200, 200, 200, 200}};
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 4; ++x) EXPECT_EQ(out.Pixel(x, y), Rgb(grey[y][x], grey[y][x], grey[y][x]));
  }
}

// A picture is read by the coder its extension names, whatever it holds and whatever the
// working folder holds: PostScript named .wmf or .cut never reaches Ghostscript, even beside
// files whose names look like a coder prefix.
TEST(ImagingLibraryTest, TheExtensionsCoderReadsThePictureAndNothingElse) {
  TempEnv env;
  const std::string postScript =
      "%!PS-Adobe-3.0\n%%BoundingBox: 0 0 20 20\n0 0 moveto 20 20 lineto stroke showpage\n";
  for (const char* name : {"WMF:picture", "CUT:picture", "picture.wmf", "picture.cut"}) {
    std::ofstream(env.Path(name), std::ios::binary) << postScript;
  }
  char previous[4096];
  ASSERT_NE(getcwd(previous, sizeof previous), nullptr);
  // The names with a colon look like a coder prefix only when taken relative to the working
  // folder, so the temporary folder has to be that folder while Decode runs.
  ASSERT_EQ(chdir(env.Root().c_str()), 0);
  raster::Bitmap24 out;
  const DecodeResult asMetafile = Decode(env.Path("picture.wmf"), ".WMF", kBackground, out);
  const DecodeResult asDrHalo = Decode(env.Path("picture.cut"), ".CUT", kBackground, out);
  // The folder is restored before the results are checked, as it belongs to the whole process and
  // later tests would inherit it.
  ASSERT_EQ(chdir(previous), 0);
  EXPECT_EQ(asMetafile, DecodeResult::Damaged);
  EXPECT_EQ(asDrHalo, DecodeResult::Damaged);
}

TEST(ImagingLibraryTest, FormatsWithoutADecoderFailAsUnknown) {
  raster::Bitmap24 out;
  // The file is one that decodes as .PNG elsewhere, so the answer comes from the extension, not
  // from a missing file or damaged data.
  EXPECT_EQ(Decode(FixturePath("pattern.png"), ".EMF", kBackground, out), DecodeResult::UnknownFormat);
  EXPECT_EQ(Decode(FixturePath("pattern.png"), ".PSP", kBackground, out), DecodeResult::UnknownFormat);
}

}  // namespace

namespace {

TEST(ExifOrientationTest, ReadsTheOrientationEntryOrAnswersOne) {
  // The bytes are built from a pointer into the string, so they are used within the same
  // expression, while a temporary string still lives.
  auto bytesOf = [](const std::string& s) {
    return codecs::Bytes(reinterpret_cast<const std::uint8_t*>(s.data()), s.size());
  };
  EXPECT_EQ(codecs::JpegExifOrientation(bytesOf(ReadFixture("block_rotated.jpg"))), 6);
  EXPECT_EQ(codecs::JpegExifOrientation(bytesOf(ReadFixture("block.jpg"))), 1);
  // Big-endian EXIF, orientation 8.
  const std::string exif = std::string("Exif\0\0MM\0*\0\0\0\x08\0\x01\x01\x12\0\x03\0\0\0\x01\0\x08\0\0", 28);
  // The segment length counts its own two bytes: 28 + 2 = 30, high byte 0 and low byte 0x1E. A
  // single cast character is enough only while the sum stays under 256. Both literals are given
  // explicit lengths because they contain zero bytes.
  const std::string jpeg = std::string("\xFF\xD8\xFF\xE1\0", 5) + static_cast<char>(exif.size() + 2) +
                           exif + "\xFF\xD9";
  // The value 8 sits in the entry with tag 0x0112, type 3 and count 1. The cut copy tried next
  // keeps 6 bytes of JPEG and 14 of EXIF, so it ends right before the directory's entry count
  // while the segment still claims 30 bytes.
  EXPECT_EQ(codecs::JpegExifOrientation(bytesOf(jpeg)), 8);
  // Cut inside the block, and no JPEG at all.
  EXPECT_EQ(codecs::JpegExifOrientation(bytesOf(jpeg.substr(0, 20))), 1);
  EXPECT_EQ(codecs::JpegExifOrientation(bytesOf("GIF89a")), 1);
}

}  // namespace
