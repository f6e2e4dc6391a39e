#include "effects/pixel_rows.h"

#include <cstring>

#if defined(__x86_64__) || defined(_M_X64)
#include <emmintrin.h>
#define VANDRI_PIXEL_VECTORS 1
#endif

namespace pixel_rows {

namespace {

constexpr std::uint32_t kMultiplier = 134775813u;

// The first step whose state is at least this fails Random(100) < progress: the high 32 bits
// of state * 100 stay below progress exactly while state * 100 < progress * 2^32.
std::uint64_t DissolveLimit(int progress) {
  return ((static_cast<std::uint64_t>(progress) << 32) + 99) / 100;
}

#ifdef VANDRI_PIXEL_VECTORS

// floor(v * k / 100) for 16-bit lanes holding v <= 255, k <= 100: the product stays below
// 2^16, where multiplying by 41944 / 2^22 divides by 100 exactly.
inline __m128i PartOf(__m128i v, __m128i k) {
  return _mm_srli_epi16(_mm_mulhi_epu16(_mm_mullo_epi16(v, k), _mm_set1_epi16(-23592)), 6);
}

// v + ((f * (n - v)) >> 8) on 16-bit lanes: the product needs 17 bits, so both halves of it
// are formed and bits 8..23 taken, which hold the whole result.
inline __m128i Toward(__m128i v, __m128i n, __m128i f) {
  const __m128i d = _mm_sub_epi16(n, v);
  const __m128i low = _mm_mullo_epi16(d, f), high = _mm_mulhi_epi16(d, f);
  return _mm_add_epi16(v, _mm_or_si128(_mm_slli_epi16(high, 8), _mm_srli_epi16(low, 8)));
}

inline __m128i Load(const std::uint8_t* p) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}

inline void Store(std::uint8_t* p, __m128i v) {
  _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v);
}

inline __m128i Pick(__m128i mask, __m128i taken, __m128i kept) {
  return _mm_or_si128(_mm_and_si128(mask, taken), _mm_andnot_si128(mask, kept));
}

// The low 32 bits of each lane's product.
inline __m128i Multiply32(__m128i a, __m128i b) {
  const __m128i even = _mm_mul_epu32(a, b);
  const __m128i odd = _mm_mul_epu32(_mm_srli_epi64(a, 32), _mm_srli_epi64(b, 32));
  return _mm_unpacklo_epi32(_mm_shuffle_epi32(even, _MM_SHUFFLE(0, 0, 2, 0)),
                            _mm_shuffle_epi32(odd, _MM_SHUFFLE(0, 0, 2, 0)));
}

// Byte masks of four pixels, by which of them are taken; the last four bytes stay clear.
struct PixelMasks {
  alignas(16) std::uint8_t Bytes[16][16] = {};
  PixelMasks() {
    for (int bits = 0; bits < 16; ++bits)
      for (int p = 0; p < 4; ++p)
        if (bits & (1 << p)) std::memset(Bytes[bits] + 3 * p, 0xFF, 3);
  }
};

#endif

}  // namespace

void FadePlain(std::uint8_t* out, const std::uint8_t* under, const std::uint8_t* next, int bytes,
               int progress) {
  for (int i = 0; i < bytes; ++i)
    out[i] =
        static_cast<std::uint8_t>(under[i] * (100 - progress) / 100 + progress * next[i] / 100);
}

void MoveTowardPlain(std::uint8_t* v, const std::uint8_t* next, int pixels,
                     const ChannelFactors& f) {
  for (int i = 0; i < pixels * 3; i += 3)
    for (int c = 0; c < 3; ++c)
      v[i + c] = static_cast<std::uint8_t>(v[i + c] + ((f[c] * (next[i + c] - v[i + c])) >> 8));
}

void SelectPlain(std::uint8_t* out, const std::uint8_t* next, const std::uint8_t* mask, int bytes) {
  for (int i = 0; i < bytes; ++i)
    out[i] = static_cast<std::uint8_t>((next[i] & mask[i]) | (out[i] & ~mask[i]));
}

void DissolvePlain(std::uint8_t* out, const std::uint8_t* next, int pixels, std::uint32_t& state,
                   int progress) {
  const std::uint64_t limit = DissolveLimit(progress);
  for (int i = 0; i < pixels; ++i) {
    state = state * kMultiplier + 1u;
    if (state < limit) std::memcpy(out + i * 3, next + i * 3, 3);
  }
}

std::uint32_t GeneratorAfter(std::uint32_t state, std::uint64_t steps) {
  // The step map x -> a x + c applied 2^k times is again such a map; the wanted count is a sum
  // of those powers.
  std::uint32_t a = kMultiplier, c = 1u;
  for (; steps != 0; steps >>= 1) {
    if (steps & 1) state = a * state + c;
    c = a * c + c;
    a = a * a;
  }
  return state;
}

#ifdef VANDRI_PIXEL_VECTORS

void FadeVector(std::uint8_t* out, const std::uint8_t* under, const std::uint8_t* next, int bytes,
                int progress) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i keep = _mm_set1_epi16(static_cast<short>(100 - progress));
  const __m128i take = _mm_set1_epi16(static_cast<short>(progress));
  int i = 0;
  for (; i + 16 <= bytes; i += 16) {
    const __m128i u = Load(under + i), n = Load(next + i);
    const __m128i low = _mm_add_epi16(PartOf(_mm_unpacklo_epi8(u, zero), keep),
                                      PartOf(_mm_unpacklo_epi8(n, zero), take));
    const __m128i high = _mm_add_epi16(PartOf(_mm_unpackhi_epi8(u, zero), keep),
                                       PartOf(_mm_unpackhi_epi8(n, zero), take));
    Store(out + i, _mm_packus_epi16(low, high));
  }
  FadePlain(out + i, under + i, next + i, bytes - i, progress);
}

void MoveTowardVector(std::uint8_t* v, const std::uint8_t* next, int pixels,
                      const ChannelFactors& f) {
  // Eight 16-bit lanes starting at a byte whose channel is 0, 2 or 1: 48 bytes are six such
  // groups, starting at channels 0, 2, 1, 0, 2, 1.
  auto lanes = [&](int first) {
    return _mm_setr_epi16(static_cast<short>(f[first % 3]), static_cast<short>(f[(first + 1) % 3]),
                          static_cast<short>(f[(first + 2) % 3]), static_cast<short>(f[first % 3]),
                          static_cast<short>(f[(first + 1) % 3]),
                          static_cast<short>(f[(first + 2) % 3]), static_cast<short>(f[first % 3]),
                          static_cast<short>(f[(first + 1) % 3]));
  };
  const __m128i f0 = lanes(0), f2 = lanes(2), f1 = lanes(1);
  const __m128i zero = _mm_setzero_si128();
  auto block = [&](std::uint8_t* p, const std::uint8_t* n, __m128i fLow, __m128i fHigh) {
    const __m128i a = Load(p), b = Load(n);
    const __m128i low = Toward(_mm_unpacklo_epi8(a, zero), _mm_unpacklo_epi8(b, zero), fLow);
    const __m128i high = Toward(_mm_unpackhi_epi8(a, zero), _mm_unpackhi_epi8(b, zero), fHigh);
    Store(p, _mm_packus_epi16(low, high));
  };
  int i = 0;
  for (; i + 16 <= pixels; i += 16) {
    std::uint8_t* p = v + i * 3;
    const std::uint8_t* n = next + i * 3;
    block(p, n, f0, f2);
    block(p + 16, n + 16, f1, f0);
    block(p + 32, n + 32, f2, f1);
  }
  MoveTowardPlain(v + i * 3, next + i * 3, pixels - i, f);
}

void SelectVector(std::uint8_t* out, const std::uint8_t* next, const std::uint8_t* mask,
                  int bytes) {
  int i = 0;
  for (; i + 16 <= bytes; i += 16)
    Store(out + i, Pick(Load(mask + i), Load(next + i), Load(out + i)));
  SelectPlain(out + i, next + i, mask + i, bytes - i);
}

void DissolveVector(std::uint8_t* out, const std::uint8_t* next, int pixels, std::uint32_t& state,
                    int progress) {
  static const PixelMasks masks;
  // Four pixels at a time, each lane its own step; a group reads 16 bytes, so it needs two
  // more pixels of the row after its four.
  // A progress of 100 takes every pixel; its limit, 2^32, has no 32-bit lane form.
  const int groups = pixels >= 6 && progress < 100 ? (pixels - 2) / 4 : 0;
  if (groups > 0) {
    const std::uint32_t zeroAfter4 = GeneratorAfter(0, 4);
    const __m128i stepMul = _mm_set1_epi32(static_cast<int>(GeneratorAfter(1, 4) - zeroAfter4));
    const __m128i stepAdd = _mm_set1_epi32(static_cast<int>(zeroAfter4));
    const __m128i sign = _mm_set1_epi32(static_cast<int>(0x80000000u));
    const std::uint64_t limit = DissolveLimit(progress);
    const __m128i below =
        _mm_set1_epi32(static_cast<int>(static_cast<std::uint32_t>(limit) ^ 0x80000000u));
    __m128i s = _mm_setr_epi32(
        static_cast<int>(GeneratorAfter(state, 1)), static_cast<int>(GeneratorAfter(state, 2)),
        static_cast<int>(GeneratorAfter(state, 3)), static_cast<int>(GeneratorAfter(state, 4)));
    for (int g = 0; g < groups; ++g) {
      const int bits =
          _mm_movemask_ps(_mm_castsi128_ps(_mm_cmplt_epi32(_mm_xor_si128(s, sign), below)));
      std::uint8_t* o = out + g * 12;
      const __m128i m = _mm_load_si128(reinterpret_cast<const __m128i*>(masks.Bytes[bits]));
      // Twelve bytes stored, not sixteen: the next group's load then never waits on a store
      // that overlaps it.
      const __m128i picked = Pick(m, Load(next + g * 12), Load(o));
      _mm_storel_epi64(reinterpret_cast<__m128i*>(o), picked);
      const int last = _mm_cvtsi128_si32(_mm_srli_si128(picked, 8));
      std::memcpy(o + 8, &last, 4);
      s = _mm_add_epi32(Multiply32(s, stepMul), stepAdd);
    }
    state = GeneratorAfter(state, static_cast<std::uint64_t>(groups) * 4);
  }
  DissolvePlain(out + groups * 12, next + groups * 12, pixels - groups * 4, state, progress);
}

#else

void FadeVector(std::uint8_t* out, const std::uint8_t* under, const std::uint8_t* next, int bytes,
                int progress) {
  FadePlain(out, under, next, bytes, progress);
}
void MoveTowardVector(std::uint8_t* v, const std::uint8_t* next, int pixels,
                      const ChannelFactors& f) {
  MoveTowardPlain(v, next, pixels, f);
}
void SelectVector(std::uint8_t* out, const std::uint8_t* next, const std::uint8_t* mask,
                  int bytes) {
  SelectPlain(out, next, mask, bytes);
}
void DissolveVector(std::uint8_t* out, const std::uint8_t* next, int pixels, std::uint32_t& state,
                    int progress) {
  DissolvePlain(out, next, pixels, state, progress);
}
#endif

// Both forms exist on every target, so callers and tests name one of them or leave it to this.
void Fade(std::uint8_t* out, const std::uint8_t* under, const std::uint8_t* next, int bytes,
          int progress) {
  FadeVector(out, under, next, bytes, progress);
}
void MoveToward(std::uint8_t* v, const std::uint8_t* next, int pixels, const ChannelFactors& f) {
  MoveTowardVector(v, next, pixels, f);
}
void Select(std::uint8_t* out, const std::uint8_t* next, const std::uint8_t* mask, int bytes) {
  SelectVector(out, next, mask, bytes);
}
void Dissolve(std::uint8_t* out, const std::uint8_t* next, int pixels, std::uint32_t& state,
              int progress) {
  DissolveVector(out, next, pixels, state, progress);
}

}  // namespace pixel_rows
