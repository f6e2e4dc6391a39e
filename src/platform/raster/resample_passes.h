#pragma once

#include <cstdint>

#include "platform/raster/resample_plan.h"

namespace raster {

// The horizontal pass keeps this many bits below the 8 of a channel for the vertical one.
inline constexpr int kResampleExtraBits = 6;

// One source row of width pixels to the destination width: 3 values per pixel, each the
// channel scaled by 2^kResampleExtraBits. The vector form writes one value past the row.
void ResampleRowPortable(const ResampleAxis& columns, const std::uint8_t* in, std::uint16_t* out);
// Needs GroupTaps 5 and GroupStride 8, and reads 16 bytes from each group's first pixel.
void ResampleRowShuffled(const ResampleAxis& columns, const std::uint8_t* in, std::uint16_t* out);
bool CanShuffleResampleRows();
// The same, two pixels at a time in 32-byte registers.
void ResampleRowWide(const ResampleAxis& columns, const std::uint8_t* in, std::uint16_t* out);
bool CanWidenResampleRows();

// Destination row y from the Count horizontally scaled rows it reads: length values each.
void ResampleColumnsPortable(const ResampleAxis& rows, int y, const std::uint16_t* const* in,
                             std::uint8_t* out, int length);
void ResampleColumnsVector(const ResampleAxis& rows, int y, const std::uint16_t* const* in,
                           std::uint8_t* out, int length);
bool CanVectorResampleColumns();

}  // namespace raster
