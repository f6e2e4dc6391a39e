#pragma once

#include <climits>
#include <cstdlib>

namespace raster {

// a * b / c with a 64-bit intermediate, halves rounded away from zero; -1 when c is 0 or the
// result does not fit, as the platform's MulDiv answers.
constexpr int MulDiv(int a, int b, int c) {
  if (c == 0) return -1;
  const long long product = static_cast<long long>(a) * b;
  const long long magnitude = product < 0 ? -product : product;
  const long long divisor = c < 0 ? -static_cast<long long>(c) : c;
  const long long quotient = (magnitude + divisor / 2) / divisor;
  const bool negative = (product < 0) != (c < 0);
  if (quotient > INT_MAX) return -1;
  return static_cast<int>(negative ? -quotient : quotient);
}

}  // namespace raster
