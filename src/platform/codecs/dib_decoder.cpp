/*
 * Decodes device-independent bitmaps, with or without a file header before them, into 24-bit
 * pixels and, for 32-bit pictures with an alpha mask, a separate alpha plane. DecodeDib has
 * ReadLayout turn the header, masks and palette into a Layout, which the later steps only read. It
 * then proves that the pixel data is present, allocates the picture and runs the uncompressed or
 * the run-length decoder. That order matters: the pixel loops rely on the earlier checks and do
 * not test their bounds again.
 */
#include "platform/codecs/dib_decoder.h"

#include <array>
#include <bit>
#include <algorithm>

#include "platform/codecs/image_support.h"

namespace codecs {

namespace {

enum Compression : std::uint32_t { kRgb = 0, kRle8 = 1, kRle4 = 2, kBitfields = 3, kAlphaBitfields = 6 };

struct Rgb {
  std::uint8_t R = 0, G = 0, B = 0;
};

// A channel given by a bit mask, scaled to 0..255.
struct Channel {
  std::uint32_t Mask = 0;
  int Shift = 0;
  std::uint32_t Max = 0;

  explicit Channel(std::uint32_t mask = 0) : Mask(mask) {
    if (mask == 0) return;
    Shift = std::countr_zero(mask);
    // For 0x7C00 the shift is 10 and Max is 31, so a stored 16 becomes 16 * 255 / 31 = 131.
    Max = mask >> Shift;
  }
  int Of(std::uint32_t value) const {
    // An absent mask leaves Max at 0; the channel then reads as 0 and the division is avoided.
    if (Max == 0) return 0;
    return static_cast<int>(((value & Mask) >> Shift) * 255 / Max);
  }
};

// Sizes are 64-bit so that negating the lowest 32-bit height and multiplying width by height
// cannot overflow.
struct Layout {
  long long Width = 0, Height = 0;
  bool TopDown = false;
  int Bits = 0;
  std::uint32_t Compression = kRgb;
  Channel Red, Green, Blue, AlphaChannel;
  std::vector<Rgb> Palette;
};

// Leaves the reader just past the masks and palette, which is where the pixels start when no
// offset is given.
bool ReadLayout(ByteReader& in, bool iconHeight, Layout& lay) {
  const std::uint32_t headerSize = in.U32LE();
  // Seeks below count from the header's first byte, which is not 0 when a file header or other
  // data precedes it.
  const std::size_t headerStart = in.Position() - 4;
  std::size_t paletteEntrySize = 4;
  std::uint32_t colorsUsed = 0;
  if (headerSize == 12) {  // OS/2 core header
    lay.Width = in.U16LE();
    lay.Height = static_cast<std::int16_t>(in.U16LE());
    in.U16LE();
    lay.Bits = in.U16LE();
    paletteEntrySize = 3;
  } else if (headerSize >= 16 && headerSize <= 1024) {
    lay.Width = static_cast<std::int32_t>(in.U32LE());
    lay.Height = static_cast<std::int32_t>(in.U32LE());
    in.U16LE();
    lay.Bits = in.U16LE();
    if (headerSize >= 20) lay.Compression = in.U32LE();
    // The colour count ends at byte 36; a shorter header lacks it, and 0 then means a full
    // palette.
    if (headerSize >= 36) {
      in.Skip(12);
      colorsUsed = in.U32LE();
    }
    if (headerSize == 64 && lay.Compression > kBitfields) return false;  // OS/2 2.x Huffman, RLE24
  } else {
    return false;
  }
  if (!in.Ok()) return false;

  if (lay.Compression == kBitfields || lay.Compression == kAlphaBitfields) {
    // Masks sit in the larger headers, or follow the 40-byte header.
    in.Seek(headerStart + 40);
    lay.Red = Channel(in.U32LE());
    lay.Green = Channel(in.U32LE());
    lay.Blue = Channel(in.U32LE());
    if (lay.Compression == kAlphaBitfields || headerSize >= 56) lay.AlphaChannel = Channel(in.U32LE());
    // After a 40-byte header the masks are extra data, 12 bytes for three or 16 for four. Larger
    // headers contain them, so there the header size alone leads on.
    if (headerSize == 40) in.Seek(headerStart + 40 + (lay.Compression == kAlphaBitfields ? 16 : 12));
    else in.Seek(headerStart + headerSize);
    if (lay.Bits != 16 && lay.Bits != 32) return false;
  } else if (lay.Compression == kRgb) {
    in.Seek(headerStart + headerSize);
    if (lay.Bits == 16) {
      lay.Red = Channel(0x7C00), lay.Green = Channel(0x03E0), lay.Blue = Channel(0x001F);
    } else if (lay.Bits == 32) {
      lay.Red = Channel(0xFF0000), lay.Green = Channel(0xFF00), lay.Blue = Channel(0xFF);
      lay.AlphaChannel = Channel(0xFF000000u);
    }
  } else if ((lay.Compression == kRle8 && lay.Bits == 8) || (lay.Compression == kRle4 && lay.Bits == 4)) {
    in.Seek(headerStart + headerSize);
  } else {
    return false;
  }

  if (lay.Bits != 1 && lay.Bits != 4 && lay.Bits != 8 && lay.Bits != 16 && lay.Bits != 24 &&
      lay.Bits != 32) {
    return false;
  }
  if (lay.Bits <= 8) {
    const std::uint32_t full = 1u << lay.Bits;
    const std::uint32_t count = (colorsUsed == 0 || colorsUsed > full) ? full : colorsUsed;
    // Always sized for the full index range, so PutIndex needs no bounds check. With 4 bits and 5
    // colours used, 5 entries are read and the other 11 stay black.
    lay.Palette.resize(full);
    for (std::uint32_t i = 0; i < count; ++i) {
      Rgb& c = lay.Palette[i];
      c.B = in.U8();
      c.G = in.U8();
      c.R = in.U8();
      if (paletteEntrySize == 4) in.U8();
    }
  }
  if (lay.Height < 0) {
    lay.TopDown = true;
    lay.Height = -lay.Height;
  }
  // An icon's stored height counts the picture and its mask together: 64 stands for 32 rows. Sign
  // and halving are settled before SizeAllowed, so it judges the rows that will be decoded.
  if (iconHeight) lay.Height /= 2;
  return in.Ok() && SizeAllowed(lay.Width, lay.Height);
}

// Destination row of stored row number `row` (stored rows run bottom-up unless top-down).
long long RowOf(const Layout& lay, long long row) {
  // In a bottom-up picture of 10 rows, stored row 0 lands on row 9.
  return lay.TopDown ? row : lay.Height - 1 - row;
}

void PutIndex(const Layout& lay, raster::Bitmap24& out, long long x, long long y, unsigned index) {
  const Rgb& c = lay.Palette[index];
  PutOpaque(out.Scanline(static_cast<int>(y)) + x * 3, c.R, c.G, c.B);
}

std::size_t Stride(const Layout& lay) {
  // Rows are padded to 32 bits: 5 pixels of 24 bits are 120 bits, rounded up to 16 bytes.
  return ((static_cast<std::size_t>(lay.Width) * lay.Bits + 31) / 32) * 4;
}

bool RowsPresent(Bytes file, std::size_t start, const Layout& lay) {
  // Many writers leave the padding of the last row off: require the pixels, not the padding.
  const std::size_t lastRow = (static_cast<std::size_t>(lay.Width) * lay.Bits + 7) / 8;
  const std::size_t needed = Stride(lay) * (lay.Height - 1) + lastRow;
  // Comparing start first keeps the unsigned subtraction from wrapping when the offset lies past
  // the end.
  return start <= file.size() && file.size() - start >= needed;
}

bool DecodeUncompressed(Bytes file, std::size_t start, const Layout& lay, DibPicture& out) {
  const std::size_t stride = Stride(lay);
  // Without an alpha mask out.Alpha is left as it was. With one, the bytes are only stored beside
  // the colours; what they mean is left to the caller.
  const bool alpha = lay.Bits == 32 && lay.AlphaChannel.Mask != 0;
  if (alpha) out.Alpha.assign(static_cast<std::size_t>(lay.Width * lay.Height), 0);
  for (long long row = 0; row < lay.Height; ++row) {
    const std::uint8_t* src = file.data() + start + row * stride;
    const long long y = RowOf(lay, row);
    std::uint8_t* dst = out.Pixels.Scanline(static_cast<int>(y));
    for (long long x = 0; x < lay.Width; ++x) {
      switch (lay.Bits) {
        // The leftmost pixel is the highest bit: pixel 10 is bit 5 of byte 1. With 4 bits per
        // pixel the even pixel is the high half.
        case 1: PutIndex(lay, out.Pixels, x, y, (src[x >> 3] >> (7 - (x & 7))) & 1); break;
        case 4: PutIndex(lay, out.Pixels, x, y, (src[x >> 1] >> ((x & 1) ? 0 : 4)) & 15); break;
        case 8: PutIndex(lay, out.Pixels, x, y, src[x]); break;
        case 24: PutOpaque(dst + x * 3, src[x * 3 + 2], src[x * 3 + 1], src[x * 3]); break;
        case 16: {
          const std::uint32_t v = src[x * 2] | (src[x * 2 + 1] << 8);
          PutOpaque(dst + x * 3, lay.Red.Of(v), lay.Green.Of(v), lay.Blue.Of(v));
          break;
        }
        case 32: {
          const std::uint8_t* p = src + x * 4;
          // The top byte is widened before the shift, as 24 places would push it into the sign bit
          // of an int.
          const std::uint32_t v = p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
          PutOpaque(dst + x * 3, lay.Red.Of(v), lay.Green.Of(v), lay.Blue.Of(v));
          if (alpha) out.Alpha[y * lay.Width + x] = static_cast<std::uint8_t>(lay.AlphaChannel.Of(v));
          break;
        }
      }
    }
  }
  // Counts the last row's padding, so it can lie past the end of a file that leaves that padding
  // off.
  out.PixelEnd = start + stride * lay.Height;
  return true;
}

// RLE4 and RLE8: runs and literal groups; pixels a delta or an early end skips stay black.
// Without out it only reads the stream through, to learn whether it is whole.
bool DecodeRle(Bytes file, std::size_t start, const Layout& lay, DibPicture* out) {
  ByteReader in(file, start);
  const bool four = lay.Bits == 4;
  long long x = 0, row = 0;
  // Pixels past the right edge are dropped; x stops there so hostile runs cost no time.
  auto put = [&](unsigned index) {
    if (x >= lay.Width) return;
    if (out != nullptr) PutIndex(lay, out->Pixels, x, RowOf(lay, row), index);
    ++x;
  };
  while (row < lay.Height) {
    const std::uint8_t count = in.U8();
    const std::uint8_t value = in.U8();
    if (!in.Ok()) return false;
    if (count > 0) {
      // With 4 bits the two halves of the byte alternate: a count of 5 with 0x3A gives 3, 10, 3,
      // 10, 3.
      for (int i = 0; i < count; ++i) put(four ? ((i & 1) ? value & 15 : value >> 4) : value);
    } else if (value == 0) {  // end of line
      x = 0;
      ++row;
    } else if (value == 1) {  // end of picture
      break;
    } else if (value == 2) {  // delta
      x = std::min<long long>(x + in.U8(), lay.Width);
      // The row may pass the last one; the loop condition then ends the picture before another
      // pixel is put.
      row += in.U8();
    } else {  // literal group, padded to a 16-bit boundary
      // Values 0 to 2 are the codes above, so a group has at least 3 pixels. Five 4-bit pixels
      // take 3 bytes, and the odd count means one padding byte follows.
      const int bytes = four ? (value + 1) / 2 : value;
      Bytes group = in.Take(bytes);
      if (!in.Ok()) return false;
      for (int i = 0; i < value; ++i) put(four ? ((i & 1) ? group[i / 2] & 15 : group[i / 2] >> 4) : group[i]);
      if (bytes & 1) in.U8();
    }
    // Catches a stream that ends inside a delta or before a group's padding byte.
    if (!in.Ok()) return false;
  }
  if (out != nullptr) out->PixelEnd = in.Position();
  return true;
}

}  // namespace

bool DecodeDib(Bytes file, std::size_t headerOffset, std::size_t pixelOffset, bool iconHeight,
               DibPicture& out) {
  ByteReader in(file, headerOffset);
  Layout lay;
  if (!ReadLayout(in, iconHeight, lay)) return false;
  // A given offset counts from the start of file, not from the header; 0 means the pixels follow
  // the header data directly.
  const std::size_t start = pixelOffset != 0 ? pixelOffset : in.Position();
  const bool rle = lay.Compression == kRle4 || lay.Compression == kRle8;
  // The pixels must be there before their memory is taken: every row of an uncompressed
  // picture, a run-length stream that reads through to its end.
  if (rle ? !DecodeRle(file, start, lay, nullptr) : !RowsPresent(file, start, lay)) return false;
  if (!AllocatePicture(out.Pixels, lay.Width, lay.Height)) return false;
  // The run-length stream is walked a second time, now writing pixels; the first walk already
  // showed that it reads through.
  return rle ? DecodeRle(file, start, lay, &out) : DecodeUncompressed(file, start, lay, out);
}

}  // namespace codecs
