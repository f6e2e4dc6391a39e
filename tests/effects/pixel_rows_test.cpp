#include "effects/pixel_rows.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "util/random.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Rows padded with 16 spare bytes, as bitmaps keep them, filled with noise.
Bytes Noise(std::mt19937& random, int bytes) {
  Bytes row(static_cast<std::size_t>(bytes) + 16);
  for (auto& b : row) b = static_cast<std::uint8_t>(random());
  return row;
}

// Lengths around the 16-byte and 48-byte blocks and the pixel groups, odd ones included.
const int kPixelCounts[] = {0, 1, 2, 5, 6, 7, 15, 16, 17, 21, 33, 47, 64, 97, 203};

TEST(PixelRowsTest, FadeVectorGivesThePlainBytesAtEveryProgress) {
  std::mt19937 random(7);
  for (int pixels : kPixelCounts)
    for (int progress = 0; progress <= 100; ++progress) {
      const Bytes under = Noise(random, pixels * 3), next = Noise(random, pixels * 3);
      Bytes plain = Noise(random, pixels * 3), vector = plain;
      pixel_rows::FadePlain(plain.data(), under.data(), next.data(), pixels * 3, progress);
      pixel_rows::FadeVector(vector.data(), under.data(), next.data(), pixels * 3, progress);
      ASSERT_EQ(plain, vector) << pixels << " pixels at " << progress;
      // In place, as a frame that already holds the old picture is faded.
      Bytes inPlace = under;
      pixel_rows::FadeVector(inPlace.data(), inPlace.data(), next.data(), pixels * 3, progress);
      ASSERT_TRUE(std::equal(inPlace.begin(), inPlace.begin() + pixels * 3, plain.begin()));
    }
  // White on white at a third: each part rounds down, and the sum falls one short of white.
  Bytes under(48, 255), next(48, 255), out(48);
  pixel_rows::FadeVector(out.data(), under.data(), next.data(), 32, 33);
  EXPECT_EQ(out[0], 254);
  EXPECT_EQ(out[31], 254);
}

TEST(PixelRowsTest, MoveTowardVectorGivesThePlainBytesForEveryFactorMix) {
  std::mt19937 random(11);
  const int factors[] = {0, 1, 77, 128, 255, 256};
  for (int pixels : kPixelCounts)
    for (int f0 : factors)
      for (int f1 : factors)
        for (int f2 : {0, 129, 256}) {
          const pixel_rows::ChannelFactors f{f0, f1, f2};
          const Bytes next = Noise(random, pixels * 3);
          Bytes plain = Noise(random, pixels * 3), vector = plain;
          pixel_rows::MoveTowardPlain(plain.data(), next.data(), pixels, f);
          pixel_rows::MoveTowardVector(vector.data(), next.data(), pixels, f);
          ASSERT_EQ(plain, vector) << pixels << " pixels, factors " << f0 << " " << f1 << " " << f2;
        }
}

TEST(PixelRowsTest, SelectVectorTakesExactlyTheMaskedBytes) {
  std::mt19937 random(13);
  for (int pixels : kPixelCounts) {
    const Bytes next = Noise(random, pixels * 3);
    Bytes mask = Noise(random, pixels * 3);
    for (auto& m : mask) m = m & 1 ? 0xFF : 0;
    Bytes plain = Noise(random, pixels * 3), vector = plain;
    pixel_rows::SelectPlain(plain.data(), next.data(), mask.data(), pixels * 3);
    pixel_rows::SelectVector(vector.data(), next.data(), mask.data(), pixels * 3);
    ASSERT_EQ(plain, vector) << pixels << " pixels";
  }
}

// The dissolve's pixels are those for which the process-wide generator, stepped once per pixel,
// answers Random(100) < progress; the state it leaves is the generator's after as many steps.
TEST(PixelRowsTest, DissolveFollowsTheProcessGeneratorPixelByPixel) {
  std::mt19937 random(17);
  for (int pixels : kPixelCounts)
    for (int progress : {0, 1, 2, 33, 50, 98, 99, 100})
      for (std::uint32_t seed : {0u, 1u, 0x5EED0077u, 0xFFFFFFFFu}) {
        const Bytes next = Noise(random, pixels * 3);
        const Bytes start = Noise(random, pixels * 3);
        Bytes expected = start;
        {
          ScopedRandomSeed scoped(seed);
          for (int i = 0; i < pixels; ++i)
            if (Random(100) < progress)
              std::copy_n(next.begin() + i * 3, 3, expected.begin() + i * 3);
        }
        for (auto dissolve : {pixel_rows::DissolvePlain, pixel_rows::DissolveVector}) {
          Bytes out = start;
          std::uint32_t state = seed;
          dissolve(out.data(), next.data(), pixels, state, progress);
          ASSERT_EQ(out, expected) << pixels << " pixels at " << progress << " from " << seed;
          ASSERT_EQ(state, pixel_rows::GeneratorAfter(seed, pixels));
        }
      }
}

TEST(PixelRowsTest, GeneratorJumpsAheadAsManyStepsAsTaken) {
  for (std::uint32_t seed : {0u, 12345u, 0xDEADBEEFu}) {
    std::uint32_t stepped = seed;
    for (std::uint64_t steps = 0; steps < 300; ++steps) {
      ASSERT_EQ(pixel_rows::GeneratorAfter(seed, steps), stepped) << steps << " from " << seed;
      stepped = stepped * 134775813u + 1u;
    }
  }
}

}  // namespace
