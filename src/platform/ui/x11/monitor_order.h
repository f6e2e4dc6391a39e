#pragma once

#include <optional>
#include <vector>

#include "platform/raster/rect.h"

namespace ui::x11 {

// The monitor list with the primary monitor first: the first monitor whose rectangle is the
// primary output's moves to the front, the others keep their order. Without a primary output,
// or when none matches it, the list stays as the server gave it.
std::vector<raster::Rect> PrimaryFirst(std::vector<raster::Rect> monitors,
                                       const std::optional<raster::Rect>& primary);

}  // namespace ui::x11
