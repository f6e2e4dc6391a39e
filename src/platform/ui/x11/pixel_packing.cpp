#include "platform/ui/x11/pixel_packing.h"

#include <bit>

#include "platform/raster/cpu_features.h"

#if defined(__x86_64__) || defined(__i386__)
#include <tmmintrin.h>
#define VANDRI_PACK_SHUFFLE 1
#endif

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

// The usual 24-bit visual: a pixel value is the bytes B, G, R and a zero byte.
void PackRowDirect(const std::uint8_t* in, std::uint32_t* out, int count) {
  for (int x = 0; x < count; ++x, in += 3) {
    out[x] =
        in[0] | static_cast<std::uint32_t>(in[1]) << 8 | static_cast<std::uint32_t>(in[2]) << 16;
  }
}

#ifdef VANDRI_PACK_SHUFFLE
// Four pixels per shuffle; a 16-byte load reads 4 bytes past them, so the last five or fewer
// pixels of a row go one by one.
__attribute__((target("ssse3"))) void PackRowShuffled(const std::uint8_t* in, std::uint32_t* out,
                                                      int count) {
  const __m128i spread = _mm_setr_epi8(0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1);
  int x = 0;
  for (; x + 6 <= count; x += 4) {
    const __m128i pixels = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + x * 3));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), _mm_shuffle_epi8(pixels, spread));
  }
  PackRowDirect(in + x * 3, out + x, count - x);
}
#endif

}  // namespace

PixelPacker::PixelPacker(unsigned long redMask, unsigned long greenMask, unsigned long blueMask)
    : red_(ChannelTable(redMask)), green_(ChannelTable(greenMask)), blue_(ChannelTable(blueMask)) {}

void PixelPacker::PackArea(const raster::Bitmap24& bitmap, const raster::Rect& area,
                           std::uint32_t* out, int stride) const {
  // The tables of the usual 24-bit visual keep every level and only move it into place.
  const bool direct = red_[1] == 0x010000 && red_[255] == 0xFF0000 && green_[1] == 0x000100 &&
                      green_[255] == 0x00FF00 && blue_[1] == 0x000001 && blue_[255] == 0x0000FF;
  const int width = area.Width();
  for (int y = area.Top; y < area.Bottom; ++y, out += stride) {
    const std::uint8_t* p = bitmap.Scanline(y) + area.Left * 3;
    if (direct) {
#ifdef VANDRI_PACK_SHUFFLE
      if (raster::Cpu().Ssse3) {
        PackRowShuffled(p, out, width);
        continue;
      }
#endif
      PackRowDirect(p, out, width);
      continue;
    }
    std::uint32_t* row = out;
    for (int x = area.Left; x < area.Right; ++x, p += 3) *row++ = Pack(p[2], p[1], p[0]);
  }
}

}  // namespace ui::x11
