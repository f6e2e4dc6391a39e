#pragma once

#include <cstdint>

// The value that styles drawing with random numbers seed the generator with: the same on every
// frame of one transition, so what has appeared stays, and different between transitions.
std::uint32_t TransitionSeed();
// A fresh value for the transition about to start, different from the one before.
void NewTransitionSeed();
// Fixes the value, so a transition can be drawn again exactly.
void SetTransitionSeed(std::uint32_t seed);
