#pragma once

#include <cstdint>

// The process-wide random generator.
void Randomize();  // seeds from the clock
// Uniform in 0..range-1; 0 when range <= 0.
int Random(int range);
