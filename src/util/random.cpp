#include "util/random.h"

#include <chrono>

namespace {

std::uint32_t state = 0;

}  // namespace

void Randomize() {
  const auto now = std::chrono::high_resolution_clock::now().time_since_epoch().count();
  state = static_cast<std::uint32_t>(now ^ (now >> 32));
}

int Random(int range) {
  if (range <= 0) return 0;
  state = state * 134775813u + 1u;
  // The high bits of the product scale the state to the range without the weak low bits.
  return static_cast<int>((static_cast<std::uint64_t>(state) * static_cast<std::uint32_t>(range)) >> 32);
}

std::uint32_t RandomState() { return state; }

void SetRandomState(std::uint32_t newState) { state = newState; }
