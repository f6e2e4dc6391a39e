/*
 * Decodes a PNG held in memory into a 24-bit BGR picture, converting colours to sRGB and laying
 * transparent pixels onto a background. DecodePng checks the signature and owns the libpng structs
 * and all buffers, while DecodeInto drives libpng, which calls back for input, errors and row
 * progress. Failures inside libpng, including truncated input and a decode out of time, jump back
 * to the setjmp in DecodeInto and come out as false. The caller's picture is replaced only after
 * the whole file has been read.
 */
#include <csetjmp>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include <png.h>

#include "platform/codecs/backend.h"
#include "platform/codecs/image_support.h"
#include "platform/codecs/posix/srgb_conversion.h"

namespace codecs {

namespace {

// Text and profile chunks beyond this are refused, so a compressed chunk cannot balloon.
constexpr png_alloc_size_t kMaxChunkBytes = 16 * 1024 * 1024;

struct Source {
  Bytes File;
  std::size_t Position = 0;
};

void ReadFromSource(png_structp png, png_bytep data, png_size_t length) {
  auto* src = static_cast<Source*>(png_get_io_ptr(png));
  // Position never passes the end of File, so the subtraction cannot wrap; a request for more than
  // is left fails before anything is copied.
  if (length > src->File.size() - src->Position) png_error(png, "truncated");
  std::memcpy(data, src->File.data() + src->Position, length);
  src->Position += length;
}

// libpng requires that an error handler does not return, hence the jump.
void OnError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void OnWarning(png_structp, png_const_charp) {}
void OnRow(png_structp png, png_uint_32, int) {
  if (DecodeTimeUp()) png_error(png, "out of time");
}

// Converts the row in place, so bgra no longer holds the stored colours afterwards. PutBlended
// takes red first, hence the indexes 2, 1, 0.
void BlendRow(png_byte* bgra, std::uint8_t* dst, png_uint_32 width, raster::Color background,
              const SrgbConversion& conversion) {
  conversion.Convert(bgra, static_cast<int>(width), 1, static_cast<std::size_t>(width) * 4);
  for (png_uint_32 x = 0; x < width; ++x, bgra += 4, dst += 3) {
    PutBlended(dst, bgra[2], bgra[1], bgra[0], bgra[3], background);
  }
}

// Kept apart from DecodePng so no object with a destructor lives across the setjmp. Pictures
// with transparency are read as BGRA and blended onto the background as stored, without gamma,
// as the other formats are; interlaced ones need the whole BGRA picture for that.
// The profile (iCCP) is read here and the conversion made once it is known, so it is held
// through a pointer the caller owns.
bool DecodeInto(png_structp png, png_infop info, Source& src, raster::Color background,
                raster::Bitmap24& out, std::vector<png_bytep>& rows, std::vector<png_byte>& bgra,
                std::unique_ptr<SrgbConversion>& conversion) {
  // A libpng error resumes here with a non-zero value; what was allocated so far belongs to the
  // caller, which frees it.
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_read_fn(png, &src, ReadFromSource);
  png_set_chunk_malloc_max(png, kMaxChunkBytes);
  png_set_read_status_fn(png, OnRow);
  png_read_info(png, info);
  const png_uint_32 width = png_get_image_width(png, info);
  const png_uint_32 height = png_get_image_height(png, info);
  if (!SizeAllowed(width, height)) return false;
  // A tRNS chunk gives transparency without the alpha bit in the colour type; png_set_expand turns
  // it into a real alpha channel.
  const bool alpha = (png_get_color_type(png, info) & PNG_COLOR_MASK_ALPHA) != 0 ||
                     png_get_valid(png, info, PNG_INFO_tRNS) != 0;
  png_charp name = nullptr;
  int compression = 0;
  png_bytep profile = nullptr;
  png_uint_32 profileLength = 0;
  png_get_iCCP(png, info, &name, &compression, &profile, &profileLength);
  conversion = std::make_unique<SrgbConversion>(Bytes(profile, profile != nullptr ? profileLength : 0),
                                                alpha ? PixelLayout::Bgra : PixelLayout::Bgr);
  // Palette, grey and 16-bit pictures all become 8-bit BGR or BGRA. These requests must precede
  // png_read_update_info, which makes the row size reflect them.
  png_set_expand(png);
  png_set_scale_16(png);
  png_set_gray_to_rgb(png);
  png_set_bgr(png);
  const int passes = png_set_interlace_handling(png);
  png_read_update_info(png, info);
  const png_size_t pixelBytes = alpha ? 4 : 3;
  // The buffers below rely on this size: a row 100 pixels wide must take 400 bytes with alpha, 300
  // without.
  if (png_get_rowbytes(png, info) != static_cast<png_size_t>(width) * pixelBytes) return false;
  out.SetSize(static_cast<int>(width), static_cast<int>(height));
  if (!alpha) {
    rows.resize(height);
    // libpng writes straight into the picture's scanlines, so no second buffer is needed.
    for (png_uint_32 y = 0; y < height; ++y) rows[y] = out.Scanline(static_cast<int>(y));
    png_read_image(png, rows.data());
    conversion->Convert(out.Scanline(0), out.Width(), out.Height(), out.Pitch());
  } else if (passes == 1) {
    bgra.resize(static_cast<std::size_t>(width) * 4);
    for (png_uint_32 y = 0; y < height; ++y) {
      png_read_row(png, bgra.data(), nullptr);
      BlendRow(bgra.data(), out.Scanline(static_cast<int>(y)), width, background, *conversion);
    }
  } else {
    // The cast comes first so that the product is computed in size_t, not 32 bits.
    bgra.resize(static_cast<std::size_t>(width) * 4 * height);
    rows.resize(height);
    for (png_uint_32 y = 0; y < height; ++y) rows[y] = bgra.data() + static_cast<std::size_t>(y) * width * 4;
    png_read_image(png, rows.data());
    for (png_uint_32 y = 0; y < height; ++y) {
      BlendRow(rows[y], out.Scanline(static_cast<int>(y)), width, background, *conversion);
    }
  }
  // Reads the chunks after the pixels, so a file cut off there still fails.
  png_read_end(png, nullptr);
  return true;
}

}  // namespace

bool DecodePng(Bytes file, raster::Color background, raster::Bitmap24& out) {
  if (file.size() < 8 || png_sig_cmp(file.data(), 0, 8) != 0) return false;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, OnError, OnWarning);
  if (png == nullptr) return false;
  png_infop info = png_create_info_struct(png);
  Source src{file, 0};
  raster::Bitmap24 picture;
  std::vector<png_bytep> rows;
  std::vector<png_byte> bgra;
  std::unique_ptr<SrgbConversion> conversion;
  const bool decoded =
      info != nullptr && DecodeInto(png, info, src, background, picture, rows, bgra, conversion);
  png_destroy_read_struct(&png, info != nullptr ? &info : nullptr, nullptr);
  if (!decoded) return false;
  out = std::move(picture);
  return true;
}

}  // namespace codecs
