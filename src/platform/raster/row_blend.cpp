/*
 * Merges two byte rows into a third, taking the inside bits where the mask is set and the outside
 * bits elsewhere. BlendRow tests the processor on each call, and the wide path hands rows shorter
 * than its block to the narrow one. Every path computes the same bitwise formula, so the bytes do
 * not depend on the path.
 */
#include "platform/raster/row_blend.h"

#include "platform/raster/cpu_features.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define VANDRI_ROW_BLEND_WIDE 1
#endif

namespace raster {

void BlendRowNarrow(std::uint8_t* out, const std::uint8_t* outside, const std::uint8_t* inside,
                    const std::uint8_t* mask, std::size_t n) {
  std::size_t i = 0;
#if defined(__SSE2__)
  // Shorter rows must skip this branch: n - 16 is unsigned and would wrap around.
  if (n >= 16) {
    auto blend16 = [&](std::size_t at) {
      const __m128i m = _mm_loadu_si128(reinterpret_cast<const __m128i*>(mask + at));
      const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(inside + at));
      const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(outside + at));
      // andnot inverts its first operand, so the mask has to come first.
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + at),
                       _mm_or_si128(_mm_and_si128(m, a), _mm_andnot_si128(m, b)));
    };
    // With n = 40, blocks at 0 and 16 leave i = 32, and the tail block at 24 rewrites bytes 24 to
    // 31.
    for (; i + 16 <= n; i += 16) blend16(i);
    // The last bytes as one more block overlapping the one before: the sources are not the
    // output, so a byte blended twice comes out the same.
    if (i < n) blend16(n - 16);
    return;
  }
#endif
  for (; i < n; ++i)
    out[i] = static_cast<std::uint8_t>((inside[i] & mask[i]) | (outside[i] & ~mask[i]));
}

#ifdef VANDRI_ROW_BLEND_WIDE
// Allows AVX2 instructions in this function alone, so callers must check CanBlendWide first.
__attribute__((target("avx2")))
#endif
void BlendRowWide(std::uint8_t* out, const std::uint8_t* outside, const std::uint8_t* inside,
                  const std::uint8_t* mask, std::size_t n) {
#ifdef VANDRI_ROW_BLEND_WIDE
  if (n >= 32) {
    // The lambda is a function of its own and needs the target attribute too.
    auto blend32 = [&](std::size_t at) __attribute__((target("avx2"))) {
      const __m256i m = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(mask + at));
      const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(inside + at));
      const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(outside + at));
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + at),
                          _mm256_or_si256(_mm256_and_si256(m, a), _mm256_andnot_si256(m, b)));
    };
    std::size_t i = 0;
    for (; i + 32 <= n; i += 32) blend32(i);
    // As in the narrow way, the tail overlaps the block before it.
    if (i < n) blend32(n - 32);
    return;
  }
#endif
  // For n = 20 with SSE2, this means blocks at 0 and 4.
  BlendRowNarrow(out, outside, inside, mask, n);
}

bool CanBlendWide() { return Cpu().Avx2; }

void BlendRow(std::uint8_t* out, const std::uint8_t* outside, const std::uint8_t* inside,
              const std::uint8_t* mask, std::size_t n) {
  if (CanBlendWide()) {
    BlendRowWide(out, outside, inside, mask, n);
  } else {
    BlendRowNarrow(out, outside, inside, mask, n);
  }
}

}  // namespace raster
