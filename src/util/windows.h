#pragma once

#include "platform/raster/rect.h"
#include "platform/ui/message.h"

// Topmost band on or off without moving, sizing or activating; callers ignore the answer.
bool SetTopmost(ui::WindowHandle window, bool topmost);
inline int RectWidth(const raster::Rect& rect) { return rect.Right - rect.Left; }
inline int RectHeight(const raster::Rect& rect) { return rect.Bottom - rect.Top; }
