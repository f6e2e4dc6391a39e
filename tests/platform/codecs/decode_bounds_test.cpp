// Bounds on the work one picture may cost: crafted files that ask a decoder for minutes of work
// or for a large canvas fail as damaged files do, or cost no more than the picture.
#include <gtest/gtest.h>
#include <webp/mux.h>

#include <array>
#include <chrono>
#include <string>
#include <vector>

#include "platform/codecs/codec_fixture.h"
#include "platform/codecs/codecs.h"
#include "support/crafted_jpeg.h"
#include "support/picture_encoders.h"
#include "support/test_file.h"

namespace {

using codecs::Decode;
using codecs::DecodeResult;
using testenc::RgbaPicture;

constexpr raster::Color kBackground = 0x00336699;

DecodeResult DecodeBytes(const std::string& bytes, const std::string& extension,
                         raster::Bitmap24& out) {
  return Decode(WriteTestFile("bounded" + extension, bytes), extension, kBackground, out);
}

RgbaPicture Plain(int width, int height, std::array<int, 4> rgba) {
  return testenc::MakePicture(width, height, std::vector<std::array<int, 4>>(width * height, rgba));
}

class DecodeBoundsTest : public ::testing::Test {
 protected:
  void TearDown() override { codecs::SetDecodeTimeLimit(codecs::kDecodeTimeLimit); }
};

}  // namespace

// With no time at all, every decoder that does its work in steps gives up at its first check;
// with the usual time the same file decodes.
TEST_F(DecodeBoundsTest, EveryDecoderStopsWhenTheDecodeIsOutOfTime) {
  const RgbaPicture picture = Plain(64, 48, {200, 100, 50, 255});
  const struct {
    const char* Extension;
    std::string Bytes;
  } cases[] = {{".JPG", testenc::EncodeJpeg(picture, testenc::SrgbProfile())},
               {".JPG", crafted::ProgressiveJpeg(64, 48)},
               {".PNG", testenc::EncodePng(picture, testenc::SrgbProfile())},
               {".TIF", testenc::EncodeTiff(picture, testenc::SrgbProfile())},
               {".JXL", testenc::EncodeJxl({picture})}};
  for (const auto& c : cases) {
    raster::Bitmap24 out;
    codecs::SetDecodeTimeLimit(codecs::kDecodeTimeLimit);
    EXPECT_EQ(DecodeBytes(c.Bytes, c.Extension, out), DecodeResult::Decoded) << c.Extension;
    codecs::SetDecodeTimeLimit(std::chrono::milliseconds(0));
    raster::Bitmap24 late;
    EXPECT_EQ(DecodeBytes(c.Bytes, c.Extension, late), DecodeResult::Damaged) << c.Extension;
    EXPECT_TRUE(late.IsEmpty()) << c.Extension;
  }
}

// A few hundred bytes more than a plain picture, a pass over 16 million pixels each: real
// progressive pictures have about ten scans.
TEST_F(DecodeBoundsTest, AProgressiveJpegWithTooManyPassesOverThePictureIsDamaged) {
  // Time enough that only the bound on the passes can stop the decode, on a busy machine too.
  codecs::SetDecodeTimeLimit(std::chrono::minutes(10));
  const std::string plain = crafted::ProgressiveJpeg(4000, 4000);
  raster::Bitmap24 out;
  ASSERT_EQ(DecodeBytes(crafted::WithRepeatedLastScan(plain, 20), ".JPG", out), DecodeResult::Decoded);
  EXPECT_EQ(out.Width(), 4000);
  EXPECT_EQ(DecodeBytes(crafted::WithRepeatedLastScan(plain, 300), ".JPG", out), DecodeResult::Damaged);
}

namespace {

// An animation on a canvas larger than its frames: each frame is a still picture placed at its
// offset (even numbers, as the format stores them halved).
struct PlacedFrame {
  RgbaPicture Picture;
  int X, Y;
};

std::string AnimationOnCanvas(int width, int height, const std::vector<PlacedFrame>& frames) {
  WebPMux* mux = WebPMuxNew();
  WebPMuxSetCanvasSize(mux, width, height);
  const WebPMuxAnimParams params{0, 0};
  WebPMuxSetAnimationParams(mux, &params);
  std::vector<std::string> stills;
  for (const PlacedFrame& frame : frames) stills.push_back(testenc::EncodeWebp(frame.Picture));
  for (std::size_t i = 0; i < frames.size(); ++i) {
    WebPMuxFrameInfo info{};
    info.bitstream = {reinterpret_cast<const std::uint8_t*>(stills[i].data()), stills[i].size()};
    info.x_offset = frames[i].X;
    info.y_offset = frames[i].Y;
    info.duration = 100;
    info.id = WEBP_CHUNK_ANMF;
    info.dispose_method = WEBP_MUX_DISPOSE_NONE;
    info.blend_method = WEBP_MUX_BLEND;
    EXPECT_EQ(WebPMuxPushFrame(mux, &info, 1), WEBP_MUX_OK);
  }
  WebPData assembled{};
  EXPECT_EQ(WebPMuxAssemble(mux, &assembled), WEBP_MUX_OK);
  std::string bytes(reinterpret_cast<const char*>(assembled.bytes), assembled.size);
  WebPDataClear(&assembled);
  WebPMuxDelete(mux);
  return bytes;
}

}  // namespace

// The first frame is decoded on its own onto the picture: where it does not reach, the canvas
// is transparent and shows the background; the second frame never shows.
TEST_F(DecodeBoundsTest, AnAnimatedWebpShowsItsFirstFramePlacedOnTheCanvas) {
  const RgbaPicture alpha =
      testenc::MakePicture(kAlphaWidth, kAlphaHeight, {kAlpha.begin(), kAlpha.end()});
  const RgbaPicture opaque = Plain(2, 2, {10, 200, 30, 255});
  const struct {
    const char* What;
    RgbaPicture First;
  } cases[] = {{"with alpha", alpha}, {"opaque", opaque}};
  for (const auto& c : cases) {
    const std::string file =
        AnimationOnCanvas(12, 8, {{c.First, 4, 2}, {Plain(12, 8, {255, 255, 255, 255}), 0, 0}});
    raster::Bitmap24 out;
    ASSERT_EQ(DecodeBytes(file, ".WEBP", out), DecodeResult::Decoded) << c.What;
    ASSERT_EQ(out.Width(), 12);
    ASSERT_EQ(out.Height(), 8);
    for (int y = 0; y < 8; ++y) {
      for (int x = 0; x < 12; ++x) {
        const int fx = x - 4, fy = y - 2;
        raster::Color want = kBackground;
        if (fx >= 0 && fy >= 0 && fx < c.First.Width && fy < c.First.Height) {
          const std::uint8_t* p = &c.First.Pixels[(fy * c.First.Width + fx) * 4];
          want = OnBackground({p[0], p[1], p[2], p[3]}, kBackground);
        }
        EXPECT_TRUE(ColorNear(out.Pixel(x, y), want, 1)) << c.What << " at " << x << "," << y;
      }
    }
  }
}
