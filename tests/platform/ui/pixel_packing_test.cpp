/*
 * Checks the conversion of 24-bit bitmap pixels into the 32-bit values an X visual expects.
 * PixelPacker is built from the visual's three channel masks; Pack converts one colour and
 * PackArea a rectangle, written at a given stride. Guard values in the output reveal writes past
 * the end of a row.
 */
#include "platform/ui/x11/pixel_packing.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace {

using ui::x11::PixelPacker;

// Channels are scaled to the width of their mask and not just shifted: in ten bits 255 must become
// 0x3FF, where a shift would give 0x3FC. The grey case is 16 << 11 | 32 << 5 | 16 = 0x8410.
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
  // The area is 3 pixels wide and the stride 4, counted in pixels, so the fourth value of each row
  // must stay untouched.
  packer.PackArea(bitmap, {1, 1, 4, 3}, out.data(), 4);
  const std::vector<std::uint32_t> expected = {0xFF0000, 0xFF0000, 0x0000FF, Untouched,
                                               0xFF0000, 0xFF0000, 0x000000, Untouched};
  EXPECT_EQ(out, expected);
}

// The usual visual packs rows several pixels at a time: every width and offset, and a row's last
// pixels next to the next row's first, must come out as each pixel packed on its own.
TEST(PixelPacking, TheUsualVisualPacksEveryPixelAsItsChannelsSay) {
  raster::Bitmap24 bitmap(37, 4);
  for (int y = 0; y < bitmap.Height(); ++y) {
    for (int x = 0; x < bitmap.Width(); ++x) {
      // The unsigned product wraps around and gives neighbouring pixels very different channels,
      // so a shifted or swapped pixel shows up.
      const std::uint32_t mixed = static_cast<std::uint32_t>(x * 2654435761u + y * 40503u);
      bitmap.FillRect({x, y, x + 1, y + 1}, mixed & 0xFFFFFF);
    }
  }
  for (const auto& masks : {std::array<unsigned long, 3>{0xFF0000, 0x00FF00, 0x0000FF},
                            std::array<unsigned long, 3>{0x0000FF, 0x00FF00, 0xFF0000}}) {
    const PixelPacker packer(masks[0], masks[1], masks[2]);
    const bool usual = masks[0] == 0xFF0000;
    for (int left = 0; left < 5; ++left) {
      // Starting at left includes empty areas, for which nothing may be written.
      for (int right = left; right <= bitmap.Width(); ++right) {
        const raster::Rect area{left, 1, right, 4};
        // One spare value per row serves as a guard. No packed pixel can equal it, since both mask
        // sets leave the top byte zero.
        const int stride = area.Width() + 1;
        std::vector<std::uint32_t> out(static_cast<std::size_t>(stride) * 3, 0xDEADBEEF);
        packer.PackArea(bitmap, area, out.data(), stride);
        for (int y = area.Top; y < area.Bottom; ++y) {
          // Runs up to and including right, so that the guard after the row is checked too.
          for (int x = left; x <= right; ++x) {
            const std::uint32_t got = out[(y - area.Top) * stride + (x - left)];
            if (x == right) {
              ASSERT_EQ(got, 0xDEADBEEF) << "written past the area at " << x << "," << y;
              continue;
            }
            const raster::Color c = bitmap.Pixel(x, y);
            const std::uint32_t r = raster::RedOf(c), g = raster::GreenOf(c), b = raster::BlueOf(c);
            // The expected value is put together from the channels here, independently of the
            // packer, in the order of the masks in use.
            ASSERT_EQ(got, usual ? r << 16 | g << 8 | b : b << 16 | g << 8 | r)
                << std::hex << "at " << x << "," << y << " area " << left << ".." << right;
          }
        }
      }
    }
  }
}

}  // namespace
