#include <cstring>

#include "platform/codecs/dib_decoder.h"
#include "platform/codecs/own_readers.h"

namespace codecs {

bool DecodeBmp(Bytes file, raster::Bitmap24& out) {
  DibPicture dib;
  if (file.size() >= 14 && std::memcmp(file.data(), "BM", 2) == 0) {
    ByteReader in(file, 10);
    std::size_t pixelOffset = in.U32LE();
    // A broken offset is common in old files: the pixels then follow the palette.
    if (pixelOffset < 14 + 12 || pixelOffset >= file.size()) pixelOffset = 0;
    if (!DecodeDib(file, 14, pixelOffset, false, dib)) return false;
  } else if (!DecodeDib(file, 0, 0, false, dib)) {  // a bare DIB without file header
    return false;
  }
  out = std::move(dib.Pixels);
  return true;
}

}  // namespace codecs
