/*
 * Holds one picture and stretches it over the control's bounds at each paint; setting a picture
 * asks for the repaint.
 */
#include "show/stretched_image.h"

#include <utility>

void StretchedImage::SetPicture(raster::Bitmap24 picture) {
  picture_ = std::move(picture);
  Invalidate();
}

void StretchedImage::Paint(ui::ControlCanvas& canvas) {
  if (picture_.IsEmpty() || canvas.Bounds.IsEmpty()) return;
  raster::StretchCopy(canvas.Surface, canvas.Bounds, picture_, picture_.BoundsRect());
}
