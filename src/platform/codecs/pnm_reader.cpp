#include <algorithm>
#include <cctype>
#include <utility>

#include "platform/codecs/image_support.h"
#include "platform/codecs/own_readers.h"

namespace codecs {

namespace {

class Tokens {
 public:
  explicit Tokens(ByteReader& in) : in_(in) {}
  // The next decimal number, skipping white space and comments; -1 when there is none.
  long long Number() {
    int c = SkipSpace();
    if (c < 0 || !std::isdigit(c)) return -1;
    long long value = 0;
    while (c >= 0 && std::isdigit(c)) {
      value = value * 10 + (c - '0');
      if (value > 1'000'000'000) return -1;
      c = Peek() >= 0 && std::isdigit(Peek()) ? in_.U8() : -1;
    }
    return value;
  }
  // A single 0 or 1 digit of a plain bitmap, which may stand without separators.
  int Bit() {
    const int c = SkipSpace();
    return c == '0' ? 0 : c == '1' ? 1 : -1;
  }

 private:
  int Peek() { return in_.Remaining() > 0 ? PeekByte() : -1; }
  std::uint8_t PeekByte() {
    const std::size_t at = in_.Position();
    const std::uint8_t c = in_.U8();
    in_.Seek(at);
    return c;
  }
  int SkipSpace() {
    while (in_.Remaining() > 0) {
      const int c = in_.U8();
      if (c == '#') {
        while (in_.Remaining() > 0 && in_.U8() != '\n') {
        }
      } else if (!std::isspace(c)) {
        return c;
      }
    }
    return -1;
  }
  ByteReader& in_;
};

}  // namespace

bool DecodePnm(Bytes file, raster::Bitmap24& out) {
  ByteReader in(file);
  if (in.U8() != 'P') return false;
  const int kind = in.U8() - '0';
  if (!in.Ok() || kind < 1 || kind > 6) return false;
  Tokens tokens(in);
  const long long width = tokens.Number(), height = tokens.Number();
  const bool bitmap = kind == 1 || kind == 4;
  const long long maxValue = bitmap ? 1 : tokens.Number();
  if (maxValue < 1 || maxValue > 65535 || !SizeAllowed(width, height)) return false;
  const bool binary = kind >= 4;
  if (binary) in.U8();  // the single white-space byte after the header
  const int channels = (kind == 3 || kind == 6) ? 3 : 1;
  const int sampleBytes = maxValue > 255 ? 2 : 1;
  // The file must hold the samples it declares before their memory is taken: plain samples
  // take a digit and a separator each, a plain bitmap's digits may stand alone.
  const long long samples = width * height * channels;
  const long long leastBytes = kind == 4   ? (width + 7) / 8 * height
                               : binary    ? samples * sampleBytes
                               : kind == 1 ? samples
                                           : samples * 2 - 1;
  if (static_cast<long long>(in.Remaining()) < leastBytes) return false;
  raster::Bitmap24 picture;
  if (!AllocatePicture(picture, width, height)) return false;
  auto sample = [&]() -> long long {
    if (!binary) return tokens.Number();
    return sampleBytes == 2 ? in.U16BE() : in.U8();
  };
  for (long long y = 0; y < height; ++y) {
    std::uint8_t* dst = picture.Scanline(static_cast<int>(y));
    if (kind == 4) {
      Bytes row = in.Take(static_cast<std::size_t>((width + 7) / 8));
      if (!in.Ok()) return false;
      for (long long x = 0; x < width; ++x) {
        const int v = ((row[x >> 3] >> (7 - (x & 7))) & 1) ? 0 : 255;  // 1 is black
        PutOpaque(dst + x * 3, v, v, v);
      }
      continue;
    }
    for (long long x = 0; x < width; ++x) {
      int rgb[3];
      for (int c = 0; c < channels; ++c) {
        const long long v = kind == 1 ? tokens.Bit() : sample();
        if (v < 0 || !in.Ok()) return false;
        rgb[c] = kind == 1 ? (v ? 0 : 255) : static_cast<int>(std::min(v, maxValue) * 255 / maxValue);
      }
      if (channels == 1) rgb[1] = rgb[2] = rgb[0];
      PutOpaque(dst + x * 3, rgb[0], rgb[1], rgb[2]);
    }
  }
  out = std::move(picture);
  return true;
}

}  // namespace codecs
