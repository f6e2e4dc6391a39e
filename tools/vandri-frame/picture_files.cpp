/*
 * Reads pictures into 24-bit BGR bitmaps and writes them as PNG. ReadPicture looks at the content
 * first and sends a PNG to libpng; otherwise the extension selects the PPM reader here or the
 * saver's own codecs. Both readers here check the claimed size before they allocate the bitmap,
 * and fill a local one that replaces the caller's only on success.
 */
#include "picture_files.h"

#include <png.h>

#include <cctype>
#include <cstdio>
#include <fstream>
#include <memory>
#include <vector>

#include "platform/codecs/codecs.h"
#include "util/strings.h"

namespace {

// The saver's bound on a picture's pixels, so a small file cannot claim gigabytes.
bool SizeAllowed(long long width, long long height) {
  // Each side is tested on its own first, so the product is only formed from sides within the
  // bound.
  return width > 0 && height > 0 && width <= codecs::kMaxPixels && height <= codecs::kMaxPixels &&
         width * height <= codecs::kMaxPixels;
}

bool HasPngSignature(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  unsigned char signature[8] = {};
  // A file shorter than eight bytes fails the read and so counts as no PNG.
  return in.read(reinterpret_cast<char*>(signature), 8) && png_sig_cmp(signature, 0, 8) == 0;
}

bool ReadPng(const std::string& path, raster::Bitmap24& picture) {
  // libpng's simplified interface needs the structure zeroed and the version set before the first
  // call.
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
  // Only the header has been read so far, so an oversized picture is refused before any memory is
  // taken for its pixels.
  if (!SizeAllowed(image.width, image.height)) {
    png_image_free(&image);
    return false;
  }
  image.format = PNG_FORMAT_BGR;  // the bitmap's own byte order; alpha is composed on black
  raster::Bitmap24 result(static_cast<int>(image.width), static_cast<int>(image.height));
  // Decodes straight into the bitmap, with Pitch as the distance between rows. Without a
  // background colour libpng composes transparent parts onto what the buffer already holds, so the
  // black depends on the new bitmap's initial contents.
  if (!png_image_finish_read(&image, nullptr, result.Scanline(0), result.Pitch(), nullptr)) {
    png_image_free(&image);
    return false;
  }
  picture = std::move(result);
  return true;
}

// Reads a header number of a PPM file, skipping blanks and comments.
bool ReadPpmNumber(std::istream& in, long& value) {
  int c = in.get();
  while (c == '#' || std::isspace(c)) {
    if (c == '#') {
      while (c != '\n' && c != EOF) c = in.get();
    }
    // Steps past a blank or the newline that ended a comment. At the end of the file c is EOF,
    // which ends the loop and fails the digit test below.
    c = in.get();
  }
  if (!std::isdigit(c)) return false;
  value = 0;
  while (std::isdigit(c)) {
    value = value * 10 + (c - '0');
    // Tested after each digit, so value stays far below the limit of a long however many digits
    // follow.
    if (value > 1 << 20) return false;
    c = in.get();
  }
  return true;  // the one blank after the last number has been consumed
}

bool ReadPpm(const std::string& path, raster::Bitmap24& picture) {
  std::ifstream in(path, std::ios::binary);
  char magic[2] = {};
  if (!in.read(magic, 2) || magic[0] != 'P' || magic[1] != '6') return false;
  long width = 0, height = 0, maxValue = 0;
  if (!ReadPpmNumber(in, width) || !ReadPpmNumber(in, height) || !ReadPpmNumber(in, maxValue) ||
      width <= 0 || height <= 0 || maxValue <= 0 || maxValue > 65535) {
    return false;
  }
  // Samples take two bytes, the high one first, as soon as the maximum exceeds 255.
  const int bytesPerSample = maxValue > 255 ? 2 : 1;
  // The samples must be in the file before the picture's memory is taken.
  const std::streamoff start = in.tellg();
  in.seekg(0, std::ios::end);
  const std::streamoff available = in.tellg() - start;
  in.seekg(start);
  // A failed seek or position query shows in the stream state, so it is tested together with the
  // size. A 4 by 2 picture needs 24 bytes with one byte per sample and 48 with two.
  if (!SizeAllowed(width, height) || !in ||
      available < static_cast<std::streamoff>(width) * height * 3 * bytesPerSample) {
    return false;
  }
  std::vector<unsigned char> row(static_cast<std::size_t>(width) * 3 * bytesPerSample);
  raster::Bitmap24 result(static_cast<int>(width), static_cast<int>(height));
  for (int y = 0; y < result.Height(); ++y) {
    if (!in.read(reinterpret_cast<char*>(row.data()), static_cast<std::streamsize>(row.size()))) {
      return false;
    }
    std::uint8_t* out = result.Scanline(y);
    for (long x = 0; x < width; ++x) {
      for (int channel = 0; channel < 3; ++channel) {
        const std::size_t at = (static_cast<std::size_t>(x) * 3 + channel) * bytesPerSample;
        // The sample is then scaled to 0..255 with rounding: 7 of at most 15 gives (1785 + 7) / 15
        // = 119.
        const long sample = bytesPerSample == 2 ? (row[at] << 8) | row[at + 1] : row[at];
        // RGB in the file, BGR in the bitmap.
        out[x * 3 + 2 - channel] =
            static_cast<std::uint8_t>((sample * 255 + maxValue / 2) / maxValue);
      }
    }
  }
  picture = std::move(result);
  return true;
}

}  // namespace

bool ReadPicture(const std::string& path, raster::Bitmap24& picture) {
  // The signature outranks the extension: a PNG under another name is still read as PNG, and a
  // damaged one is not offered to the other decoders.
  if (HasPngSignature(path)) return ReadPng(path, picture);
  // Any other format by its extension, as the saver chooses it.
  const std::string extension = UpperCase(ExtractFileExt(path));
  // When the PPM reader refuses the file, the codecs below still get their turn.
  if ((extension == ".PPM" || extension == ".PNM") && ReadPpm(path, picture)) return true;
  return codecs::Decode(path, extension, 0, picture) == codecs::DecodeResult::Decoded;
}

bool WritePng(const std::string& path, const raster::Bitmap24& picture) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(picture.Width());
  image.height = static_cast<png_uint_32>(picture.Height());
  image.format = PNG_FORMAT_BGR;
  return png_image_write_to_file(&image, path.c_str(), 0, picture.Scanline(0), picture.Pitch(),
                                 nullptr) != 0;
}
