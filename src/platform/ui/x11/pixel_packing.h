#pragma once

#include <array>
#include <cstdint>

#include "platform/raster/bitmap24.h"

namespace ui::x11 {

// Turns B,G,R bytes into the 32-bit pixel values of a TrueColor visual, whatever its masks.
class PixelPacker {
 public:
  PixelPacker() = default;
  PixelPacker(unsigned long redMask, unsigned long greenMask, unsigned long blueMask);

  std::uint32_t Pack(std::uint8_t red, std::uint8_t green, std::uint8_t blue) const {
    return red_[red] | green_[green] | blue_[blue];
  }
  // Writes the area's pixels row after row into out, whose rows are stride values apart.
  void PackArea(const raster::Bitmap24& bitmap, const raster::Rect& area, std::uint32_t* out,
                int stride) const;

 private:
  using Table = std::array<std::uint32_t, 256>;
  Table red_{};
  Table green_{};
  Table blue_{};
};

}  // namespace ui::x11
