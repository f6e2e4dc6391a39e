/*
 * Feeds broken picture files to Decode and expects DecodeResult::Damaged, or a picture of the
 * right size where noise can pass for pixels. The tests start from good bytes, either fixtures on
 * disk or files encoded on the spot, then cut them, overwrite header fields with the Put helpers
 * or replace the data with noise. DecodeBytes writes the result to a test file and decodes it
 * under the given extension. A damaged colour profile is the exception: there the picture must
 * still decode.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <zlib.h>

#include <array>
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "platform/codecs/codec_fixture.h"
#include "platform/codecs/codecs.h"
#include "support/picture_encoders.h"
#include "support/test_file.h"

namespace {

using codecs::Decode;
using codecs::DecodeResult;

struct Fixture {
  const char* File;
  const char* Extension;
};

const std::vector<Fixture> kValidFiles = {
    {"pattern.bmp", ".BMP"},     {"pattern_rle8.rle", ".RLE"}, {"pattern_rle4.rle", ".RLE"},
    {"pattern.tga", ".TGA"},     {"pattern_rle.tga", ".TGA"},  {"pattern.pcx", ".PCX"},
    {"pattern_8bit.pcx", ".PCX"}, {"pattern.sgi", ".SGI"},     {"pattern_rle.rgb", ".RGB"},
    {"pattern.ppm", ".PPM"},     {"pattern_plain.ppm", ".PPM"}, {"pattern.psd", ".PSD"},
    {"pattern_rle.psd", ".PSD"}, {"pattern.tif", ".TIF"},      {"pattern.eps", ".EPS"},
    {"pattern.png", ".PNG"},     {"pattern.gif", ".GIF"},      {"pattern.cel", ".CEL"},
    {"alpha.ico", ".ICO"},       {"block.jpg", ".JPG"},        {"block_progressive.jpg", ".JPG"},
};

// Today's formats, written by their own encoders.
testenc::RgbaPicture PatternPicture() {
  std::vector<std::array<int, 4>> rgba;
  for (const auto& p : kPattern) rgba.push_back({p[0], p[1], p[2], 255});
  return testenc::MakePicture(kPatternWidth, kPatternHeight, rgba);
}

struct Generated {
  // Labels failure messages, but the truncation test reads it too: a name starting with "animated"
  // is cut only to 0 and 16 bytes.
  const char* Name;
  const char* Extension;
  std::string Bytes;
};

std::vector<Generated> ModernFiles() {
  const testenc::RgbaPicture p = PatternPicture();
  return {
      {"still WebP", ".WEBP", testenc::EncodeWebp(p)},
      {"animated WebP", ".WEBP", testenc::EncodeAnimatedWebp({p, p})},
      {"HEIC", ".HEIC", testenc::EncodeHeif(testenc::HeifCodec::Hevc, p)},
      {"AVIF", ".AVIF", testenc::EncodeHeif(testenc::HeifCodec::Av1, p)},
      {"JPEG XL", ".JXL", testenc::EncodeJxl({p})},
      {"animated JPEG XL", ".JXL", testenc::EncodeJxl({p, p})},
  };
}

// The most memory the process has held, in kilobytes.
long PeakResidentKilobytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  // ru_maxrss is a high-water mark that does not fall when memory is freed, so the difference of
  // two readings tells how far the peak rose, not what is in use.
  return usage.ru_maxrss;
}

DecodeResult DecodeBytes(const std::string& bytes, const std::string& extension,
                         raster::Bitmap24& out) {
  return Decode(WriteTestFile("damaged" + extension, bytes), extension, 0, out);
}

// The Put helpers overwrite bytes in place and never lengthen the string, so the whole field must
// already lie within it.
void Put16LE(std::string& s, std::size_t at, int v) {
  s[at] = static_cast<char>(v & 0xFF);
  s[at + 1] = static_cast<char>((v >> 8) & 0xFF);
}
void Put16BE(std::string& s, std::size_t at, int v) {
  s[at] = static_cast<char>((v >> 8) & 0xFF);
  s[at + 1] = static_cast<char>(v & 0xFF);
}
void Put32(std::string& s, std::size_t at, std::uint32_t v, bool bigEndian) {
  for (int i = 0; i < 4; ++i) {
    // 100000 is 0x000186A0: big-endian shifts by 24, 16, 8, 0 and writes 00 01 86 A0,
    // little-endian shifts the other way round and writes A0 86 01 00.
    const int shift = bigEndian ? 24 - 8 * i : 8 * i;
    s[at + i] = static_cast<char>((v >> shift) & 0xFF);
  }
}
std::uint16_t Get16LE(const std::string& s, std::size_t at) {
  // Going through uint8_t matters where char is signed: a byte of 0xFF would otherwise widen to -1
  // and set the upper bits as well.
  return static_cast<std::uint8_t>(s[at]) | (static_cast<std::uint8_t>(s[at + 1]) << 8);
}
std::uint32_t Get32LE(const std::string& s, std::size_t at) {
  // The upper half is widened to 32 unsigned bits first, since a uint16_t promotes to int and a
  // set top bit would be shifted into its sign.
  return Get16LE(s, at) | (static_cast<std::uint32_t>(Get16LE(s, at + 2)) << 16);
}

TEST(DamagedFileTest, TruncatedFilesFail) {
  for (const Fixture& f : kValidFiles) {
    const std::string whole = ReadFixture(f.File);
    ASSERT_FALSE(whole.empty()) << f.File;
    for (std::size_t length : {std::size_t{0}, std::size_t{16}, whole.size() / 2}) {
      raster::Bitmap24 out;
      EXPECT_EQ(DecodeBytes(whole.substr(0, length), f.Extension, out), DecodeResult::Damaged)
          << f.File << " cut to " << length << " bytes";
    }
  }
}

// Animations are cut inside their header only: a file cut after its first frame still shows
// that frame, as an animated GIF does.
TEST(DamagedFileTest, TruncatedFilesOfTodaysFormatsFail) {
  for (const Generated& g : ModernFiles()) {
    const bool animated = std::string(g.Name).starts_with("animated");
    std::vector<std::size_t> lengths = {0, 16};
    if (!animated) lengths.insert(lengths.end(), {g.Bytes.size() / 2, g.Bytes.size() - 1});
    for (std::size_t length : lengths) {
      raster::Bitmap24 out;
      EXPECT_EQ(DecodeBytes(g.Bytes.substr(0, length), g.Extension, out), DecodeResult::Damaged)
          << g.Name << " cut to " << length << " bytes";
    }
  }
}

// A profile lcms2 cannot read is ignored: the picture shows as stored, as without one.
TEST(DamagedFileTest, DamagedProfilesAreIgnored) {
  const std::string p3 = testenc::DisplayP3Profile();
  // A fixed seed makes the 300 noise bytes the same on each run, so a failure can be repeated.
  std::mt19937 noise(99);
  std::string random(300, '\0');
  for (char& c : random) c = static_cast<char>(noise());
  for (const std::string& profile : {p3.substr(0, p3.size() / 2), random}) {
    const testenc::RgbaPicture p = PatternPicture();
    const std::vector<Generated> files = {
        {"JPEG", ".JPG", testenc::EncodeJpeg(p, profile)},
        {"TIFF", ".TIF", testenc::EncodeTiff(p, profile)},
        {"WebP", ".WEBP", testenc::EncodeWebp(p, profile)},
        {"HEIC", ".HEIC", testenc::EncodeHeif(testenc::HeifCodec::Hevc, p, {profile, 1, 0, ""})},
    };
    for (const Generated& g : files) {
      raster::Bitmap24 out;
      ASSERT_EQ(DecodeBytes(g.Bytes, g.Extension, out), DecodeResult::Decoded) << g.Name;
      for (int i = 0; i < kPatternWidth * kPatternHeight; ++i) {
        const auto& c = kPattern[i];
        EXPECT_TRUE(ColorNear(out.Pixel(i % kPatternWidth, i / kPatternWidth), Rgb(c[0], c[1], c[2]), 4))
            << g.Name << " pixel " << i;
      }
    }
  }
}

// Headers that claim 100000 x 100000 pixels (or the largest their fields hold) over a few
// bytes of data: refused before any pixel memory is taken.
TEST(DamagedFileTest, AbsurdSizesFailWithoutTakingTheMemory) {
  struct Case {
    const char* File;
    const char* Extension;
    std::function<void(std::string&)> Patch;
  };
  // The PPM case swaps out the first 11 bytes, the length of a header such as "P6\n5 3\n255\n",
  // because numbers written as text change its length.
  const std::vector<Case> cases = {
      {"pattern.bmp", ".BMP", [](std::string& s) { Put32(s, 18, 100000, false), Put32(s, 22, 100000, false); }},
      {"pattern.png", ".PNG",
       [](std::string& s) {
         // Width and height open the IHDR data at 16 and 20. The checksum at 29 covers the 4-byte
         // type at 12 and the 13 data bytes, 17 in all; left stale, it could get the file refused
         // before the size is ever looked at.
         Put32(s, 16, 100000, true), Put32(s, 20, 100000, true);
         const auto crc = crc32(0, reinterpret_cast<const Bytef*>(s.data() + 12), 17);
         Put32(s, 29, static_cast<std::uint32_t>(crc), true);
       }},
      {"pattern.gif", ".GIF", [](std::string& s) { Put16LE(s, 6, 65535), Put16LE(s, 8, 65535); }},
      {"pattern.tga", ".TGA", [](std::string& s) { Put16LE(s, 12, 65535), Put16LE(s, 14, 65535); }},
      {"pattern.pcx", ".PCX",
       [](std::string& s) { Put16LE(s, 8, 65535), Put16LE(s, 10, 65535), Put16LE(s, 66, 65535); }},
      {"pattern.sgi", ".SGI", [](std::string& s) { Put16BE(s, 6, 65535), Put16BE(s, 8, 65535); }},
      {"pattern.psd", ".PSD", [](std::string& s) { Put32(s, 14, 100000, true), Put32(s, 18, 100000, true); }},
      {"pattern.cel", ".CEL", [](std::string& s) { Put16LE(s, 2, 65535), Put16LE(s, 4, 65535); }},
      {"pattern.ppm", ".PPM", [](std::string& s) { s = "P6 100000 100000 255\n" + s.substr(11); }},
      {"alpha.ico", ".ICO",
       [](std::string& s) {
         // The first directory entry keeps the offset of its image at byte 18. The bitmap header
         // there counts colour rows and mask rows together, so 200000 stands for a height of
         // 100000.
         const std::uint32_t dib = Get32LE(s, 18);
         Put32(s, dib + 4, 100000, false), Put32(s, dib + 8, 200000, false);
       }},
      {"block.jpg", ".JPG",
       [](std::string& s) {
         // From the baseline frame marker: 2 bytes of marker, 2 of length, 1 of precision, then
         // height at +5 and width at +7.
         const std::size_t sof = s.find("\xFF\xC0");
         Put16BE(s, sof + 5, 65535), Put16BE(s, sof + 7, 65535);
       }},
      {"pattern.tif", ".TIF",
       [](std::string& s) {  // the width and length tags of the first directory
         const std::uint32_t ifd = Get32LE(s, 4);
         for (int i = 0; i < Get16LE(s, ifd); ++i) {
           // A directory is a 16-bit count followed by 12-byte entries: tag at 0, type at 2, count
           // at 4, value at 8.
           const std::size_t entry = ifd + 2 + i * 12;
           const int tag = Get16LE(s, entry);
           if (tag != 256 && tag != 257) continue;
           // Type 4 is a 32-bit value; 100000 would not fit a 16-bit one, which ends at 65535.
           Put16LE(s, entry + 2, 4);
           Put32(s, entry + 8, 100000, false);
         }
       }},
  };
  for (const Case& c : cases) {
    std::string bytes = ReadFixture(c.File);
    ASSERT_FALSE(bytes.empty()) << c.File;
    c.Patch(bytes);
    raster::Bitmap24 out;
    EXPECT_EQ(DecodeBytes(bytes, c.Extension, out), DecodeResult::Damaged) << c.File;
  }
  // Today's formats: WebP's lossless header holds 16384 x 16384 at most; HEIF's ispe
  // properties give the size of every image in the file.
  std::vector<Generated> modern = {
      {"WebP", ".WEBP", testenc::EncodeWebp(PatternPicture())},
      {"HEIC", ".HEIC", testenc::EncodeHeif(testenc::HeifCodec::Hevc, PatternPicture())},
      {"AVIF", ".AVIF", testenc::EncodeHeif(testenc::HeifCodec::Av1, PatternPicture())},
  };
  std::string& webp = modern[0].Bytes;
  // The patch below needs the lossless chunk straight after the 12-byte RIFF header; with another
  // chunk there, byte 21 would hold something else.
  ASSERT_EQ(webp.substr(12, 4), "VP8L");
  // Both sizes are stored less one in 14 bits, so 16383 means 16384, with width in the low bits
  // and height above it. The mask keeps the top 4 bits, which hold the alpha flag and the version.
  Put32(webp, 21, (Get32LE(webp, 21) & 0xF0000000u) | 16383u | (16383u << 14), false);
  for (std::size_t i = 1; i < modern.size(); ++i) {
    std::string& heif = modern[i].Bytes;
    for (std::size_t at = heif.find("ispe"); at != std::string::npos; at = heif.find("ispe", at + 4)) {
      // After the box type come 4 bytes of version and flags, then width at +8 and height at +12.
      Put32(heif, at + 8, 100000, true), Put32(heif, at + 12, 100000, true);
    }
  }
  for (const Generated& g : modern) {
    raster::Bitmap24 out;
    EXPECT_EQ(DecodeBytes(g.Bytes, g.Extension, out), DecodeResult::Damaged) << g.Name;
  }
}

// A header that declares a picture near the size bound over a few bytes of data fails before
// the picture's memory is taken: a tiny file must not cost hundreds of megabytes.
TEST(DamagedFileTest, DataTooShortForTheDeclaredPictureFailsBeforeTakingItsMemory) {
  struct Case {
    const char* File;
    const char* Extension;
    std::function<void(std::string&)> Patch;
  };
  const std::vector<Case> cases = {
      {"pattern.tga", ".TGA", [](std::string& s) { Put16LE(s, 12, 10000), Put16LE(s, 14, 10000); }},
      {"pattern_rle.tga", ".TGA",
       [](std::string& s) { Put16LE(s, 12, 10000), Put16LE(s, 14, 10000); }},
      {"pattern.bmp", ".BMP",
       [](std::string& s) { Put32(s, 18, 10000, false), Put32(s, 22, 10000, false); }},
      // A run-length stream that stops short, before its end-of-picture code.
      {"pattern_rle8.rle", ".RLE",
       [](std::string& s) {
         Put32(s, 18, 10000, false), Put32(s, 22, 10000, false);
         // A run-length bitmap may end early and leave pixels unset, so with its end code in place
         // this stream could count as complete even at the larger size.
         s.resize(s.size() - 4);
       }},
      {"pattern.pcx", ".PCX",
       [](std::string& s) { Put16LE(s, 8, 9999), Put16LE(s, 10, 9999), Put16LE(s, 66, 10000); }},
      {"pattern.psd", ".PSD",
       [](std::string& s) { Put32(s, 14, 10000, true), Put32(s, 18, 10000, true); }},
      {"pattern_rle.psd", ".PSD",
       [](std::string& s) { Put32(s, 14, 10000, true), Put32(s, 18, 10000, true); }},
      {"pattern.sgi", ".SGI", [](std::string& s) { Put16BE(s, 6, 10000), Put16BE(s, 8, 10000); }},
      {"pattern_rle.rgb", ".RGB",
       [](std::string& s) { Put16BE(s, 6, 10000), Put16BE(s, 8, 10000); }},
      {"pattern.ppm", ".PPM", [](std::string& s) { s = "P6 10000 10000 255\n" + s.substr(11); }},
      {"pattern_plain.ppm", ".PPM",
       [](std::string& s) { s = "P3 10000 10000 255\n" + s.substr(11); }},
  };
  for (const Case& c : cases) {
    std::string bytes = ReadFixture(c.File);
    ASSERT_FALSE(bytes.empty()) << c.File;
    c.Patch(bytes);
    const long before = PeakResidentKilobytes();
    raster::Bitmap24 out;
    EXPECT_EQ(DecodeBytes(bytes, c.Extension, out), DecodeResult::Damaged) << c.File;
    // At 3 bytes a pixel, 10000 x 10000 takes 300 million bytes, about 293000 KB, far above the
    // 65536 KB allowed here.
    EXPECT_LT(PeakResidentKilobytes() - before, 64 * 1024) << c.File << " took its memory";
  }
}

// A valid header followed by noise: compressed formats notice; raw ones may show the noise
// as pixels, but only at the size the header gives.
TEST(DamagedFileTest, NoiseAfterTheHeaderFailsOrStaysInBounds) {
  struct Case {
    const char* File;
    const char* Extension;
    // Bytes kept from the good file; 0 means that the end of the JPEG scan header is looked up
    // instead. The 1078 of the run-length bitmap is 54 bytes of headers plus 256 palette entries
    // of 4 bytes.
    std::size_t HeaderBytes;
    // When false, both Damaged and a decoded picture of Width x Height are accepted.
    bool MustFail;
    int Width, Height;
  };
  const std::vector<Case> cases = {
      {"pattern.png", ".PNG", 33, true, 5, 3},
      {"pattern.gif", ".GIF", 13, true, 5, 3},
      {"block.jpg", ".JPG", 0, true, 24, 16},  // everything before the scan
      {"pattern.tif", ".TIF", 8, true, 5, 3},
      {"pattern.bmp", ".BMP", 54, false, 5, 3},
      {"pattern_rle8.rle", ".RLE", 1078, false, 5, 3},
      {"pattern_rle.tga", ".TGA", 18, false, 5, 3},
      {"pattern.pcx", ".PCX", 128, false, 5, 3},
      {"pattern_rle.rgb", ".RGB", 512, false, 5, 3},
      {"pattern_rle.psd", ".PSD", 26, false, 5, 3},
  };
  // One generator serves the whole list, so inserting or reordering cases changes the noise that
  // later ones receive.
  std::mt19937 noise(1234);
  for (const Case& c : cases) {
    std::string bytes = ReadFixture(c.File);
    std::size_t keep = c.HeaderBytes;
    if (keep == 0) {  // up to the end of the scan header
      const std::size_t sos = bytes.find("\xFF\xDA");
      // The scan header's length is big-endian and counts its own two bytes but not the marker: a
      // length of 12 keeps everything up to sos + 14.
      keep = sos + 2 + ((static_cast<std::uint8_t>(bytes[sos + 2]) << 8) | static_cast<std::uint8_t>(bytes[sos + 3]));
    }
    bytes.resize(keep);
    for (int i = 0; i < 4096; ++i) bytes.push_back(static_cast<char>(noise()));
    raster::Bitmap24 out;
    const DecodeResult result = DecodeBytes(bytes, c.Extension, out);
    if (c.MustFail) {
      EXPECT_EQ(result, DecodeResult::Damaged) << c.File;
    } else if (result == DecodeResult::Decoded) {
      EXPECT_EQ(out.Width(), c.Width) << c.File;
      EXPECT_EQ(out.Height(), c.Height) << c.File;
    } else {
      EXPECT_EQ(result, DecodeResult::Damaged) << c.File;
    }
  }
}

}  // namespace
