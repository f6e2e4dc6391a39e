#pragma once

#include <vector>

#include "platform/raster/rect.h"
#include "platform/ui/message.h"

namespace ui {

// Monitors in screen coordinates; the first is the primary one.
std::vector<raster::Rect> Monitors();

// One step of the system's cursor show count; the cursor is visible while the count is >= 0.
// Returns the new count.
int ShowCursor(bool show);

// Tells the system whether a screen saver is running.
void SetScreenSaverRunning(bool running);
bool ScreenSaverRunning();

WindowHandle ForegroundWindow();
void SetForegroundWindow(WindowHandle window);
// Puts a window into the topmost band or out of it without moving, sizing or activating it.
bool SetWindowTopmost(WindowHandle window, bool topmost);

}  // namespace ui
