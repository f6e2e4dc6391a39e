/*
 * Turns a path and an upper-cased extension into a 24-bit picture. Decode and DecodeScaled both go
 * through DecodeFile, which finds the format, reads the whole file into memory within a size bound
 * and hands the bytes to DecodeFormat, where the matching decoder is chosen. The extension alone
 * picks the decoder; the content is not probed. The decoder runs between StartDecodeClock and
 * StopDecodeClock and fills a local picture, which reaches the caller only on success.
 */
#include "platform/codecs/codecs.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "platform/codecs/backend.h"
#include "platform/codecs/format_registry.h"
#include "platform/codecs/image_support.h"
#include "platform/codecs/own_readers.h"
#include "platform/os/files.h"

namespace codecs {

namespace {

// Files are read whole; a larger one cannot hold a picture within kMaxPixels in any of the
// registered formats' usual encodings.
constexpr std::int64_t kMaxFileBytes = 512LL * 1024 * 1024;

// Reads at most kMaxFileBytes + 1 bytes, so a special file that never ends stops too.
bool ReadBounded(const std::string& path, std::int64_t size, std::string& bytes) {
  auto stream = os::OpenReadStream(path);
  if (!stream) return false;
  // Room for the whole file at once, not grown and copied as it is read.
  bytes.reserve(static_cast<std::size_t>(std::min(size, kMaxFileBytes)) + 1);
  char buffer[65536];
  // Exactly kMaxFileBytes still passes the test, so one more read tells a file of that size from a
  // longer one. The last block may carry the total past the bound by up to a full buffer.
  while (bytes.size() <= static_cast<std::size_t>(kMaxFileBytes)) {
    const std::size_t got = stream->Read(buffer, sizeof buffer);
    if (got == 0) break;
    bytes.append(buffer, got);
  }
  return true;
}

DecodeResult AsResult(bool decoded) {
  return decoded ? DecodeResult::Decoded : DecodeResult::Damaged;
}

// Only the JPEG branch can set scaled; for the other formats scale is ignored and the picture
// comes back whole. A decoder's false becomes Damaged, while the imaging library gives its own
// result and can answer UnknownFormat.
DecodeResult DecodeFormat(Format format, Bytes file, raster::Color background,
                          const ScaleWhileDecoding* scale, raster::Bitmap24& out, bool& scaled) {
  if (format == Format::Jpeg && scale != nullptr) {
    return AsResult(DecodeJpegScaled(file, *scale, out, scaled));
  }
  switch (format) {
    case Format::Bmp:
      return AsResult(DecodeBmp(file, out));
    case Format::Ico:
      return AsResult(DecodeIco(file, background, out));
    case Format::Jpeg:
      return AsResult(DecodeJpeg(file, out));
    case Format::Gif:
      return AsResult(DecodeGif(file, background, out));
    case Format::Png:
      return AsResult(DecodePng(file, background, out));
    case Format::Tiff:
      return AsResult(DecodeTiff(file, background, out));
    case Format::Webp:
      return AsResult(DecodeWebp(file, background, out));
    case Format::Heif:
      return AsResult(DecodeHeif(file, background, out));
    case Format::Jxl:
      return AsResult(DecodeJxl(file, background, out));
    case Format::Tga:
      return AsResult(DecodeTga(file, background, out));
    case Format::Pcx:
      return AsResult(DecodePcx(file, out));
    case Format::Sgi:
      return AsResult(DecodeSgi(file, background, out));
    case Format::Pnm:
      return AsResult(DecodePnm(file, out));
    case Format::Psd:
      return AsResult(DecodePsd(file, background, out));
    case Format::Cel:
      return AsResult(DecodeCel(file, out));
    case Format::Eps:
      return AsResult(DecodeEpsPreview(file, background, out));
    case Format::Wmf:
    case Format::Emf:
    case Format::Rla:
    case Format::Pcd:
    case Format::Cut:
    case Format::Psp:
      return DecodeWithImagingLibrary(format, file, background, out);
  }
  // The switch has no default, so a Format value without a case ends here.
  return DecodeResult::UnknownFormat;
}

DecodeResult DecodeFile(const std::string& path, const std::string& upperExtension,
                        raster::Color background, const ScaleWhileDecoding* scale,
                        raster::Bitmap24& out, bool& scaled) {
  const std::optional<Format> format = FormatOfExtension(upperExtension);
  if (!format) return DecodeResult::UnknownFormat;
  const std::int64_t size = os::FileSize(path);
  if (size < 0) return DecodeResult::FileMissing;
  // Refused by its reported size, before anything is read.
  if (size > kMaxFileBytes) return DecodeResult::Damaged;
  std::string bytes;
  if (!ReadBounded(path, size, bytes)) return DecodeResult::FileMissing;
  // Checked again on the bytes really read, since a file can grow or report a smaller size than it
  // delivers.
  if (bytes.size() > static_cast<std::size_t>(kMaxFileBytes)) return DecodeResult::Damaged;
  // A view into bytes, not a copy: bytes must stay alive and unchanged until the decoder returns.
  const Bytes file(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
  raster::Bitmap24 picture;
  bool pictureScaled = false;
  DecodeResult result;
  StartDecodeClock();
  try {
    result = DecodeFormat(*format, file, background, scale, picture, pictureScaled);
  } catch (const std::exception&) {  // out of memory inside a library, mostly
    result = DecodeResult::Damaged;
  }
  // Placed after the catch so that the clock also stops when a decoder throws a standard
  // exception.
  StopDecodeClock();
  if (result == DecodeResult::Decoded) {
    // out and scaled change together and only here, so after a failure the caller still has its
    // earlier picture and flag.
    out = std::move(picture);
    scaled = pictureScaled;
  }
  return result;
}

}  // namespace

bool IsRegisteredExtension(const std::string& upperExtension) {
  return FormatOfExtension(upperExtension).has_value();
}

DecodeResult Decode(const std::string& path, const std::string& upperExtension,
                    raster::Color background, raster::Bitmap24& out) {
  // Needed only for the shared signature: without a scale function it stays false.
  bool scaled = false;
  return DecodeFile(path, upperExtension, background, nullptr, out, scaled);
}

DecodeResult DecodeScaled(const std::string& path, const std::string& upperExtension,
                          raster::Color background, const ScaleWhileDecoding& scale,
                          raster::Bitmap24& out, bool& scaled) {
  return DecodeFile(path, upperExtension, background, &scale, out, scaled);
}

}  // namespace codecs
