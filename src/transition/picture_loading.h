#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>

#include "platform/raster/bitmap24.h"
#include "transition/picture_container.h"
#include "transition/picture_fitting.h"

// Raised when a picture file cannot be read or decoded; the container is then unchanged.
class PictureLoadError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Loads the picture file into the container as a bitmap of the picture's own size, the
// decoder chosen by the file's extension. Transparent parts take `color` (the component's
// Color). A missing JPEG file leaves the container as it is; any other failure raises
// PictureLoadError.
void LoadGraphicFile(raster::Color color, PictureContainer& picture, const std::string& path);

// The picture fitted to the window by the size mode, as FitLoadedPicture fits the loaded one. A
// JPEG that is scaled is scaled as it is decoded, so its full-size picture is never held.
// Nothing for a missing JPEG (or an empty picture); any other failure raises PictureLoadError.
std::optional<raster::Bitmap24> LoadFittedPicture(raster::Color color, const std::string& path,
                                                  WindowSize window, std::uint8_t sizeMode);
