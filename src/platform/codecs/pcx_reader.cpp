#include <utility>
#include <vector>

#include "platform/codecs/image_support.h"
#include "platform/codecs/own_readers.h"

namespace codecs {

namespace {

// Run-length coded bytes: a byte with both high bits set repeats the next byte; runs may
// carry over from one line into the next.
class RleBytes {
 public:
  explicit RleBytes(ByteReader& in) : in_(in) {}
  bool Fill(std::uint8_t* dst, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
      if (left_ == 0) {
        std::uint8_t b = in_.U8();
        left_ = 1;
        if ((b & 0xC0) == 0xC0) {
          left_ = b & 0x3F;
          b = in_.U8();
        }
        value_ = b;
        if (!in_.Ok()) return false;
        if (left_ == 0) {  // an empty run
          --i;
          continue;
        }
      }
      dst[i] = value_;
      --left_;
    }
    return true;
  }

 private:
  ByteReader& in_;
  int left_ = 0;
  std::uint8_t value_ = 0;
};

}  // namespace

bool DecodePcx(Bytes file, raster::Bitmap24& out) {
  ByteReader in(file);
  const int manufacturer = in.U8();
  in.U8();
  const int encoding = in.U8(), bits = in.U8();
  const int xMin = in.U16LE(), yMin = in.U16LE(), xMax = in.U16LE(), yMax = in.U16LE();
  in.Skip(4);
  Bytes headerPalette = in.Take(48);
  in.U8();
  const int planes = in.U8();
  const int bytesPerLine = in.U16LE();
  if (!in.Ok() || manufacturer != 0x0A || encoding > 1) return false;
  const long long width = static_cast<long long>(xMax) - xMin + 1;
  const long long height = static_cast<long long>(yMax) - yMin + 1;
  const bool planar = bits == 1 && planes >= 1 && planes <= 4;
  const bool chunky = (bits == 8 && (planes == 1 || planes == 3 || planes == 4)) ||
                      (bits == 4 && planes == 1) || (bits == 2 && planes == 1);
  if (!(planar || chunky) || !SizeAllowed(width, height)) return false;
  if (static_cast<long long>(bytesPerLine) * 8 < width * bits) return false;

  // Colours: the 256-entry palette at the end of the file, the 16 entries of the header, or
  // plain black and white for one-bit pictures.
  std::uint8_t palette[256][3] = {};
  if (bits == 8 && planes == 1) {
    if (file.size() < 769 || file[file.size() - 769] != 0x0C) return false;
    for (int i = 0; i < 256; ++i) {
      for (int k = 0; k < 3; ++k) palette[i][k] = file[file.size() - 768 + i * 3 + k];
    }
  } else if (bits * planes == 1) {
    palette[1][0] = palette[1][1] = palette[1][2] = 255;
  } else {
    for (int i = 0; i < 16; ++i) {
      for (int k = 0; k < 3; ++k) palette[i][k] = headerPalette[i * 3 + k];
    }
  }

  // The file must hold enough data for the lines it declares before their memory is taken: a
  // run gives at most 63 bytes for two.
  const long long lineBytes = static_cast<long long>(bytesPerLine) * planes;
  const long long dataBytes =
      static_cast<long long>(file.size()) - 128 - (bits == 8 && planes == 1 ? 769 : 0);
  const long long leastBytes =
      encoding == 1 ? (lineBytes * height + 62) / 63 * 2 : lineBytes * height;
  if (dataBytes < leastBytes) return false;
  raster::Bitmap24 picture;
  if (!AllocatePicture(picture, width, height)) return false;
  std::vector<std::uint8_t> line(static_cast<std::size_t>(lineBytes));
  in.Seek(128);
  RleBytes rle(in);
  for (long long y = 0; y < height; ++y) {
    if (encoding == 1) {
      if (!rle.Fill(line.data(), line.size())) return false;
    } else {
      Bytes raw = in.Take(line.size());
      if (!in.Ok()) return false;
      std::copy(raw.begin(), raw.end(), line.begin());
    }
    std::uint8_t* dst = picture.Scanline(static_cast<int>(y));
    for (long long x = 0; x < width; ++x, dst += 3) {
      if (bits == 8 && planes >= 3) {
        PutOpaque(dst, line[x], line[bytesPerLine + x], line[2 * bytesPerLine + x]);
        continue;
      }
      int index = 0;
      if (planar) {
        for (int p = 0; p < planes; ++p) {
          index |= ((line[p * bytesPerLine + (x >> 3)] >> (7 - (x & 7))) & 1) << p;
        }
      } else if (bits == 8) {
        index = line[x];
      } else {
        const int perByte = 8 / bits;
        const int shift = 8 - bits * (1 + static_cast<int>(x % perByte));
        index = (line[x / perByte] >> shift) & ((1 << bits) - 1);
      }
      PutOpaque(dst, palette[index][0], palette[index][1], palette[index][2]);
    }
  }
  out = std::move(picture);
  return true;
}

}  // namespace codecs
