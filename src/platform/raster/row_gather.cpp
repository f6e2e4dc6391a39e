#include "platform/raster/row_gather.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>
#include <utility>

#include "platform/raster/cpu_features.h"

#if defined(__x86_64__) || defined(__i386__)
#include <tmmintrin.h>
#define VANDRI_ROW_SHUFFLE 1
#endif

namespace raster {

namespace {

static_assert(std::endian::native == std::endian::little, "pixels are packed little-endian");

constexpr int kChunkPixels = 5;  // 15 bytes: the most whole pixels in one 16-byte shuffle
constexpr std::uint32_t kScattered = std::numeric_limits<std::uint32_t>::max();

[[gnu::always_inline]] inline void CopyPixel(std::uint8_t* out, const std::uint8_t* in) {
  std::memcpy(out, in, 4);
}

[[gnu::always_inline]] inline std::uint64_t LoadPixel(const std::uint8_t* in) {
  std::uint32_t pixel;
  std::memcpy(&pixel, in, 4);
  return pixel;
}

// Five pixels packed into two eight-byte stores; the sixteenth byte lands on the next pixel.
[[gnu::always_inline]] inline void CopyFivePixels(std::uint8_t* out, const std::uint8_t* in,
                                                  const std::uint32_t* offsets) {
  constexpr std::uint64_t kRgb = 0xFFFFFF;
  const std::uint64_t p2 = LoadPixel(in + offsets[2]);
  const std::uint64_t low = (LoadPixel(in + offsets[0]) & kRgb) |
                            ((LoadPixel(in + offsets[1]) & kRgb) << 24) | (p2 << 48);
  const std::uint64_t high = ((p2 >> 16) & 0xFF) | ((LoadPixel(in + offsets[3]) & kRgb) << 8) |
                             (LoadPixel(in + offsets[4]) << 32);
  std::memcpy(out, &low, 8);
  std::memcpy(out + 8, &high, 8);
}

}  // namespace

RowGather::RowGather(std::vector<std::uint32_t> offsets, std::uint32_t sourceRowBytes)
    : offsets_(std::move(offsets)) {
  // A chunk's sixteenth byte lands on the pixel after it, so a pixel must follow every chunk.
  const std::size_t n = offsets_.size();
  for (std::size_t c = 0; c + kChunkPixels < n; c += kChunkPixels) {
    Chunk chunk{};
    const auto [low, high] =
        std::minmax_element(offsets_.begin() + static_cast<std::ptrdiff_t>(c),
                            offsets_.begin() + static_cast<std::ptrdiff_t>(c + kChunkPixels));
    const std::uint32_t span = *high - *low + 3;
    // A wide chunk reads 32 bytes, which near the end of a row would reach past the spare ones.
    const bool fits = span <= 16 || (span <= 32 && *low + 32 <= sourceRowBytes + 16);
    chunk.Base = fits ? *low : kScattered;
    chunk.Wide = span > 16;
    if (chunk.Base != kScattered) {
      for (int j = 0; j < 16; ++j) {
        const std::uint32_t at = j < 15 ? offsets_[c + j / 3] - *low + j % 3 : 0x80;
        chunk.Low[j] = static_cast<std::uint8_t>(at < 16 ? at : 0x80);
        chunk.High[j] = static_cast<std::uint8_t>(at >= 16 && at < 32 ? at - 16 : 0x80);
      }
    }
    chunks_.push_back(chunk);
  }
}

bool RowGather::CanShuffle() { return Cpu().Ssse3; }

void RowGather::Apply(std::uint8_t* out, const std::uint8_t* in) const {
  if (CanShuffle()) {
    ApplyShuffled(out, in);
  } else {
    ApplyPortable(out, in);
  }
}

#ifdef VANDRI_ROW_SHUFFLE
__attribute__((target("ssse3")))
#endif
void RowGather::ApplyShuffled(std::uint8_t* out, const std::uint8_t* in) const {
#ifdef VANDRI_ROW_SHUFFLE
  std::size_t c = 0;
  for (const Chunk& chunk : chunks_) {
    if (chunk.Base == kScattered) {
      CopyFivePixels(out + c * 3, in, offsets_.data() + c);
    } else {
      const auto* from = reinterpret_cast<const __m128i*>(in + chunk.Base);
      __m128i pixels = _mm_shuffle_epi8(
          _mm_loadu_si128(from), _mm_loadu_si128(reinterpret_cast<const __m128i*>(chunk.Low)));
      if (chunk.Wide) {
        const __m128i high =
            _mm_shuffle_epi8(_mm_loadu_si128(from + 1),
                             _mm_loadu_si128(reinterpret_cast<const __m128i*>(chunk.High)));
        pixels = _mm_or_si128(pixels, high);
      }
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + c * 3), pixels);
    }
    c += kChunkPixels;
  }
  const std::size_t last = offsets_.size() - 1;
  for (; c < last; ++c) CopyPixel(out + c * 3, in + offsets_[c]);
  std::memcpy(out + last * 3, in + offsets_[last], 3);
#else
  ApplyPortable(out, in);
#endif
}

void RowGather::ApplyPortable(std::uint8_t* out, const std::uint8_t* in) const {
  // Pixels move in fives as long as a pixel follows, then one by one as four-byte loads and
  // stores whose fourth byte lands on the next pixel; the last pixel is stored as three bytes.
  std::size_t c = 0;
  for (; c + kChunkPixels < offsets_.size(); c += kChunkPixels)
    CopyFivePixels(out + c * 3, in, offsets_.data() + c);
  const std::size_t last = offsets_.size() - 1;
  for (; c < last; ++c) CopyPixel(out + c * 3, in + offsets_[c]);
  std::memcpy(out + last * 3, in + offsets_[last], 3);
}

}  // namespace raster
