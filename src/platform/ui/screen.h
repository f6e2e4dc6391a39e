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
// The window a screen saver draws on when told to draw on the whole screen: the window a
// screen-saver host hands over for that (on X, XSCREENSAVER_WINDOW), else the root window; 0
// where the system has no such window.
WindowHandle SaverRootWindow();

// Any window's rectangle in screen coordinates, a foreign one too; empty when there is no such
// window.
raster::Rect WindowRect(WindowHandle window);
// Puts a window into the topmost band or out of it without moving, sizing or activating it.
bool SetWindowTopmost(WindowHandle window, bool topmost);

}  // namespace ui
