#include "platform/codecs/backend.h"
#include "platform/codecs/own_readers.h"

namespace codecs {

// An EPS file with a binary header carries a TIFF or metafile preview beside its PostScript;
// that preview is the picture. Plain PostScript has nothing to show here.
bool DecodeEpsPreview(Bytes file, raster::Color background, raster::Bitmap24& out) {
  ByteReader in(file);
  if (in.U32LE() != 0xC6D3D0C5u) return false;
  in.Skip(8);
  const std::uint32_t wmfOffset = in.U32LE(), wmfLength = in.U32LE();
  const std::uint32_t tiffOffset = in.U32LE(), tiffLength = in.U32LE();
  if (!in.Ok()) return false;
  auto part = [&](std::uint32_t offset, std::uint32_t length) -> Bytes {
    if (offset == 0 || length == 0 || offset > file.size() || length > file.size() - offset) return {};
    return file.subspan(offset, length);
  };
  if (Bytes tiff = part(tiffOffset, tiffLength); !tiff.empty()) {
    return DecodeTiff(tiff, background, out);
  }
  if (Bytes wmf = part(wmfOffset, wmfLength); !wmf.empty()) {
    return DecodeWithImagingLibrary(Format::Wmf, wmf, background, out) == DecodeResult::Decoded;
  }
  return false;
}

}  // namespace codecs
