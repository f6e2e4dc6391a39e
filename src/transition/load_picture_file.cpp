#include "transition/load_picture_file.h"

#include <utility>

#include "transition/picture_container.h"
#include "transition/picture_loading.h"
#include "transition/picture_preparation.h"
#include "transition/vandriscreen.h"

void LoadPictureFile(TCustomVandriscreen& control, const std::string& path) {
  try {
    // Loaded aside, so that a file that fails at any point leaves the shown picture whole.
    PictureContainer loaded;
    LoadGraphicFile(control.Color(), loaded, path);
    if (!loaded.HasGraphic()) return;
    control.Picture().SetGraphic(PreparePicture(
        control, loaded.Graphic(), {control.Width(), control.Height()}, control.Color()));
  } catch (...) {
    // The previous picture stays.
  }
}

void ShowFittedPicture(TCustomVandriscreen& control, raster::Bitmap24 fitted) {
  try {
    control.Picture().SetGraphic(FinishPreparation(
        control, std::move(fitted), {control.Width(), control.Height()}, control.Color()));
  } catch (...) {
    // The previous picture stays.
  }
}
