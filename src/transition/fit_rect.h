#pragma once

#include "platform/raster/rect.h"

// The source's size scaled into the target keeping its aspect ratio, centred in the target.
raster::Rect FitRect(const raster::Rect& source, const raster::Rect& target);
