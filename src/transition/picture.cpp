/*
 * SetGraphic stores the bitmap before it calls OnChange, so the listener sees the new one.
 */
#include "transition/picture.h"

#include <utility>

void TPicture::SetGraphic(raster::Bitmap24 graphic) {
  graphic_ = std::move(graphic);
  if (OnChange) OnChange();
}

void TPicture::Assign(const TPicture* other) {
  if (other == this) return;
  SetGraphic(other != nullptr ? other->graphic_ : raster::Bitmap24());
}
