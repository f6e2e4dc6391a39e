#include <utility>

#include "platform/codecs/image_support.h"
#include "platform/codecs/own_readers.h"

namespace codecs {

// Autodesk Animator cels and pictures: a 32-byte header, a palette of 6-bit components and
// one byte per pixel, rows top-down.
bool DecodeCel(Bytes file, raster::Bitmap24& out) {
  ByteReader in(file);
  const int magic = in.U16LE();
  const int width = in.U16LE(), height = in.U16LE();
  in.Skip(4);
  const int depth = in.U8(), compression = in.U8();
  in.Skip(4 + 16);
  Bytes palette = in.Take(768);
  if (!in.Ok() || magic != 0x9119 || depth != 8 || compression != 0) return false;
  Bytes pixels = in.Take(static_cast<std::size_t>(width) * height);
  raster::Bitmap24 picture;
  if (!in.Ok() || !AllocatePicture(picture, width, height)) return false;
  for (int y = 0; y < height; ++y) {
    std::uint8_t* dst = picture.Scanline(y);
    for (int x = 0; x < width; ++x, dst += 3) {
      const std::uint8_t* c = palette.data() + pixels[static_cast<std::size_t>(y) * width + x] * 3;
      PutOpaque(dst, (c[0] & 63) * 255 / 63, (c[1] & 63) * 255 / 63, (c[2] & 63) * 255 / 63);
    }
  }
  out = std::move(picture);
  return true;
}

}  // namespace codecs
