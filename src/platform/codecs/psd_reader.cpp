/*
 * Reads the merged picture of a PSD file, passing over its resources and layers. The header fixes
 * how many channels the colour mode needs, and a size check against the remaining bytes comes
 * before the large allocations. Channels are stored one after another, so the bitmap is filled in
 * one pass per channel, each row going through a shared buffer that UnpackBits or a plain copy
 * fills. CMYK needs a last pass, because black arrives after the three colours it darkens.
 */
#include <algorithm>
#include <utility>
#include <vector>

#include "platform/codecs/image_support.h"
#include "platform/codecs/own_readers.h"

namespace codecs {

namespace {

enum Mode { kBitmap = 0, kGray = 1, kIndexed = 2, kRgb = 3, kCmyk = 4, kMultichannel = 7, kDuotone = 8 };

// PackBits: a count byte n copies the next n+1 bytes (n < 128) or repeats the next byte
// 257-n times (n > 128).
bool UnpackBits(Bytes packed, std::vector<std::uint8_t>& row) {
  std::size_t in = 0, out = 0;
  // Stops once the row is full and ignores packed bytes left over. A count byte of 128 matches
  // neither branch and is passed over.
  while (out < row.size()) {
    if (in >= packed.size()) return false;
    const int n = packed[in++];
    if (n < 128) {
      const std::size_t count = n + 1;
      // Both limits are tested before copying: the input must hold the literal bytes and the row
      // must have room, since a run may not spill into the next row.
      if (count > packed.size() - in || count > row.size() - out) return false;
      std::copy(packed.begin() + in, packed.begin() + in + count, row.begin() + out);
      in += count, out += count;
    } else if (n > 128) {
      // A count byte of 254 repeats the next byte 257 - 254 = 3 times.
      const std::size_t count = 257 - n;
      if (in >= packed.size() || count > row.size() - out) return false;
      std::fill(row.begin() + out, row.begin() + out + count, packed[in++]);
      out += count;
    }
  }
  return true;
}

}  // namespace

// The composite ("merged") picture after the layers: planar channels, raw or PackBits.
bool DecodePsd(Bytes file, raster::Color, raster::Bitmap24& out) {
  ByteReader in(file);
  const std::uint32_t signature = in.U32BE();
  const int version = in.U16BE();
  in.Skip(6);
  const int channels = in.U16BE();
  const std::uint32_t height = in.U32BE(), width = in.U32BE();
  const int depth = in.U16BE(), mode = in.U16BE();
  if (!in.Ok() || signature != 0x38425053 || version != 1 || channels < 1 || channels > 56) {
    return false;
  }
  // Zero stands for unsupported: an unknown mode or a depth that does not fit the mode leaves or
  // sets it so, and the file is refused below.
  int needed = 0;
  switch (mode) {
    case kBitmap: needed = depth == 1 ? 1 : 0; break;
    case kGray:
    case kDuotone:
    case kMultichannel:
    case kIndexed: needed = 1; break;
    case kRgb: needed = 3; break;
    case kCmyk: needed = 4; break;
  }
  if (mode != kBitmap && depth != 8 && depth != 16) needed = 0;
  if (mode == kIndexed && depth != 8) needed = 0;
  // More channels than needed are accepted. They are stored after the needed ones, so they are
  // simply not read.
  if (needed == 0 || channels < needed || !SizeAllowed(width, height)) return false;

  const std::uint32_t colorDataLength = in.U32BE();
  Bytes colorData = in.Take(colorDataLength);
  // The palette is three tables of 256 bytes, all reds, then all greens, then all blues, which is
  // how the pixel loop indexes it.
  if (mode == kIndexed && colorData.size() < 768) return false;
  // Each section begins with its own length, which is read first and then skipped.
  in.Skip(in.U32BE());  // image resources
  in.Skip(in.U32BE());  // layers and masks
  const int compression = in.U16BE();
  if (!in.Ok() || compression > 1) return false;

  // Bitmap rows are padded to whole bytes, so 10 pixels take 2 bytes; at 16 bits per value they
  // take 20.
  const std::size_t rowBytes =
      mode == kBitmap ? (width + 7) / 8 : static_cast<std::size_t>(width) * (depth / 8);
  // The file must hold enough data for the rows it declares before their memory is taken: a
  // packed row has a two-byte count for every channel and a PackBits run gives at most 128
  // bytes for two.
  const long long rows = static_cast<long long>(needed) * height;
  // For a packed row of 300 bytes, (300 + 127) / 128 = 3 runs, so at least 6 bytes, besides the
  // counts.
  const long long leastBytes = compression == 1
                                   ? 2LL * channels * height + rows * ((rowBytes + 127) / 128 * 2)
                                   : rows * static_cast<long long>(rowBytes);
  if (static_cast<long long>(in.Remaining()) < leastBytes) return false;
  raster::Bitmap24 picture;
  if (!AllocatePicture(picture, width, height)) return false;
  std::vector<std::uint16_t> counts;
  if (compression == 1) {
    // The table lists rows of all channels, the unused ones included, and has to be read whole
    // because the pixel data starts behind it.
    counts.resize(static_cast<std::size_t>(channels) * height);
    for (auto& c : counts) c = in.U16BE();
    if (!in.Ok()) return false;
  }
  // Holds the fourth channel until the colours are complete; empty in the other modes.
  std::vector<std::uint8_t> black(mode == kCmyk ? static_cast<std::size_t>(width) * height : 0);
  std::vector<std::uint8_t> row(rowBytes);
  for (int c = 0; c < needed; ++c) {
    for (std::uint32_t y = 0; y < height; ++y) {
      if (compression == 1) {
        // Counts are grouped by channel: with height 100, row 5 of channel 2 is entry 205.
        Bytes packed = in.Take(counts[static_cast<std::size_t>(c) * height + y]);
        if (!in.Ok() || !UnpackBits(packed, row)) return false;
      } else {
        Bytes raw = in.Take(rowBytes);
        if (!in.Ok()) return false;
        std::copy(raw.begin(), raw.end(), row.begin());
      }
      std::uint8_t* dst = picture.Scanline(static_cast<int>(y));
      for (std::uint32_t x = 0; x < width; ++x, dst += 3) {
        // The leftmost pixel is the highest bit and a set bit is black. Pixel 10 is in byte 1,
        // shifted right by 5.
        const int v = mode == kBitmap ? (((row[x >> 3] >> (7 - (x & 7))) & 1) ? 0 : 255)
                                      : row[x * (depth / 8)];  // 16-bit: the high byte
        switch (mode) {
          case kIndexed:
            PutOpaque(dst, colorData[v], colorData[256 + v], colorData[512 + v]);
            break;
          case kRgb:
            // The bitmap stores blue, green, red, so channel 0, red, goes to byte 2.
            dst[2 - c] = static_cast<std::uint8_t>(v);
            break;
          case kCmyk:  // stored inverted: 255 is no ink
            if (c < 3) dst[2 - c] = static_cast<std::uint8_t>(v);
            else black[static_cast<std::size_t>(y) * width + x] = static_cast<std::uint8_t>(v);
            break;
          default:
            PutOpaque(dst, v, v, v);
        }
      }
    }
  }
  if (mode == kCmyk) {
    for (std::uint32_t y = 0; y < height; ++y) {
      std::uint8_t* p = picture.Scanline(static_cast<int>(y));
      for (std::uint32_t x = 0; x < width; ++x, p += 3) {
        const int k = black[static_cast<std::size_t>(y) * width + x];
        // Scales each colour by black with rounding: 200 with k = 128 gives 100, and k = 255
        // leaves it unchanged.
        for (int i = 0; i < 3; ++i) p[i] = static_cast<std::uint8_t>((p[i] * k + 127) / 255);
      }
    }
  }
  out = std::move(picture);
  return true;
}

}  // namespace codecs
