/*
 * Decodes a picture file by its upper-cased extension, either at full size into a container or
 * already fitted to a window. Both ways pass the decoder's result through Decoded, which turns
 * failures into exceptions and a missing JPEG into false.
 */
#include "transition/picture_loading.h"

#include <utility>

#include "platform/codecs/codecs.h"
#include "util/strings.h"

namespace {

// True when the picture was decoded; false for a missing JPEG, which is no error. Throws for
// every other failure.
bool Decoded(codecs::DecodeResult result, const std::string& extension, const std::string& path) {
  if (result == codecs::DecodeResult::Decoded) return true;
  const bool jpeg = extension == ".JPG" || extension == ".JPEG";
  if (jpeg && result == codecs::DecodeResult::FileMissing) return false;
  switch (result) {
    case codecs::DecodeResult::FileMissing:
      throw PictureLoadError("cannot open " + path);
    case codecs::DecodeResult::UnknownFormat:
      throw PictureLoadError("unknown picture format " + path);
    default:
      throw PictureLoadError("cannot decode " + path);
  }
}

}  // namespace

void LoadGraphicFile(raster::Color color, PictureContainer& picture, const std::string& path) {
  const std::string extension = UpperCase(ExtractFileExt(path));
  raster::Bitmap24 decoded;
  // Decoded throws before SetGraphic is reached, so a failure leaves the container unchanged.
  if (Decoded(codecs::Decode(path, extension, color, decoded), extension, path)) {
    picture.SetGraphic(std::move(decoded));
  }
}

std::optional<raster::Bitmap24> LoadFittedPicture(raster::Color color, const std::string& path,
                                                  WindowSize window, std::uint8_t sizeMode) {
  const std::string extension = UpperCase(ExtractFileExt(path));
  const codecs::ScaleWhileDecoding scale =
      [window, sizeMode](int width, int height) -> std::optional<codecs::DecodeScale> {
    // FitPicture asks the same function, so a picture scaled while decoding gets the same size as
    // one scaled afterwards.
    const std::optional<WindowSize> size = FittedScale(width, height, window, sizeMode);
    if (!size) return std::nullopt;
    return codecs::DecodeScale{size->Width, size->Height};
  };
  raster::Bitmap24 decoded;
  bool scaled = false;
  if (!Decoded(codecs::DecodeScaled(path, extension, color, scale, decoded, scaled), extension,
               path) ||
      decoded.IsEmpty()) {
    return std::nullopt;
  }
  // The bitmap already has its final size, and fitting it again could resample it a second time.
  if (scaled) return decoded;
  std::optional<raster::Bitmap24> fitted = FitPicture(decoded, window, sizeMode, color);
  // Nothing from FitPicture means that the picture needs no change, so the decoded bitmap itself
  // is the result.
  return fitted ? std::move(fitted) : std::move(decoded);
}
