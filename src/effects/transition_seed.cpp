#include "effects/transition_seed.h"

#include "util/random.h"

namespace {
std::uint32_t currentSeed = 1;
}

std::uint32_t TransitionSeed() { return currentSeed; }

void NewTransitionSeed() {
  // Two draws: one alone gives only 31 bits of the generator's range.
  const auto high = static_cast<std::uint32_t>(Random(0x10000));
  currentSeed = (high << 16) | static_cast<std::uint32_t>(Random(0x10000));
}

void SetTransitionSeed(std::uint32_t seed) { currentSeed = seed; }
