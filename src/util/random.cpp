#include "util/random.h"

#include <chrono>

namespace {

std::uint32_t state = 0;

}  // namespace

void Randomize() {
  // Clock readings taken in quick succession differ in a few low bits; mixing every bit of the
  // reading into the seed keeps the sequences of seeds taken close together unrelated.
  auto mixed = static_cast<std::uint64_t>(
      std::chrono::high_resolution_clock::now().time_since_epoch().count());
  mixed = (mixed ^ (mixed >> 30)) * 0xBF58476D1CE4E5B9u;
  mixed = (mixed ^ (mixed >> 27)) * 0x94D049BB133111EBu;
  state = static_cast<std::uint32_t>(mixed ^ (mixed >> 31) ^ (mixed >> 32));
}

int Random(int range) {
  if (range <= 0) return 0;
  state = state * 134775813u + 1u;
  // The high bits of the product scale the state to the range without the weak low bits.
  return static_cast<int>((static_cast<std::uint64_t>(state) * static_cast<std::uint32_t>(range)) >> 32);
}

std::uint32_t RandomState() { return state; }

void SetRandomState(std::uint32_t newState) { state = newState; }
