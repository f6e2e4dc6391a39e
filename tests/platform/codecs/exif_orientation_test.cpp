#include "platform/codecs/exif_orientation.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/codecs/codec_fixture.h"
#include "platform/codecs/codecs.h"
#include "support/picture_encoders.h"
#include "support/test_file.h"

namespace {

// A TIFF structure as cameras write it: the orientation is the sixth entry of the first IFD,
// after entries of other types whose values lie elsewhere in the block, and more entries
// follow it.
std::string ExifBlock(bool bigEndian, int orientation) {
  std::string out = bigEndian ? std::string("MM\0*", 4) : std::string("II*\0", 4);
  auto put = [&](std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
      const int shift = bigEndian ? 8 * (bytes - 1 - i) : 8 * i;
      out += static_cast<char>((value >> shift) & 0xFF);
    }
  };
  struct Entry {
    std::uint16_t Tag, Type;
    std::uint32_t Count, Value;  // a SHORT value sits in the first two bytes of its field
  };
  const int entryCount = 8;
  const std::uint32_t data = 8 + 2 + entryCount * 12 + 4;  // where the values outside begin
  const Entry entries[entryCount] = {
      {0x0100, 4, 1, 64},         // ImageWidth, LONG
      {0x0101, 4, 1, 32},         // ImageLength, LONG
      {0x010E, 2, 12, data},      // ImageDescription, ASCII
      {0x010F, 2, 6, data + 12},  // Make
      {0x0110, 2, 6, data + 18},  // Model
      {0x0112, 3, 1, static_cast<std::uint32_t>(orientation)},
      {0x011A, 5, 1, data + 24},  // XResolution, RATIONAL
      {0x0128, 3, 1, 2},          // ResolutionUnit, SHORT
  };
  put(8, 4);
  put(entryCount, 2);
  for (const Entry& e : entries) {
    put(e.Tag, 2);
    put(e.Type, 2);
    put(e.Count, 4);
    if (e.Type == 3) {
      put(e.Value, 2);
      put(0, 2);
    } else {
      put(e.Value, 4);
    }
  }
  put(0, 4);  // no further IFD
  out += std::string("Harbour pic\0Maker\0Modl\0", 24);
  put(72, 4);
  put(1, 4);
  return out;
}

// The four quarters of the stored picture, each 32 x 16 pixels in its own colour.
constexpr std::array<int, 3> kQuarter[4] = {
    {230, 20, 20}, {20, 200, 20}, {20, 20, 230}, {230, 230, 20}};  // TL, TR, BL, BR
constexpr int kW = 64, kH = 32;

testenc::RgbaPicture Quarters() {
  std::vector<std::array<int, 4>> rgba;
  for (int y = 0; y < kH; ++y) {
    for (int x = 0; x < kW; ++x) {
      const auto& c = kQuarter[(y >= kH / 2 ? 2 : 0) + (x >= kW / 2 ? 1 : 0)];
      rgba.push_back({c[0], c[1], c[2], 255});
    }
  }
  return testenc::MakePicture(kW, kH, rgba);
}

// The stored quarter each shown quarter (TL, TR, BL, BR) shows, by the orientation's meaning:
// 2 mirrored, 3 turned half, 4 flipped, 5 transposed, 6 turned right, 7 transversed, 8 turned
// left.
constexpr std::array<int, 4> kShown[9] = {{},           {0, 1, 2, 3}, {1, 0, 3, 2},
                                          {3, 2, 1, 0}, {2, 3, 0, 1}, {0, 2, 1, 3},
                                          {2, 0, 3, 1}, {3, 1, 2, 0}, {1, 3, 0, 2}};

void ExpectShown(const raster::Bitmap24& out, int orientation) {
  const bool turned = orientation >= 5;
  ASSERT_EQ(out.Width(), turned ? kH : kW);
  ASSERT_EQ(out.Height(), turned ? kW : kH);
  const int w = out.Width(), h = out.Height();
  const int xs[4] = {w / 4, 3 * w / 4, w / 4, 3 * w / 4};
  const int ys[4] = {h / 4, h / 4, 3 * h / 4, 3 * h / 4};
  for (int q = 0; q < 4; ++q) {
    const auto& c = kQuarter[kShown[orientation][q]];
    EXPECT_TRUE(ColorNear(out.Pixel(xs[q], ys[q]), Rgb(c[0], c[1], c[2]), 12)) << "quarter " << q;
  }
}

std::string WithExif(const std::string& jpeg, const std::string& tiff) {
  const std::string exif = std::string("Exif\0\0", 6) + tiff;
  const std::size_t length = exif.size() + 2;
  const std::string app1 = std::string("\xFF\xE1", 2) + static_cast<char>(length >> 8) +
                           static_cast<char>(length & 0xFF) + exif;
  return jpeg.substr(0, 2) + app1 + jpeg.substr(2);
}

raster::Bitmap24 DecodeAs(const std::string& bytes, const std::string& extension) {
  const std::string path = WriteTestFile("oriented" + extension, bytes);
  raster::Bitmap24 out;
  EXPECT_EQ(codecs::Decode(path, extension, 0, out), codecs::DecodeResult::Decoded);
  return out;
}

codecs::Bytes BytesOf(const std::string& s) {
  return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

TEST(OrientationEntryTest, AnEntryAmongOthersInEitherByteOrderTurnsAJpeg) {
  const std::string jpeg = testenc::EncodeJpeg(Quarters(), "");
  for (bool bigEndian : {false, true}) {
    for (int orientation = 1; orientation <= 8; ++orientation) {
      SCOPED_TRACE(testing::Message() << (bigEndian ? "MM" : "II") << " " << orientation);
      const std::string file = WithExif(jpeg, ExifBlock(bigEndian, orientation));
      // The reader the Windows decoder relies on, and the decoder of this platform.
      EXPECT_EQ(codecs::JpegExifOrientation(BytesOf(file)), orientation);
      ExpectShown(DecodeAs(file, ".JPG"), orientation);
    }
  }
}

TEST(OrientationEntryTest, AnEntryAmongOthersTurnsHeifAndAvifWithoutTurnProperties) {
  for (auto codec : {testenc::HeifCodec::Hevc, testenc::HeifCodec::Av1}) {
    const char* extension = codec == testenc::HeifCodec::Hevc ? ".HEIC" : ".AVIF";
    for (bool bigEndian : {false, true}) {
      for (int orientation : {3, 6, 8}) {
        SCOPED_TRACE(testing::Message()
                     << extension << " " << (bigEndian ? "MM" : "II") << " " << orientation);
        testenc::HeifOptions options;
        options.Exif = ExifBlock(bigEndian, orientation);
        ExpectShown(DecodeAs(testenc::EncodeHeif(codec, Quarters(), options), extension),
                    orientation);
      }
    }
  }
}

}  // namespace
