#pragma once

#include <cstdint>

// The process-wide random generator: a 32-bit linear congruential generator, small enough that
// the effects may draw a number per pixel and save or restore its whole state cheaply.
void Randomize();  // seeds from the clock
// Uniform in 0..range-1; 0 when range <= 0.
int Random(int range);

std::uint32_t RandomState();
void SetRandomState(std::uint32_t state);

// Seeds the generator for the lifetime of the object and restores the previous state after, so
// drawings that must repeat on every frame leave the rest of the program's sequence unchanged.
class ScopedRandomSeed {
 public:
  explicit ScopedRandomSeed(std::uint32_t seed) : saved_(RandomState()) { SetRandomState(seed); }
  ~ScopedRandomSeed() { SetRandomState(saved_); }
  ScopedRandomSeed(const ScopedRandomSeed&) = delete;
  ScopedRandomSeed& operator=(const ScopedRandomSeed&) = delete;

 private:
  std::uint32_t saved_;
};
