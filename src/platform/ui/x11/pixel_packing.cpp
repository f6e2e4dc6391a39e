#include "platform/ui/x11/pixel_packing.h"

#include <bit>

namespace ui::x11 {

namespace {

// Each of the 256 levels scaled to the mask's width and moved to its place.
std::array<std::uint32_t, 256> ChannelTable(unsigned long mask) {
  std::array<std::uint32_t, 256> table{};
  if (mask == 0) return table;
  const int shift = std::countr_zero(mask);
  const std::uint64_t top = (static_cast<std::uint64_t>(mask) >> shift);
  for (std::uint64_t level = 0; level < 256; ++level) {
    const std::uint64_t scaled = (level * top + 127) / 255;
    table[level] = static_cast<std::uint32_t>(scaled << shift);
  }
  return table;
}

}  // namespace

PixelPacker::PixelPacker(unsigned long redMask, unsigned long greenMask, unsigned long blueMask)
    : red_(ChannelTable(redMask)), green_(ChannelTable(greenMask)), blue_(ChannelTable(blueMask)) {}

void PixelPacker::PackArea(const raster::Bitmap24& bitmap, const raster::Rect& area,
                           std::uint32_t* out, int stride) const {
  for (int y = area.Top; y < area.Bottom; ++y, out += stride) {
    const std::uint8_t* p = bitmap.Scanline(y) + area.Left * 3;
    std::uint32_t* row = out;
    for (int x = area.Left; x < area.Right; ++x, p += 3) *row++ = Pack(p[2], p[1], p[0]);
  }
}

}  // namespace ui::x11
