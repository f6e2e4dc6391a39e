#pragma once

#include <array>
#include <cstdint>

// The per-row work of the styles that compute every pixel. Each has a plain form and a form
// with 16-byte vector instructions (x86 only) that gives the same bytes; the unsuffixed name
// takes the vector form where there is one. Rows are bytes B, G, R per pixel.
namespace pixel_rows {

// Cross-fade: out[i] = under[i] * (100 - p) / 100 + p * next[i] / 100, each part rounded down.
void Fade(std::uint8_t* out, const std::uint8_t* under, const std::uint8_t* next, int bytes,
          int progress);
void FadePlain(std::uint8_t* out, const std::uint8_t* under, const std::uint8_t* next, int bytes,
               int progress);
void FadeVector(std::uint8_t* out, const std::uint8_t* under, const std::uint8_t* next, int bytes,
                int progress);

// Each channel c of v moves toward next by factor[c]/256 (0..256), rounded down as the shift
// of a signed product does.
using ChannelFactors = std::array<int, 3>;
void MoveToward(std::uint8_t* v, const std::uint8_t* next, int pixels, const ChannelFactors& f);
void MoveTowardPlain(std::uint8_t* v, const std::uint8_t* next, int pixels,
                     const ChannelFactors& f);
void MoveTowardVector(std::uint8_t* v, const std::uint8_t* next, int pixels,
                      const ChannelFactors& f);

// Bytes of next where mask is 0xFF, of out where it is 0.
void Select(std::uint8_t* out, const std::uint8_t* next, const std::uint8_t* mask, int bytes);
void SelectPlain(std::uint8_t* out, const std::uint8_t* next, const std::uint8_t* mask, int bytes);
void SelectVector(std::uint8_t* out, const std::uint8_t* next, const std::uint8_t* mask, int bytes);

// The process-wide generator's steps (state * 134775813 + 1), taken one per pixel: a pixel
// takes next's colour when Random(100) < progress would hold for its step. state is the
// generator's state before the row and after it on return.
void Dissolve(std::uint8_t* out, const std::uint8_t* next, int pixels, std::uint32_t& state,
              int progress);
void DissolvePlain(std::uint8_t* out, const std::uint8_t* next, int pixels, std::uint32_t& state,
                   int progress);
void DissolveVector(std::uint8_t* out, const std::uint8_t* next, int pixels, std::uint32_t& state,
                    int progress);
// The generator's state after `steps` steps from state.
std::uint32_t GeneratorAfter(std::uint32_t state, std::uint64_t steps);

}  // namespace pixel_rows
