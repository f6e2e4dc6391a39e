#pragma once

#include "platform/raster/bitmap24.h"

class TCustomVandriscreen;

// Prepares a picture that was loaded and fitted to the control's window on a worker (with the
// control's size mode and colour) for the screen -- placed, captioned, enlarged to cover the
// previous picture -- and makes it the control's next Picture. Never fails towards the caller:
// the previous picture then stays in place.
void ShowFittedPicture(TCustomVandriscreen& control, raster::Bitmap24 fitted);
