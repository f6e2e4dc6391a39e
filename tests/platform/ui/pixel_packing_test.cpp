#include "platform/ui/x11/pixel_packing.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using ui::x11::PixelPacker;

TEST(PixelPacking, ChannelsGoWhereTheVisualsMasksSay) {
  const struct {
    unsigned long red, green, blue;
    std::uint8_t r, g, b;
    std::uint32_t pixel;
  } cases[] = {
      {0xFF0000, 0x00FF00, 0x0000FF, 0x12, 0x34, 0x56, 0x123456},
      {0x0000FF, 0x00FF00, 0xFF0000, 0x12, 0x34, 0x56, 0x563412},
      {0xF800, 0x07E0, 0x001F, 255, 0, 0, 0xF800},
      {0xF800, 0x07E0, 0x001F, 0, 255, 255, 0x07FF},
      {0xF800, 0x07E0, 0x001F, 128, 128, 128, 0x8410},  // 16/31, 32/63, 16/31 rounded
      {0x3FF00000, 0x000FFC00, 0x000003FF, 255, 0, 255, 0x3FF003FF},
  };
  for (const auto& c : cases) {
    const PixelPacker packer(c.red, c.green, c.blue);
    EXPECT_EQ(packer.Pack(c.r, c.g, c.b), c.pixel) << std::hex << c.red << " " << c.pixel;
  }
}

TEST(PixelPacking, AreaIsPackedIntoRowsOfTheGivenStride) {
  raster::Bitmap24 bitmap(5, 3);  // pitch 16: rows are padded
  bitmap.Fill(0x000000);
  bitmap.FillRect({1, 1, 3, 3}, 0x0000FF);  // red in 0x00BBGGRR
  bitmap.FillRect({3, 1, 4, 2}, 0xFF0000);  // blue
  const PixelPacker packer(0xFF0000, 0x00FF00, 0x0000FF);
  constexpr std::uint32_t Untouched = 0xDEADBEEF;
  std::vector<std::uint32_t> out(8, Untouched);
  packer.PackArea(bitmap, {1, 1, 4, 3}, out.data(), 4);
  const std::vector<std::uint32_t> expected = {0xFF0000, 0xFF0000, 0x0000FF, Untouched,
                                               0xFF0000, 0xFF0000, 0x000000, Untouched};
  EXPECT_EQ(out, expected);
}

}  // namespace
