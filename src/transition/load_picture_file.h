#pragma once

#include <string>

#include "platform/raster/bitmap24.h"

class TCustomVandriscreen;

// Loads the picture file and prepares it for the control's window (fitted, placed, captioned,
// enlarged to cover the previous picture) as the control's next Picture. Never fails towards
// the caller: a file that cannot be loaded leaves the previous picture in place.
void LoadPictureFile(TCustomVandriscreen& control, const std::string& path);

// Prepares a picture that was loaded and fitted to the control's window ahead of its turn (with
// the control's size mode and colour) and makes it the control's next Picture, as
// LoadPictureFile would have.
void ShowFittedPicture(TCustomVandriscreen& control, raster::Bitmap24 fitted);
