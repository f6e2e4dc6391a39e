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
  explicit RowGather(std::vector<std::uint32_t> offsets);

  void Apply(std::uint8_t* out, const std::uint8_t* in) const;
  // The two ways Apply may take, for tests: shuffles of 16 bytes where the processor has them,
  // single pixels otherwise.
  void ApplyShuffled(std::uint8_t* out, const std::uint8_t* in) const;
  void ApplyPortable(std::uint8_t* out, const std::uint8_t* in) const;
  static bool CanShuffle();

 private:
  struct Chunk {
    std::uint32_t Base;
    std::uint8_t Mask[16];
  };
  std::vector<std::uint32_t> offsets_;
  // Five pixels per chunk whose sources lie within 16 bytes; the pixels after the last chunk,
  // and chunks whose sources spread further (strong shrinking), go one by one.
  std::vector<Chunk> chunks_;
};

}  // namespace raster
