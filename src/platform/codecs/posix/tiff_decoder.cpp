/*
 * Decodes the first picture of a TIFF held in memory through libtiff and lays it over a background
 * colour. The callbacks serve libtiff from a Source, and Convert then works through the picture in
 * bands: libtiff yields RGBA words, the embedded profile is applied to them, and PutRow blends
 * them into the 24-bit bitmap. Rows stay in stored order until the whole picture is done, when the
 * orientation is applied. The caller's bitmap is replaced only on success.
 */
#include <algorithm>
#include <cstdarg>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include <tiffio.h>

#include "platform/codecs/backend.h"
#include "platform/codecs/image_support.h"
#include "platform/codecs/posix/srgb_conversion.h"

namespace codecs {

namespace {

// The limit handed to libtiff for any one allocation, so that sizes declared in a file cannot ask
// for more than 512 MiB at once.
constexpr tmsize_t kMaxSingleAllocation = 512 * 1024 * 1024;
// Rows are converted in bands of whole strips or tiles of about this many bytes.
constexpr std::size_t kBandBytes = 16 * 1024 * 1024;

struct Source {
  Bytes File;
  toff_t Position = 0;
};

tmsize_t ReadProc(thandle_t handle, void* data, tmsize_t size) {
  auto* src = static_cast<Source*>(handle);
  // SeekProc accepts positions beyond the end, so this test has to precede the unsigned
  // subtraction below, which would wrap.
  if (src->Position >= src->File.size() || size <= 0) return 0;
  // A read across the end is cut short: at position 90 of 100 bytes, a request for 20 returns 10.
  const std::size_t n = std::min<std::size_t>(size, src->File.size() - src->Position);
  std::memcpy(data, src->File.data() + src->Position, n);
  src->Position += n;
  return static_cast<tmsize_t>(n);
}
tmsize_t WriteProc(thandle_t, void*, tmsize_t) { return 0; }
toff_t SeekProc(thandle_t handle, toff_t offset, int whence) {
  auto* src = static_cast<Source*>(handle);
  // toff_t is unsigned, so a negative offset arrives wrapped and the addition wraps it back:
  // SEEK_END with -8 gives the size less 8.
  toff_t base = whence == SEEK_CUR ? src->Position : whence == SEEK_END ? src->File.size() : 0;
  src->Position = base + offset;
  return src->Position;
}
int CloseProc(thandle_t) { return 0; }
toff_t SizeProc(thandle_t handle) { return static_cast<Source*>(handle)->File.size(); }
// Zero means that no mapping is available, so libtiff fetches its data through ReadProc.
int MapProc(thandle_t, void**, toff_t*) { return 0; }
void UnmapProc(thandle_t, void*, toff_t) {}

// A nonzero result tells libtiff the message is dealt with, which keeps it from the library's
// global handlers.
int Quiet(TIFF*, void*, const char*, const char*, va_list) { return 1; }

struct TiffCloser {
  void operator()(TIFF* tif) const { TIFFClose(tif); }
};
struct OptionsFreer {
  void operator()(TIFFOpenOptions* o) const { TIFFOpenOptionsFree(o); }
};

// The conversion hands out ABGR words, premultiplied by alpha.
void PutRow(const std::uint32_t* src, std::uint8_t* dst, std::uint32_t width,
            raster::Color background) {
  const int br = raster::RedOf(background), bgG = raster::GreenOf(background),
            bb = raster::BlueOf(background);
  for (std::uint32_t x = 0; x < width; ++x, dst += 3) {
    const std::uint32_t v = src[x];
    // The colour is already multiplied by alpha, so only the background's share is added, rounded
    // to nearest. With alpha 128, a stored red of 100 and a background red of 255, inv is 127, the
    // share is 127 and the result 227. The clamp catches a colour larger than its alpha allows,
    // such as 200 at alpha 128.
    const int inv = 255 - static_cast<int>(TIFFGetA(v));
    dst[0] = static_cast<std::uint8_t>(std::min(255, static_cast<int>(TIFFGetB(v)) + (bb * inv + 127) / 255));
    dst[1] = static_cast<std::uint8_t>(std::min(255, static_cast<int>(TIFFGetG(v)) + (bgG * inv + 127) / 255));
    dst[2] = static_cast<std::uint8_t>(std::min(255, static_cast<int>(TIFFGetR(v)) + (br * inv + 127) / 255));
  }
}

// The conversion's words hold the bytes R, G, B, A in memory on the little-endian machines we
// build for.
SrgbConversion ProfileConversion(TIFF* tif) {
  std::uint32_t length = 0;
  const std::uint8_t* profile = nullptr;
  // The profile memory belongs to the TIFF handle and is not freed here. Length zero makes an
  // inactive conversion.
  if (TIFFGetField(tif, TIFFTAG_ICCPROFILE, &length, &profile) != 1 || profile == nullptr) length = 0;
  // Returned as a temporary built directly in the caller's variable, since the class cannot be
  // copied.
  return SrgbConversion(Bytes(profile, length), PixelLayout::Rgba);
}

bool Convert(TIFF* tif, raster::Color background, raster::Bitmap24& out, int& orientation) {
  char message[1024] = "";
  if (!TIFFRGBAImageOK(tif, message)) return false;
  TIFFRGBAImage img{};
  if (!TIFFRGBAImageBegin(&img, tif, 1, message)) return false;
  // Set up only once Begin has succeeded, so that End runs on each later return.
  std::unique_ptr<TIFFRGBAImage, void (*)(TIFFRGBAImage*)> guard(&img, TIFFRGBAImageEnd);
  const std::uint32_t width = img.width, height = img.height;
  if (!AllocatePicture(out, width, height)) return false;
  // Rows come in the order they are stored; the orientation is applied afterwards, whole.
  orientation = img.orientation;
  // Asking for the orientation the file already has stops libtiff from flipping rows, which it
  // would do inside each band separately.
  img.req_orientation = img.orientation;
  std::uint32_t unit = 1;
  if (TIFFIsTiled(tif)) {
    TIFFGetField(tif, TIFFTAG_TILELENGTH, &unit);
  } else {
    TIFFGetFieldDefaulted(tif, TIFFTAG_ROWSPERSTRIP, &unit);
  }
  // A missing rows-per-strip tag defaults to a huge number, meaning one strip for the whole
  // picture, which is cut to the height here. The lower bound keeps the division below from
  // dividing by zero.
  unit = std::clamp<std::uint32_t>(unit, 1, height);
  const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
  // Whole units keep a strip or tile from being decoded again for the next band. At width 4000 a
  // row takes 16,000 bytes and a 64-row strip 1,024,000, so 16 strips fit and a band has 1024
  // rows.
  const std::uint32_t bandUnits = std::max<std::size_t>(1, kBandBytes / (rowBytes * unit));
  const std::uint32_t band = static_cast<std::uint32_t>(
      std::min<std::size_t>(height, static_cast<std::size_t>(bandUnits) * unit));
  std::vector<std::uint32_t> raster(static_cast<std::size_t>(width) * band);
  const SrgbConversion conversion = ProfileConversion(tif);
  for (std::uint32_t top = 0; top < height; top += band) {
    if (DecodeTimeUp()) return false;
    const std::uint32_t rows = std::min(band, height - top);
    img.row_offset = static_cast<int>(top);
    img.col_offset = 0;
    if (!TIFFRGBAImageGet(&img, raster.data(), width, rows)) return false;
    // Done before PutRow, so that the background, already an output colour, is not converted along
    // with the picture.
    conversion.Convert(reinterpret_cast<std::uint8_t*>(raster.data()), static_cast<int>(width),
                       static_cast<int>(rows), rowBytes);
    for (std::uint32_t r = 0; r < rows; ++r) {
      PutRow(raster.data() + static_cast<std::size_t>(r) * width, out.Scanline(top + r), width,
             background);
    }
  }
  return true;
}

}  // namespace

bool DecodeTiff(Bytes file, raster::Color background, raster::Bitmap24& out) {
  std::unique_ptr<TIFFOpenOptions, OptionsFreer> options(TIFFOpenOptionsAlloc());
  if (!options) return false;
  TIFFOpenOptionsSetMaxSingleMemAlloc(options.get(), kMaxSingleAllocation);
  TIFFOpenOptionsSetErrorHandlerExtR(options.get(), Quiet, nullptr);
  TIFFOpenOptionsSetWarningHandlerExtR(options.get(), Quiet, nullptr);
  // Declared before tif and so destroyed after it: the handle keeps this address for its
  // callbacks, closing included.
  Source src{file, 0};
  std::unique_ptr<TIFF, TiffCloser> tif(TIFFClientOpenExt(
      "picture", "rm", &src, ReadProc, WriteProc, SeekProc, CloseProc, SizeProc, MapProc,
      UnmapProc, options.get()));
  if (!tif) return false;
  raster::Bitmap24 picture;
  int orientation = 1;
  if (!Convert(tif.get(), background, picture, orientation)) return false;
  ApplyOrientation(picture, orientation);
  out = std::move(picture);
  return true;
}

}  // namespace codecs
