/*
 * Passes the fitted bitmap through FinishPreparation first, so an exception thrown there never
 * gets as far as replacing the picture.
 */
#include "transition/load_picture_file.h"

#include <utility>

#include "transition/picture_preparation.h"
#include "transition/vandriscreen.h"

void ShowFittedPicture(TCustomVandriscreen& control, raster::Bitmap24 fitted) {
  try {
    control.Picture().SetGraphic(FinishPreparation(
        control, std::move(fitted), {control.Width(), control.Height()}, control.Color()));
  } catch (...) {
    // The previous picture stays.
  }
}
