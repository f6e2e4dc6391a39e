#pragma once

#include <functional>

#include "platform/raster/bitmap24.h"

// A picture container: holds one graphic (or none) and tells its owner when it changes.
class TPicture {
 public:
  bool HasGraphic() const { return !graphic_.IsEmpty(); }
  const raster::Bitmap24& Graphic() const { return graphic_; }
  int Width() const { return graphic_.Width(); }
  int Height() const { return graphic_.Height(); }

  // An empty bitmap empties the container.
  void SetGraphic(raster::Bitmap24 graphic);
  // Copies the other picture's graphic; nothing empties this one.
  void Assign(const TPicture* other);
  void Clear() { SetGraphic({}); }

  std::function<void()> OnChange;

 private:
  raster::Bitmap24 graphic_;
};
