/*
 * Reads TGA pictures: colour-mapped, true colour or grey, plain or run-length coded. The header
 * settles the kind and the pixel size, an optional palette is loaded, and PixelStream then hands
 * out one stored value per pixel while the loop places it according to the descriptor's direction
 * bits. Colours are first written as opaque with alpha kept aside, because only after the last
 * pixel is it known whether the alpha means anything. The stream and the header code share one
 * reader, so the order of reads matters.
 */
#include <utility>
#include <vector>

#include "platform/codecs/image_support.h"
#include "platform/codecs/own_readers.h"

namespace codecs {

namespace {

// Alpha starts at 255, so layouts that carry none come out opaque.
struct Rgba {
  std::uint8_t R = 0, G = 0, B = 0, A = 255;
};

// One pixel value in the file's layout: 8 (grey or colour index), 15/16, 24 or 32 bits.
Rgba ColorOf(const std::uint8_t* p, int bits, bool alphaBits) {
  Rgba c;
  switch (bits) {
    case 8: c.R = c.G = c.B = p[0]; break;
    case 15:
    case 16: {
      // Five bits each for red, green and blue, stretched to 8: 31 becomes 255 and 16 becomes 131.
      // 0x7C00 is therefore pure red.
      const int v = p[0] | (p[1] << 8);
      c.R = static_cast<std::uint8_t>(((v >> 10) & 31) * 255 / 31);
      c.G = static_cast<std::uint8_t>(((v >> 5) & 31) * 255 / 31);
      c.B = static_cast<std::uint8_t>((v & 31) * 255 / 31);
      // At 15 bits the top bit is not looked at; at 16 it is alpha only if the descriptor declares
      // alpha bits.
      if (bits == 16 && alphaBits) c.A = (v & 0x8000) ? 255 : 0;
      break;
    }
    case 24: c.B = p[0], c.G = p[1], c.R = p[2]; break;
    case 32:
      c.B = p[0], c.G = p[1], c.R = p[2];
      if (alphaBits) c.A = p[3];
      break;
  }
  return c;
}

// Hands out the stored pixel values one after another, expanding run-length packets, which
// may run on from one row into the next.
class PixelStream {
 public:
  PixelStream(ByteReader& in, int bytes, bool rle) : in_(in), bytes_(bytes), rle_(rle) {}
  // Returns the bytes of the next pixel, or null once the data runs out. For a run the same
  // pointer comes back until the packet is used up.
  const std::uint8_t* Next() {
    if (!rle_) {
      Bytes b = in_.Take(bytes_);
      return in_.Ok() ? b.data() : nullptr;
    }
    // A new head is read only when the last packet is spent, so a packet carries over the end of a
    // row. 0x82 means one value for three pixels, 0x02 three separate values.
    if (left_ == 0) {
      const std::uint8_t head = in_.U8();
      left_ = (head & 0x7F) + 1;
      run_ = (head & 0x80) != 0;
      // A run's value is read once, with its head; separate values are taken one per call below.
      if (run_) value_ = in_.Take(bytes_);
      if (!in_.Ok()) return nullptr;
    }
    --left_;
    if (run_) return value_.data();
    Bytes b = in_.Take(bytes_);
    return in_.Ok() ? b.data() : nullptr;
  }

 private:
  ByteReader& in_;
  int bytes_;
  bool rle_;
  int left_ = 0;
  bool run_ = false;
  Bytes value_;
};

}  // namespace

bool DecodeTga(Bytes file, raster::Color background, raster::Bitmap24& out) {
  ByteReader in(file);
  const int idLength = in.U8();
  const int mapType = in.U8();
  const int type = in.U8();
  const int mapFirst = in.U16LE(), mapLength = in.U16LE(), mapBits = in.U8();
  in.Skip(4);
  const int width = in.U16LE(), height = in.U16LE();
  const int bits = in.U8(), descriptor = in.U8();
  if (!in.Ok() || mapType > 1) return false;
  // Types 9 to 11 are the run-length forms of 1 to 3, so subtracting 8 leaves one set of checks
  // for both.
  const bool rle = type >= 9;
  const int kind = rle ? type - 8 : type;  // 1 colour-mapped, 2 true colour, 3 grey
  if (kind < 1 || kind > 3) return false;
  if (kind == 1 && (bits != 8 || mapType != 1)) return false;
  if (kind == 2 && bits != 15 && bits != 16 && bits != 24 && bits != 32) return false;
  if (kind == 3 && bits != 8) return false;
  const bool alphaBits = (descriptor & 15) != 0;
  in.Skip(idLength);

  std::vector<Rgba> palette;
  // The palette is read even when the pixels are not colour-mapped, since the pixel data lies
  // behind it.
  if (mapType == 1) {
    if (mapBits != 15 && mapBits != 16 && mapBits != 24 && mapBits != 32) return false;
    const int entryBytes = (mapBits + 7) / 8;
    // Always 256 entries, so any 8-bit index is in range; those the file does not set stay opaque
    // black.
    palette.resize(256);
    for (int i = 0; i < mapLength; ++i) {
      Bytes entry = in.Take(entryBytes);
      if (!in.Ok()) return false;
      const int index = mapFirst + i;
      // Entries beyond 255 are still read, to keep the position right, but no 8-bit pixel can
      // refer to them.
      if (index < 256) palette[index] = ColorOf(entry.data(), mapBits, alphaBits);
    }
  }
  // The file must hold enough data for the pixels it declares before their memory is taken: a
  // run-length packet gives at most 128 pixels for its head and one value.
  const long long pixelCount = static_cast<long long>(width) * height;
  const long long valueBytes = (bits + 7) / 8;
  // For 1000 pixels of 24 bits, run-length coding needs at least 8 packets of 4 bytes, 32 in all,
  // against 3000 plain.
  const long long leastBytes = rle ? (pixelCount + 127) / 128 * (1 + valueBytes) : pixelCount * valueBytes;
  if (static_cast<long long>(in.Remaining()) < leastBytes) return false;
  raster::Bitmap24 picture;
  if (!AllocatePicture(picture, width, height)) return false;
  std::vector<std::uint8_t> alpha(static_cast<std::size_t>(width) * height, 255);
  bool anyAlpha = false;
  const bool topDown = (descriptor & 0x20) != 0, rightToLeft = (descriptor & 0x10) != 0;
  PixelStream pixels(in, (bits + 7) / 8, rle);
  for (int row = 0; row < height; ++row) {
    const int y = topDown ? row : height - 1 - row;
    for (int col = 0; col < width; ++col) {
      const std::uint8_t* p = pixels.Next();
      if (p == nullptr) return false;
      // For a colour-mapped picture the byte is an index, and the palette entry already carries
      // its alpha.
      const Rgba c = kind == 1 ? palette[p[0]] : ColorOf(p, bits, alphaBits);
      const int x = rightToLeft ? width - 1 - col : col;
      PutOpaque(picture.Scanline(y) + x * 3, c.R, c.G, c.B);
      alpha[static_cast<std::size_t>(y) * width + x] = c.A;
      anyAlpha = anyAlpha || c.A != 0;
    }
  }
  // Many writers declare alpha bits and leave them all zero: such a picture is opaque.
  if (alphaBits && anyAlpha) {
    for (int y = 0; y < height; ++y) {
      std::uint8_t* p = picture.Scanline(y);
      for (int x = 0; x < width; ++x, p += 3) {
        // The bitmap's order is blue, green, red, hence the reversed arguments; the opaque colour
        // is replaced by its blend.
        PutBlended(p, p[2], p[1], p[0], alpha[static_cast<std::size_t>(y) * width + x], background);
      }
    }
  }
  out = std::move(picture);
  return true;
}

}  // namespace codecs
