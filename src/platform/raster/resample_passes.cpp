/*
 * Computes the weighted sums that scale a picture, first along each source row and then down the
 * columns of the scaled rows. The row passes turn 8-bit channels into 16-bit values that keep some
 * fraction bits, and the column passes turn those into the final bytes. RowResampler picks one
 * pass of each kind and owns the buffers between them. The x86 passes process several values per
 * instruction; on other processors the same names forward to the portable loops.
 */
#include "platform/raster/resample_passes.h"

#include <algorithm>

#include "platform/raster/cpu_features.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define VANDRI_RESAMPLE_VECTORS 1
#endif

namespace raster {

namespace {

// The two shifts add up to twice kResampleWeightBits, one weight scale for each pass. The row pass
// shifts by kResampleExtraBits less, so its results carry that many bits of fraction, and the
// column pass shifts them out again. Changing one shift alone would change the brightness.
constexpr int kFirstShift = kResampleWeightBits - kResampleExtraBits;
constexpr int kSecondShift = kResampleWeightBits + kResampleExtraBits;

// Values begin .. length of a destination row, one at a time.
void ColumnsFrom(const ResampleAxis& rows, int y, const std::uint16_t* const* in, std::uint8_t* out,
                 int begin, int length) {
  const std::int16_t* w = rows.WeightsOf(y);
  // Starting from half a unit makes the shift round to nearest instead of down: 2.5 becomes 3, 2.4
  // stays 2.
  constexpr std::int32_t half = 1 << (kSecondShift - 1);
  for (int i = begin; i < length; ++i) {
    std::int32_t sum = half;
    for (int k = 0; k < rows.Count; ++k) sum += w[k] * in[k][i];
    // The cap at 255 matches the saturating pack in ResampleColumnsVector; without it the cast
    // would wrap 256 to 0.
    out[i] = static_cast<std::uint8_t>(std::min(255, sum >> kSecondShift));
  }
}

}  // namespace

// Reads the Count weights of a pixel back to back, one for each source pixel from First[x] on.
// RowResampler therefore plans its columns without groups or padding when it takes this path,
// unlike for the passes that work in fives.
void ResampleRowPortable(const ResampleAxis& columns, const std::uint8_t* in, std::uint16_t* out) {
  const int width = static_cast<int>(columns.First.size());
  const int count = columns.Count;
  constexpr std::int32_t half = 1 << (kFirstShift - 1);
  for (int x = 0; x < width; ++x) {
    const std::int16_t* w = columns.WeightsOf(x);
    const std::uint8_t* p = in + columns.First[static_cast<std::size_t>(x)] * 3;
    std::int32_t b = half, g = half, r = half;
    for (int k = 0; k < count; ++k, p += 3) {
      b += w[k] * p[0];
      g += w[k] * p[1];
      r += w[k] * p[2];
    }
    out[x * 3] = static_cast<std::uint16_t>(b >> kFirstShift);
    out[x * 3 + 1] = static_cast<std::uint16_t>(g >> kFirstShift);
    out[x * 3 + 2] = static_cast<std::uint16_t>(r >> kFirstShift);
  }
}

void ResampleColumnsPortable(const ResampleAxis& rows, int y, const std::uint16_t* const* in,
                             std::uint8_t* out, int length) {
  ColumnsFrom(rows, y, in, out, 0, length);
}

// The passes below are compiled for their instruction set whatever the build flags are, so a
// caller has to ask these before calling one; on a processor without the instructions the call
// would fault.
bool CanShuffleResampleRows() { return Cpu().Ssse3; }

bool CanWidenResampleRows() { return Cpu().Avx2; }

bool CanVectorResampleColumns() { return Cpu().Sse2; }

#ifdef VANDRI_RESAMPLE_VECTORS

// Each group of five pixels is one 16-byte load. The shuffles put two pixels' channels side
// by side as 16-bit values (B0 B1 G0 G1 R0 R1 0 0), so that one multiply-add weighs both; the
// fifth pixel pairs with nothing.
const std::int8_t kShuffles[3][16] = {
    {0, -1, 3, -1, 1, -1, 4, -1, 2, -1, 5, -1, -1, -1, -1, -1},
    {6, -1, 9, -1, 7, -1, 10, -1, 8, -1, 11, -1, -1, -1, -1, -1},
    {12, -1, -1, -1, 13, -1, -1, -1, 14, -1, -1, -1, -1, -1, -1, -1}};

// The table is only byte-aligned by its type, hence the unaligned load.
__attribute__((target("ssse3"))) inline __m128i LoadShuffle(int i) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(kShuffles[i]));
}

// One destination pixel from the groups at p with their weights at w.
__attribute__((target("ssse3"))) inline void ShufflePixel(const std::uint8_t* p,
                                                          const std::int16_t* w, int groups,
                                                          std::uint16_t* out) {
  const __m128i first = LoadShuffle(0), second = LoadShuffle(1), fifth = LoadShuffle(2);
  __m128i sum = _mm_set1_epi32(1 << (kFirstShift - 1));
  // A group moves on by 15 bytes of pixels but 8 weights: five are used and three are padding. The
  // load takes 16 bytes, so the last group reads one byte past its pixels.
  for (int g = 0; g < groups; ++g, p += 15, w += 8) {
    const __m128i pixels = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const __m128i weights = _mm_loadu_si128(reinterpret_cast<const __m128i*>(w));
    // The shuffle 0x00 repeats weights 0 and 1 in all four lanes, so the multiply-add yields B0*w0
    // + B1*w1, then the same for G and R. 0x55 does this with weights 2 and 3 for the second pair
    // of pixels.
    sum = _mm_add_epi32(
        sum, _mm_madd_epi16(_mm_shuffle_epi8(pixels, first), _mm_shuffle_epi32(weights, 0x00)));
    sum = _mm_add_epi32(
        sum, _mm_madd_epi16(_mm_shuffle_epi8(pixels, second), _mm_shuffle_epi32(weights, 0x55)));
    // 0xAA picks weights 4 and 5; the fifth pixel's partner is zero, so weight 5 has no effect.
    sum = _mm_add_epi32(
        sum, _mm_madd_epi16(_mm_shuffle_epi8(pixels, fifth), _mm_shuffle_epi32(weights, 0xAA)));
  }
  // The fourth lane has gathered nothing but the rounding half, which this shift turns into zero.
  sum = _mm_srai_epi32(sum, kFirstShift);
  // B G R 0: the zero lands where the next pixel goes, or on the one spare value.
  _mm_storel_epi64(reinterpret_cast<__m128i*>(out), _mm_packs_epi32(sum, sum));
}

// Needs a plan whose Count is a multiple of five and whose weights are padded to eight per group:
// a Count of 10 gives 2 groups and 16 weights. Pixels must be written left to right, because each
// store also puts a zero where the next pixel's blue goes, and out needs one value beyond the last
// pixel.
__attribute__((target("ssse3"))) void ResampleRowShuffled(const ResampleAxis& columns,
                                                          const std::uint8_t* in,
                                                          std::uint16_t* out) {
  const int width = static_cast<int>(columns.First.size());
  const int groups = columns.Count / 5;
  for (int x = 0; x < width; ++x) {
    ShufflePixel(in + columns.First[static_cast<std::size_t>(x)] * 3, columns.WeightsOf(x), groups,
                 out + x * 3);
  }
}

// Two destination pixels at a time, one in each half of a 32-byte register.
__attribute__((target("avx2"))) void ResampleRowWide(const ResampleAxis& columns,
                                                     const std::uint8_t* in, std::uint16_t* out) {
  // The AVX2 byte shuffle works within each 16-byte half, so both halves get the same pattern.
  const __m256i first = _mm256_broadcastsi128_si256(LoadShuffle(0));
  const __m256i second = _mm256_broadcastsi128_si256(LoadShuffle(1));
  const __m256i fifth = _mm256_broadcastsi128_si256(LoadShuffle(2));
  const int width = static_cast<int>(columns.First.size());
  const int groups = columns.Count / 5;
  int x = 0;
  for (; x + 2 <= width; x += 2) {
    const std::uint8_t* p0 = in + columns.First[static_cast<std::size_t>(x)] * 3;
    const std::uint8_t* p1 = in + columns.First[static_cast<std::size_t>(x) + 1] * 3;
    const std::int16_t* w0 = columns.WeightsOf(x);
    const std::int16_t* w1 = columns.WeightsOf(x + 1);
    __m256i sum = _mm256_set1_epi32(1 << (kFirstShift - 1));
    for (int g = 0; g < groups; ++g, p0 += 15, p1 += 15, w0 += 8, w1 += 8) {
      // The first pointer fills the upper half: pixel x is computed in the lower one, pixel x + 1
      // in the upper one.
      const __m256i pixels = _mm256_loadu2_m128i(reinterpret_cast<const __m128i*>(p1),
                                                 reinterpret_cast<const __m128i*>(p0));
      const __m256i weights = _mm256_loadu2_m128i(reinterpret_cast<const __m128i*>(w1),
                                                  reinterpret_cast<const __m128i*>(w0));
      sum = _mm256_add_epi32(sum, _mm256_madd_epi16(_mm256_shuffle_epi8(pixels, first),
                                                    _mm256_shuffle_epi32(weights, 0x00)));
      sum = _mm256_add_epi32(sum, _mm256_madd_epi16(_mm256_shuffle_epi8(pixels, second),
                                                    _mm256_shuffle_epi32(weights, 0x55)));
      sum = _mm256_add_epi32(sum, _mm256_madd_epi16(_mm256_shuffle_epi8(pixels, fifth),
                                                    _mm256_shuffle_epi32(weights, 0xAA)));
    }
    // This pack also stays within each half, leaving B G R 0 in the low 8 bytes of both.
    const __m256i packed =
        _mm256_packs_epi32(_mm256_srai_epi32(sum, kFirstShift), _mm256_setzero_si256());
    // The first pixel's trailing zero is overwritten by the second pixel.
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out + x * 3), _mm256_castsi256_si128(packed));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out + x * 3 + 3),
                     _mm256_extracti128_si256(packed, 1));
  }
  // An odd width leaves one pixel over: with 5, the loop does 0 to 3 and this does 4.
  if (x < width) {
    ShufflePixel(in + columns.First[static_cast<std::size_t>(x)] * 3, columns.WeightsOf(x), groups,
                 out + x * 3);
  }
}

// Sixteen values at a time: two rows' values interleaved, so one multiply-add weighs a pair
// of rows.
__attribute__((target("sse2"))) void ResampleColumnsVector(const ResampleAxis& rows, int y,
                                                           const std::uint16_t* const* in,
                                                           std::uint8_t* out, int length) {
  const std::int16_t* w = rows.WeightsOf(y);
  const int count = rows.Count;
  const __m128i half = _mm_set1_epi32(1 << (kSecondShift - 1));
  int i = 0;
  for (; i + 16 <= length; i += 16) {
    __m128i sums[4] = {half, half, half, half};
    // With an odd count the last row is paired with itself at weight zero. The multiply-add takes
    // its inputs as signed, so the row passes' values must not exceed 32767.
    for (int k = 0; k < count; k += 2) {
      const bool pair = k + 1 < count;
      const std::uint16_t* a = in[k] + i;
      const std::uint16_t* b = pair ? in[k + 1] + i : a;
      // The low half weighs row k, the high half row k + 1. The cast to unsigned keeps a negative
      // w[k] from spreading its sign bits over the other weight.
      const __m128i weights =
          _mm_set1_epi32(static_cast<std::uint16_t>(w[k]) |
                         (pair ? static_cast<std::uint16_t>(w[k + 1]) << 16 : 0));
      for (int half8 = 0; half8 < 2; ++half8) {
        const __m128i va = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + half8 * 8));
        const __m128i vb = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + half8 * 8));
        // Unpacking low and high halves in turn puts values 0-3, 4-7, 8-11 and 12-15 into the four
        // sums, so the packs below restore their order.
        sums[half8 * 2] =
            _mm_add_epi32(sums[half8 * 2], _mm_madd_epi16(_mm_unpacklo_epi16(va, vb), weights));
        sums[half8 * 2 + 1] =
            _mm_add_epi32(sums[half8 * 2 + 1], _mm_madd_epi16(_mm_unpackhi_epi16(va, vb), weights));
      }
    }
    for (__m128i& s : sums) s = _mm_srai_epi32(s, kSecondShift);
    const __m128i bytes =
        _mm_packus_epi16(_mm_packs_epi32(sums[0], sums[1]), _mm_packs_epi32(sums[2], sums[3]));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), bytes);
  }
  // The last values, fewer than sixteen, go one at a time so that nothing is read or written past
  // length: of 100 values, 96 are done above and 4 here.
  ColumnsFrom(rows, y, in, out, i, length);
}

#else

void ResampleRowShuffled(const ResampleAxis& columns, const std::uint8_t* in, std::uint16_t* out) {
  ResampleRowPortable(columns, in, out);
}

void ResampleRowWide(const ResampleAxis& columns, const std::uint8_t* in, std::uint16_t* out) {
  ResampleRowPortable(columns, in, out);
}

void ResampleColumnsVector(const ResampleAxis& rows, int y, const std::uint16_t* const* in,
                           std::uint8_t* out, int length) {
  ResampleColumnsPortable(rows, y, in, out, length);
}

#endif

}  // namespace raster
