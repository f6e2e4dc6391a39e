#pragma once

#include <string>

class TCustomVandriscreen;

// Loads the picture file and prepares it for the control's window (fitted, placed, captioned,
// enlarged to cover the previous picture) as the control's next Picture. Never fails towards
// the caller: a file that cannot be loaded leaves the previous picture in place.
void LoadPictureFile(TCustomVandriscreen& control, const std::string& path);
