#include <gtest/gtest.h>
#include <sys/resource.h>
#include <zlib.h>

#include <cstdint>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "platform/codecs/codec_fixture.h"
#include "platform/codecs/codecs.h"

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

std::string WriteTemp(const std::string& name, const std::string& bytes) {
  const std::string path = ::testing::TempDir() + "/" + name;
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
  return path;
}

// The most memory the process has held, in kilobytes.
long PeakResidentKilobytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

DecodeResult DecodeBytes(const std::string& bytes, const std::string& extension,
                         raster::Bitmap24& out) {
  return Decode(WriteTemp("damaged" + extension, bytes), extension, 0, out);
}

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
    const int shift = bigEndian ? 24 - 8 * i : 8 * i;
    s[at + i] = static_cast<char>((v >> shift) & 0xFF);
  }
}
std::uint16_t Get16LE(const std::string& s, std::size_t at) {
  return static_cast<std::uint8_t>(s[at]) | (static_cast<std::uint8_t>(s[at + 1]) << 8);
}
std::uint32_t Get32LE(const std::string& s, std::size_t at) {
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

// Headers that claim 100000 x 100000 pixels (or the largest their fields hold) over a few
// bytes of data: refused before any pixel memory is taken.
TEST(DamagedFileTest, AbsurdSizesFailWithoutTakingTheMemory) {
  struct Case {
    const char* File;
    const char* Extension;
    std::function<void(std::string&)> Patch;
  };
  const std::vector<Case> cases = {
      {"pattern.bmp", ".BMP", [](std::string& s) { Put32(s, 18, 100000, false), Put32(s, 22, 100000, false); }},
      {"pattern.png", ".PNG",
       [](std::string& s) {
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
         const std::uint32_t dib = Get32LE(s, 18);
         Put32(s, dib + 4, 100000, false), Put32(s, dib + 8, 200000, false);
       }},
      {"block.jpg", ".JPG",
       [](std::string& s) {
         const std::size_t sof = s.find("\xFF\xC0");
         Put16BE(s, sof + 5, 65535), Put16BE(s, sof + 7, 65535);
       }},
      {"pattern.tif", ".TIF",
       [](std::string& s) {  // the width and length tags of the first directory
         const std::uint32_t ifd = Get32LE(s, 4);
         for (int i = 0; i < Get16LE(s, ifd); ++i) {
           const std::size_t entry = ifd + 2 + i * 12;
           const int tag = Get16LE(s, entry);
           if (tag != 256 && tag != 257) continue;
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
      {"pattern_rle.tga", ".TGA", [](std::string& s) { Put16LE(s, 12, 10000), Put16LE(s, 14, 10000); }},
  };
  for (const Case& c : cases) {
    std::string bytes = ReadFixture(c.File);
    ASSERT_FALSE(bytes.empty()) << c.File;
    c.Patch(bytes);
    const long before = PeakResidentKilobytes();
    raster::Bitmap24 out;
    EXPECT_EQ(DecodeBytes(bytes, c.Extension, out), DecodeResult::Damaged) << c.File;
    EXPECT_LT(PeakResidentKilobytes() - before, 64 * 1024) << c.File << " took its memory";
  }
}

// A valid header followed by noise: compressed formats notice; raw ones may show the noise
// as pixels, but only at the size the header gives.
TEST(DamagedFileTest, NoiseAfterTheHeaderFailsOrStaysInBounds) {
  struct Case {
    const char* File;
    const char* Extension;
    std::size_t HeaderBytes;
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
  std::mt19937 noise(1234);
  for (const Case& c : cases) {
    std::string bytes = ReadFixture(c.File);
    std::size_t keep = c.HeaderBytes;
    if (keep == 0) {  // up to the end of the scan header
      const std::size_t sos = bytes.find("\xFF\xDA");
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
