#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>

#include "platform/raster/bitmap24.h"

// Picture decoders chosen by file extension: the platform's registry of picture formats.
namespace codecs {

// Pictures larger than this fail instead of being decoded: a bound on the memory one picture
// may take (about 300 MB as a 24-bit bitmap), so hostile headers cannot exhaust the machine.
constexpr long long kMaxPixels = 100'000'000;

// A decode that takes longer fails as Damaged: within the size bound a crafted file can still
// ask a decoder for minutes of work. Real pictures of the largest allowed size take a few
// seconds.
constexpr std::chrono::milliseconds kDecodeTimeLimit{10000};

// The time each Decode may take from now on, on every thread (tests shorten it).
void SetDecodeTimeLimit(std::chrono::milliseconds limit);

enum class DecodeResult {
  Decoded,
  FileMissing,    // no such file, or it cannot be opened
  UnknownFormat,  // the extension names no format this build decodes
  Damaged,        // unreadable, truncated, unsupported variant, over the size or time bound
};

// True when the upper-cased extension (".PNG") belongs to a registered format.
bool IsRegisteredExtension(const std::string& upperExtension);

// Decodes the file as the format its upper-cased extension names, at full size, into out.
// Transparent parts of the picture take the background colour; Windows bitmaps (BMP, DIB,
// RLE) are opaque, their alpha bytes are not read as transparency. out is only written when
// the result is Decoded.
DecodeResult Decode(const std::string& path, const std::string& upperExtension,
                    raster::Color background, raster::Bitmap24& out);

struct DecodeScale {
  int Width = 0;
  int Height = 0;
};
// Asked with the size of the upright picture before its pixels are decoded: the size to scale
// it to (as raster::ResampleTo scales), or nothing to keep it whole.
using ScaleWhileDecoding = std::function<std::optional<DecodeScale>(int width, int height)>;

// As Decode, but a decoder that makes the picture row by row (JPEG on this target) scales the
// rows as it makes them when scale asks for it, so the full-size picture is never held; scaled
// tells whether out is scaled or the whole picture.
DecodeResult DecodeScaled(const std::string& path, const std::string& upperExtension,
                          raster::Color background, const ScaleWhileDecoding& scale,
                          raster::Bitmap24& out, bool& scaled);

}  // namespace codecs
