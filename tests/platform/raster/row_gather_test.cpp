/*
 * Checks that copying chosen source pixels into a destination row gives the bytes of a plain
 * per-pixel loop. Map builds the byte offset of each destination pixel's source; the test fills a
 * source row with seeded random bytes, derives the expected row, then runs the portable path and,
 * where available, the shuffled one. Whole buffers are compared, so a write past the row's end
 * fails too.
 */
#include "platform/raster/row_gather.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace {

using raster::RowGather;

// Bytes beyond the last pixel of both rows. In the destination they start as kUntouched and must
// still hold it after the copy.
constexpr std::size_t kSpare = 16;
constexpr std::uint8_t kUntouched = 0xA5;

// A column map like a stretch's: destination pixel i reads source pixel (i * s) / d, reversed
// when mirrored. Maps that are no stretch at all (random) check the scattered path.
std::vector<std::uint32_t> Map(int d, int s, bool mirrored, bool random) {
  std::mt19937 rng(static_cast<unsigned>(d * 131 + s));
  std::vector<std::uint32_t> offsets(static_cast<std::size_t>(d));
  for (int i = 0; i < d; ++i) {
    int m = random ? static_cast<int>(rng() % static_cast<unsigned>(s))
                   : static_cast<int>(static_cast<long long>(i) * s / d);
    // Mirroring counts from the other end: 7 from 3 maps to 0,0,0,1,1,2,2, then to 2,2,2,1,1,0,0,
    // so the byte offsets are 6,6,6,3,3,0,0.
    if (mirrored) m = s - 1 - m;
    offsets[static_cast<std::size_t>(i)] = static_cast<std::uint32_t>(m) * 3;
  }
  return offsets;
}

struct Case {
  int D, S;
  bool Mirrored, Random;
};

TEST(RowGatherTest, EveryPathWritesExactlyTheMappedPixels) {
  const Case cases[] = {
      {1, 1, false, false},       {2, 1, false, false},      {5, 5, false, false},
      {6, 5, false, false},       {7, 3, true, false},       {11, 7, false, false},
      {16, 16, true, false},      {97, 61, false, false},    {161, 97, true, false},
      {1919, 1280, false, false}, {1920, 1919, true, false}, {40, 97, false, false},
      {97, 161, true, false},     {100, 500, false, false},  {64, 64, false, true},
      {203, 17, true, true},      {50, 100, false, false},   {961, 1921, true, false},
      {480, 1000, false, false},
  };
  for (const Case& c : cases) {
    const std::vector<std::uint32_t> offsets = Map(c.D, c.S, c.Mirrored, c.Random);
    std::vector<std::uint8_t> in(static_cast<std::size_t>(c.S) * 3 + kSpare);
    std::mt19937 rng(static_cast<unsigned>(c.D));
    for (std::uint8_t& b : in) b = static_cast<std::uint8_t>(rng());

    std::vector<std::uint8_t> expected(static_cast<std::size_t>(c.D) * 3 + kSpare, kUntouched);
    for (std::size_t i = 0; i < offsets.size(); ++i)
      for (int k = 0; k < 3; ++k) expected[i * 3 + k] = in[offsets[i] + k];

    // The second argument is the source row's length in bytes without the spare ones: 15 for 5
    // pixels.
    const RowGather gather(offsets, static_cast<std::uint32_t>(c.S) * 3);
    std::vector<std::uint8_t> portable(expected.size(), kUntouched);
    gather.ApplyPortable(portable.data(), in.data());
    const std::string what = std::to_string(c.D) + " from " + std::to_string(c.S) +
                             (c.Mirrored ? " mirrored" : "") + (c.Random ? " scattered" : "");
    EXPECT_EQ(portable, expected) << what;
    if (RowGather::CanShuffle()) {
      std::vector<std::uint8_t> shuffled(expected.size(), kUntouched);
      gather.ApplyShuffled(shuffled.data(), in.data());
      EXPECT_EQ(shuffled, expected) << what;
    }
  }
}

}  // namespace
