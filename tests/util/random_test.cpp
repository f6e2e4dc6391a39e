/*
 * Checks the shared generator behind Random: its range limits, its evenness and its repeatability.
 * Each test seeds first, because the sequence is global state that earlier draws would have
 * advanced.
 */
#include "util/random.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

TEST(RandomTest, EmptyAndSingleRangesGiveZero) {
  SetRandomState(12345);
  for (int range : {-5, 0, 1}) EXPECT_EQ(Random(range), 0) << range;
}

TEST(RandomTest, EveryValueOfTheRangeComesUpAboutEquallyOften) {
  SetRandomState(7);
  constexpr int kRange = 10, kDraws = 100000;
  std::array<int, kRange> counts{};
  for (int i = 0; i < kDraws; ++i) {
    const int r = Random(kRange);
    ASSERT_GE(r, 0);
    ASSERT_LT(r, kRange);
    ++counts[r];
  }
  // Each value is expected 10,000 times and may miss by 1,000; the fixed seed makes the outcome
  // repeatable.
  for (int c : counts) EXPECT_NEAR(c, kDraws / kRange, kDraws / kRange / 10);
}

TEST(RandomTest, AScopedSeedRepeatsItsDrawsAndLeavesTheSequenceAsItWas) {
  auto draws = [] {
    std::vector<int> v;
    for (int i = 0; i < 8; ++i) v.push_back(Random(100));
    return v;
  };
  SetRandomState(99);
  const std::vector<int> untouched = draws();

  SetRandomState(99);
  std::vector<int> first, second;
  {
    ScopedRandomSeed seed(4242);
    first = draws();
  }
  {
    ScopedRandomSeed seed(4242);
    second = draws();
  }
  EXPECT_EQ(first, second);
  EXPECT_NE(first, untouched);
  // Continues the sequence seeded with 99, which the two scopes must have restored.
  EXPECT_EQ(draws(), untouched);
}
