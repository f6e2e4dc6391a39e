#include "transition/picture_loading.h"

#include <utility>

#include "platform/codecs/codecs.h"
#include "util/strings.h"

void LoadGraphicFile(raster::Color color, PictureContainer& picture, const std::string& path) {
  const std::string extension = UpperCase(ExtractFileExt(path));
  raster::Bitmap24 decoded;
  const codecs::DecodeResult result = codecs::Decode(path, extension, color, decoded);
  if (result == codecs::DecodeResult::Decoded) {
    picture.SetGraphic(std::move(decoded));
    return;
  }
  const bool jpeg = extension == ".JPG" || extension == ".JPEG";
  if (jpeg && result == codecs::DecodeResult::FileMissing) return;
  switch (result) {
    case codecs::DecodeResult::FileMissing: throw PictureLoadError("cannot open " + path);
    case codecs::DecodeResult::UnknownFormat: throw PictureLoadError("unknown picture format " + path);
    default: throw PictureLoadError("cannot decode " + path);
  }
}
