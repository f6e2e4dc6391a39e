#include "effects/transition_seed.h"

#include <chrono>

namespace {
std::uint32_t currentSeed = 1;
}

std::uint32_t TransitionSeed() { return currentSeed; }

void NewTransitionSeed() {
  // Not drawn from the process-wide generator: the show's own random choices must not depend
  // on how many transitions ran. The clock and the previous value, mixed, differ every time.
  const auto now = static_cast<std::uint64_t>(
      std::chrono::steady_clock::now().time_since_epoch().count());
  std::uint64_t mixed = (now ^ (static_cast<std::uint64_t>(currentSeed) << 32)) * 0x9E3779B97F4A7C15ull;
  mixed ^= mixed >> 29;
  const auto next = static_cast<std::uint32_t>(mixed >> 32);
  currentSeed = next == currentSeed ? next + 1 : next;
}

void SetTransitionSeed(std::uint32_t seed) { currentSeed = seed; }
