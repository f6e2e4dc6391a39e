#pragma once

#include <utility>

#include "platform/raster/bitmap24.h"

// A picture container as loading fills it: it holds a bitmap, or nothing yet. Pictures of
// every format end up as bitmaps here, so a bitmap is the only kind of content; an empty
// bitmap and no content are the same.
class PictureContainer {
 public:
  bool HasGraphic() const { return !graphic_.IsEmpty(); }
  const raster::Bitmap24& Graphic() const { return graphic_; }
  void SetGraphic(raster::Bitmap24 graphic) { graphic_ = std::move(graphic); }

 private:
  raster::Bitmap24 graphic_;
};
