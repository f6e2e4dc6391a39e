#pragma once

#include <cstdint>
#include <vector>

namespace raster {

// Copies one row of pixels through a column map: pixel c of the output is the pixel at byte
// offset Offsets[c] of the input. A stretch maps every row of a picture the same way, so the
// map is prepared once and applied to each row.
//
// Both rows may be read or written up to 16 bytes past their last pixel: bitmaps keep that
// much spare memory at the end.
class RowGather {
 public:
  // sourceRowBytes: the bytes of pixels in an input row.
  RowGather(std::vector<std::uint32_t> offsets, std::uint32_t sourceRowBytes);

  void Apply(std::uint8_t* out, const std::uint8_t* in) const;
  // The two ways Apply may take, for tests: shuffles of 16 bytes where the processor has them,
  // single pixels otherwise.
  void ApplyShuffled(std::uint8_t* out, const std::uint8_t* in) const;
  void ApplyPortable(std::uint8_t* out, const std::uint8_t* in) const;
  static bool CanShuffle();

 private:
  // Five pixels whose sources lie within 32 bytes from Base: Low picks bytes of the first 16,
  // High of the next 16 (0x80 picks nothing).
  struct Chunk {
    std::uint32_t Base;
    bool Wide;
    std::uint8_t Low[16];
    std::uint8_t High[16];
  };
  std::vector<std::uint32_t> offsets_;
  // Five pixels per chunk; the pixels after the last chunk, and chunks whose sources spread
  // further (strong shrinking), go without shuffles.
  std::vector<Chunk> chunks_;
};

}  // namespace raster
