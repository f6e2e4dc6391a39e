#pragma once

#include "platform/os/win32/windows_api.h"
#include "platform/raster/rect.h"

// A window of another process that a form runs inside (the preview's host).
namespace ui::win32 {

// True when a child window of this process inside the host would never reach the screen:
// wine draws a child only into a top-level window of its own process, so the host's area stays
// as the host painted it. Windows paints such children like any other.
bool ChildOfHostStaysUnpainted(HWND host);

// The host's client area in screen coordinates; empty when the host is gone.
raster::Rect HostClientOnScreen(HWND host);

}  // namespace ui::win32
