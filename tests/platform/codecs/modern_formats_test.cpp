/*
 * Small known pictures are encoded in memory, written to a test file and read back through
 * codecs::Decode, and the decoded pixels are compared with the tables the pictures were made from.
 * ModernWriters supplies the formats the general tests loop over, so an entry added there joins
 * the plain, transparency and profile tests at once. ExpectPattern takes the expected colour as a
 * function, which lets one pixel loop serve both untouched pictures and those converted through a
 * colour profile. Animations and turned HEIF pictures have their own case lists.
 */
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "platform/codecs/codec_fixture.h"
#include "platform/codecs/codecs.h"
#include "support/picture_encoders.h"
#include "support/test_file.h"

namespace {

using codecs::Decode;
using codecs::DecodeResult;
using testenc::HeifCodec;
using testenc::RgbaPicture;

// Red sits in the lowest byte. The three channels differ, so blending that swaps red and blue
// gives a visibly wrong result.
constexpr raster::Color kBackground = 0x00336699;  // R 0x99, G 0x66, B 0x33

RgbaPicture Pattern() {
  std::vector<std::array<int, 4>> rgba;
  for (const auto& p : kPattern) rgba.push_back({p[0], p[1], p[2], 255});
  return testenc::MakePicture(kPatternWidth, kPatternHeight, rgba);
}

// The pattern's negative: a frame that must never show.
RgbaPicture Negative() {
  RgbaPicture p = Pattern();
  for (std::size_t i = 0; i < p.Pixels.size(); ++i) {
    // Every fourth byte is alpha and stays at 255, so the negative is as opaque as the pattern. A
    // stored 200 becomes 55, while 127 becomes 128, so it is the colours away from mid grey that
    // tell the two frames apart.
    if (i % 4 != 3) p.Pixels[i] = static_cast<std::uint8_t>(255 - p.Pixels[i]);
  }
  return p;
}

RgbaPicture Alpha() {
  return testenc::MakePicture(kAlphaWidth, kAlphaHeight, {kAlpha.begin(), kAlpha.end()});
}

// The extension goes both into the file name and to Decode, so the two agree. It carries its own
// dot, as in ".WEBP".
DecodeResult DecodeBytes(const std::string& bytes, const std::string& extension,
                         raster::Bitmap24& out) {
  return Decode(WriteTestFile("picture" + extension, bytes), extension, kBackground, out);
}

// Each of today's formats, written losslessly, with a profile when one is given.
struct Writer {
  const char* Extension;
  std::function<std::string(const RgbaPicture&, const std::string& icc)> Write;
};

const std::vector<Writer>& ModernWriters() {
  // Built on the first call and kept for the rest of the run, so the returned reference stays
  // valid in the callers' loops.
  static const std::vector<Writer> writers = {
      {".WEBP",
       [](const RgbaPicture& p, const std::string& icc) { return testenc::EncodeWebp(p, icc); }},
      {".HEIC",
       [](const RgbaPicture& p, const std::string& icc) {
         // The 1 and the 0 ask for neither a turn property nor an EXIF orientation, the same
         // values HeifPicturesAreTurnedOnce uses to switch each one off.
         return testenc::EncodeHeif(HeifCodec::Hevc, p, {icc, 1, 0, ""});
       }},
      {".AVIF",
       [](const RgbaPicture& p, const std::string& icc) {
         return testenc::EncodeHeif(HeifCodec::Av1, p, {icc, 1, 0, ""});
       }},
      {".JXL",
       [](const RgbaPicture& p, const std::string& icc) { return testenc::EncodeJxl({p}, icc); }},
  };
  return writers;
}

// The want function receives the stored red, green and blue and returns the colour the decoder
// should give. A failed size check returns from this helper before any pixel is read, but the
// calling test goes on.
void ExpectPattern(const raster::Bitmap24& out,
                   const std::function<raster::Color(int, int, int)>& want, int tolerance,
                   const std::string& what) {
  ASSERT_EQ(out.Width(), kPatternWidth) << what;
  ASSERT_EQ(out.Height(), kPatternHeight) << what;
  for (int y = 0; y < kPatternHeight; ++y) {
    for (int x = 0; x < kPatternWidth; ++x) {
      const auto& p = kPattern[y * kPatternWidth + x];
      EXPECT_TRUE(ColorNear(out.Pixel(x, y), want(p[0], p[1], p[2]), tolerance))
          << what << " at " << x << "," << y;
    }
  }
}

raster::Color AsStored(int r, int g, int b) { return Rgb(r, g, b); }

TEST(ModernFormatsTest, EachFormatDecodesEveryPixel) {
  for (const Writer& w : ModernWriters()) {
    raster::Bitmap24 out;
    ASSERT_EQ(DecodeBytes(w.Write(Pattern(), {}), w.Extension, out), DecodeResult::Decoded)
        << w.Extension;
    ExpectPattern(out, AsStored, 1, w.Extension);
  }
  // HEIF is the container's own name for what phones call HEIC.
  raster::Bitmap24 out;
  ASSERT_EQ(DecodeBytes(testenc::EncodeHeif(HeifCodec::Hevc, Pattern()), ".HEIF", out),
            DecodeResult::Decoded);
  ExpectPattern(out, AsStored, 1, ".HEIF");
}

TEST(ModernFormatsTest, TransparentPartsTakeTheBackground) {
  for (const Writer& w : ModernWriters()) {
    raster::Bitmap24 out;
    ASSERT_EQ(DecodeBytes(w.Write(Alpha(), {}), w.Extension, out), DecodeResult::Decoded)
        << w.Extension;
    ASSERT_EQ(out.Width(), kAlphaWidth) << w.Extension;
    ASSERT_EQ(out.Height(), kAlphaHeight) << w.Extension;
    for (int y = 0; y < kAlphaHeight; ++y) {
      for (int x = 0; x < kAlphaWidth; ++x) {
        EXPECT_TRUE(
            ColorNear(out.Pixel(x, y), OnBackground(kAlpha[y * kAlphaWidth + x], kBackground), 2))
            << w.Extension << " at " << x << "," << y;
      }
    }
  }
}

// EncodeJxl takes a list of frames: one picture makes a still, two make an animation. A decoder
// that showed the last frame, or blended both, would miss the pattern.
TEST(ModernFormatsTest, AnimationsShowTheirFirstFrame) {
  const std::vector<std::pair<const char*, std::string>> animations = {
      {".WEBP", testenc::EncodeAnimatedWebp({Pattern(), Negative()})},
      {".JXL", testenc::EncodeJxl({Pattern(), Negative()})},
  };
  for (const auto& [extension, bytes] : animations) {
    raster::Bitmap24 out;
    ASSERT_EQ(DecodeBytes(bytes, extension, out), DecodeResult::Decoded) << extension;
    ExpectPattern(out, AsStored, 1, extension);
  }
}

// The pattern stored as Display P3 values: each pixel must land where lcms2 puts that P3
// colour in sRGB, worked out here from the profile itself.
TEST(ColourProfileTest, WideGamutPicturesAreTurnedIntoSrgb) {
  const std::string p3 = testenc::DisplayP3Profile();
  // Has the same signature as AsStored, so it can be handed to ExpectPattern as the expected
  // colour.
  const auto inSrgb = [&](int r, int g, int b) {
    const auto c = testenc::ProfileToSrgb(p3, {r, g, b});
    return Rgb(c[0], c[1], c[2]);
  };
  // The profile matters: P3 colours inside sRGB's gamut land elsewhere in it.
  ASSERT_FALSE(ColorNear(inSrgb(200, 100, 50), Rgb(200, 100, 50), 8));
  // The gap of 8 is wider than the largest tolerance below, 6 for JPEG, so for such colours a
  // decoder that ignored the profile could not pass by being nearly right.
  ASSERT_FALSE(ColorNear(inSrgb(60, 180, 75), Rgb(60, 180, 75), 8));

  // The tolerance belongs to the format: JPEG is lossy and gets 6, while PNG and TIFF get 1.
  struct Case {
    const char* Extension;
    std::string Bytes;
    int Tolerance;
  };
  std::vector<Case> cases = {
      {".PNG", testenc::EncodePng(Pattern(), p3), 1},
      {".JPG", testenc::EncodeJpeg(Pattern(), p3), 6},
      {".TIF", testenc::EncodeTiff(Pattern(), p3), 1},
  };
  for (const Writer& w : ModernWriters()) cases.push_back({w.Extension, w.Write(Pattern(), p3), 2});
  for (const Case& c : cases) {
    raster::Bitmap24 out;
    ASSERT_EQ(DecodeBytes(c.Bytes, c.Extension, out), DecodeResult::Decoded) << c.Extension;
    ExpectPattern(out, inSrgb, c.Tolerance, std::string(c.Extension) + " with a P3 profile");
  }
  // With transparency too: the colour is turned before it is laid onto the background.
  raster::Bitmap24 out;
  // The order matters because kBackground is already an sRGB colour. Blending first would send the
  // background through the P3 conversion as well.
  ASSERT_EQ(DecodeBytes(testenc::EncodeWebp(Alpha(), p3), ".WEBP", out), DecodeResult::Decoded);
  const auto& red = kAlpha[0];
  const auto& blue = kAlpha[2];
  // Expected without any blending, so this check relies on the first entry of kAlpha being opaque.
  EXPECT_TRUE(ColorNear(out.Pixel(0, 0), inSrgb(red[0], red[1], red[2]), 2));
  // The profile changes colour only, so the converted channels are joined again with the stored
  // alpha before blending.
  const raster::Color blueInSrgb = inSrgb(blue[0], blue[1], blue[2]);
  EXPECT_TRUE(ColorNear(out.Pixel(2, 0),
                        OnBackground({raster::RedOf(blueInSrgb), raster::GreenOf(blueInSrgb),
                                      raster::BlueOf(blueInSrgb), blue[3]},
                                     kBackground),
                        2));
}

// An sRGB profile, the common case from cameras, leaves the pixels as stored.
TEST(ColourProfileTest, AnSrgbProfileChangesNothing) {
  const std::string srgb = testenc::SrgbProfile();
  for (const auto& [extension, bytes] : std::vector<std::pair<const char*, std::string>>{
           {".PNG", testenc::EncodePng(Pattern(), srgb)},
           {".WEBP", testenc::EncodeWebp(Pattern(), srgb)}}) {
    raster::Bitmap24 out;
    ASSERT_EQ(DecodeBytes(bytes, extension, out), DecodeResult::Decoded) << extension;
    // Tolerance 0: the conversion must not shift a channel even by one step of rounding.
    ExpectPattern(out, AsStored, 0, extension);
  }
}

// HEIF turns its picture by irot/imir properties, which libheif applies; an EXIF orientation
// counts only in files without them, so a phone's picture that has both is turned once.
TEST(ModernFormatsTest, HeifPicturesAreTurnedOnce) {
  const RgbaPicture stored = Pattern();
  // The second option is the turn property and the third the EXIF orientation. With both set to 6,
  // a decoder that applied both would show the picture upside down.
  const std::vector<std::pair<const char*, testenc::HeifOptions>> variants = {
      {"irot and EXIF", {"", 6, 6, ""}},
      {"irot only", {"", 6, 0, ""}},
      {"EXIF only", {"", 1, 6, ""}},
  };
  for (const auto& [what, options] : variants) {
    raster::Bitmap24 out;
    ASSERT_EQ(DecodeBytes(testenc::EncodeHeif(HeifCodec::Hevc, stored, options), ".HEIC", out),
              DecodeResult::Decoded)
        << what;
    // Orientation 6: shown turned a quarter clockwise, h x w.
    ASSERT_EQ(out.Width(), kPatternHeight) << what;
    ASSERT_EQ(out.Height(), kPatternWidth) << what;
    for (int y = 0; y < out.Height(); ++y) {
      for (int x = 0; x < out.Width(); ++x) {
        // A clockwise quarter turn makes the stored bottom row the left column. Shown (0, 0) comes
        // from row kPatternHeight - 1, column 0, and the shown top right corner, x =
        // kPatternHeight - 1, comes from stored (0, 0).
        const auto& p = kPattern[(kPatternHeight - 1 - x) * kPatternWidth + y];
        EXPECT_TRUE(ColorNear(out.Pixel(x, y), Rgb(p[0], p[1], p[2]), 1))
            << what << " at " << x << "," << y;
      }
    }
  }
}

}  // namespace
