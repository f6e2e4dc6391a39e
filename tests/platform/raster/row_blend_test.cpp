#include "platform/raster/row_blend.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

using BlendWay = void (*)(std::uint8_t*, const std::uint8_t*, const std::uint8_t*,
                          const std::uint8_t*, std::size_t);

// Every way the blend may take gives the bytes of the plain rule, for lengths around the block
// sizes and whole rows, from any alignment, with masks in runs of pixels and single bytes, and
// writes nothing past the row.
TEST(RowBlendTest, EveryWayPicksEachByteByTheMaskAndStaysInTheRow) {
  std::vector<BlendWay> ways = {raster::BlendRow, raster::BlendRowNarrow};
  if (raster::CanBlendWide()) ways.push_back(raster::BlendRowWide);
  std::uint32_t state = 99;
  auto next = [&] {
    state = state * 1664525u + 1013904223u;
    return static_cast<std::uint8_t>(state >> 24);
  };
  std::vector<std::size_t> lengths;
  for (std::size_t n = 0; n <= 70; ++n) lengths.push_back(n);
  for (std::size_t n : {95, 96, 97, 5757, 5760, 11523}) lengths.push_back(n);
  constexpr std::size_t kGuard = 40;
  for (std::size_t n : lengths) {
    for (std::size_t shift : {0, 1, 13, 31}) {
      std::vector<std::uint8_t> outside(n + shift), inside(n + shift), mask(n + shift);
      for (std::size_t i = 0; i < n + shift; ++i) {
        outside[i] = next();
        inside[i] = next();
        // Runs of one to eight pixels, or a single byte now and then.
        mask[i] = (i / 3 / (1 + (i / 97) % 8)) % 2 ? 0xFF : 0;
        if (next() < 8) mask[i] = static_cast<std::uint8_t>(~mask[i]);
      }
      std::vector<std::uint8_t> expected(n);
      for (std::size_t i = 0; i < n; ++i)
        expected[i] = mask[shift + i] ? inside[shift + i] : outside[shift + i];
      for (std::size_t way = 0; way < ways.size(); ++way) {
        std::vector<std::uint8_t> out(shift + n + kGuard, 0xA5);
        ways[way](out.data() + shift, outside.data() + shift, inside.data() + shift,
                  mask.data() + shift, n);
        for (std::size_t i = 0; i < n; ++i)
          ASSERT_EQ(out[shift + i], expected[i]) << "way " << way << " n " << n << " at " << i;
        for (std::size_t i = 0; i < shift; ++i) ASSERT_EQ(out[i], 0xA5) << "way " << way;
        for (std::size_t i = shift + n; i < out.size(); ++i)
          ASSERT_EQ(out[i], 0xA5) << "way " << way << " n " << n << " wrote past the row";
      }
    }
  }
}

}  // namespace
