#pragma once

#include <cstddef>
#include <cstdint>

namespace raster {

// out = mask ? inside : outside, byte by byte, for one row of n bytes; mask bytes are 0 or 0xFF.
// The rows may not overlap out. The widest way the processor has is chosen once.
void BlendRow(std::uint8_t* out, const std::uint8_t* outside, const std::uint8_t* inside,
              const std::uint8_t* mask, std::size_t n);

// The ways BlendRow may take, for tests: 32 bytes at a time where the processor has AVX2
// (CanBlendWide), 16 with SSE2 where the compiler may use it, else byte by byte.
void BlendRowWide(std::uint8_t* out, const std::uint8_t* outside, const std::uint8_t* inside,
                  const std::uint8_t* mask, std::size_t n);
void BlendRowNarrow(std::uint8_t* out, const std::uint8_t* outside, const std::uint8_t* inside,
                    const std::uint8_t* mask, std::size_t n);
bool CanBlendWide();

}  // namespace raster
