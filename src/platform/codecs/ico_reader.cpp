/*
 * Decodes an icon or cursor file by choosing one picture from its directory and flattening it onto
 * the background colour. The directory is read once, front to back, keeping the best entry whose
 * bytes lie inside the file. That entry's data goes to the PNG decoder when it starts with the PNG
 * signature, otherwise to the DIB path, which applies alpha or mask. If the chosen entry fails to
 * decode, no other is tried.
 */
#include <algorithm>
#include <cstring>

#include "platform/codecs/backend.h"
#include "platform/codecs/dib_decoder.h"
#include "platform/codecs/image_support.h"
#include "platform/codecs/own_readers.h"

namespace codecs {

namespace {

struct Entry {
  long long Width = 0, Height = 0;
  int Bits = 0;
  std::uint32_t Size = 0, Offset = 0;
};

// Icons keep their transparency in an AND mask (1 = transparent), or in the alpha bytes of a
// 32-bit picture when those are not all zero.
bool FlattenDibIcon(Bytes file, const Entry& entry, raster::Color background, raster::Bitmap24& out) {
  DibPicture dib;
  if (!DecodeDib(file.subspan(entry.Offset, entry.Size), 0, 0, true, dib)) return false;
  const int w = dib.Pixels.Width(), h = dib.Pixels.Height();
  const bool useAlpha = std::any_of(dib.Alpha.begin(), dib.Alpha.end(), [](auto a) { return a != 0; });
  // Mask rows hold one bit per pixel, padded to four bytes: 32 pixels take 4 bytes, 33 take 8.
  const std::size_t maskStride = ((static_cast<std::size_t>(w) + 31) / 32) * 4;
  Bytes mask = file.subspan(entry.Offset, entry.Size);
  // The mask follows the colour data. When the entry is too short for all its rows it is ignored,
  // and without alpha the picture is then opaque.
  const bool hasMask = dib.PixelEnd <= mask.size() && mask.size() - dib.PixelEnd >= maskStride * h;
  for (int y = 0; y < h; ++y) {
    std::uint8_t* p = dib.Pixels.Scanline(y);
    // The mask is stored bottom-up, so row 0 of the picture uses the last mask row.
    const std::uint8_t* maskRow = hasMask ? mask.data() + dib.PixelEnd + (h - 1 - y) * maskStride : nullptr;
    for (int x = 0; x < w; ++x, p += 3) {
      int alpha = 255;
      if (useAlpha) alpha = dib.Alpha[static_cast<std::size_t>(y) * w + x];
      else if (maskRow != nullptr && ((maskRow[x >> 3] >> (7 - (x & 7))) & 1)) alpha = 0;
      // The pixel is blended in place; its colours are passed by value, so they are read before
      // being overwritten.
      PutBlended(p, p[2], p[1], p[0], alpha, background);
    }
  }
  out = std::move(dib.Pixels);
  return true;
}

}  // namespace

bool DecodeIco(Bytes file, raster::Color background, raster::Bitmap24& out) {
  ByteReader in(file);
  const std::uint16_t reserved = in.U16LE(), type = in.U16LE(), count = in.U16LE();
  if (!in.Ok() || reserved != 0 || (type != 1 && type != 2) || count == 0) return false;
  // The largest picture, and of equal sizes the one with the most colours.
  Entry best;
  bool found = false;
  for (int i = 0; i < count; ++i) {
    Entry e;
    e.Width = in.U8();
    e.Height = in.U8();
    in.Skip(4);
    e.Bits = in.U16LE();
    e.Size = in.U32LE();
    e.Offset = in.U32LE();
    if (!in.Ok()) return false;
    // One byte cannot hold 256, so the directory writes it as 0.
    if (e.Width == 0) e.Width = 256;
    if (e.Height == 0) e.Height = 256;
    // Subtracting avoids the sum of two 32-bit values, which could wrap; the first test keeps the
    // difference positive. A bad entry is passed over and the others still count.
    if (e.Offset >= file.size() || e.Size > file.size() - e.Offset) continue;
    const bool better = e.Width * e.Height > best.Width * best.Height ||
                        (e.Width * e.Height == best.Width * best.Height && e.Bits > best.Bits);
    if (!found || better) best = e, found = true;
  }
  if (!found) return false;
  Bytes data = file.subspan(best.Offset, best.Size);
  static const std::uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  if (data.size() >= 8 && std::memcmp(data.data(), kPngSignature, 8) == 0) {
    return DecodePng(data, background, out);
  }
  return FlattenDibIcon(file, best, background, out);
}

}  // namespace codecs
