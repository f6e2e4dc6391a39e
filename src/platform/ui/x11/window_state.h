#pragma once

#include <X11/Xlib.h>

#include "platform/ui/x11/connection.h"

namespace ui::x11 {

// Adds or removes one _NET_WM_STATE atom: on the property while the window is unmapped, by
// asking the window manager once it is mapped. False when the window does not exist.
bool SetNetWmState(const Connection& c, Window window, Atom state, bool on);

// The window manager's active window, else the window with the input focus; 0 when none.
Window ActiveWindow(const Connection& c);

// Focuses and raises a window, and asks the window manager to activate it.
void Activate(const Connection& c, Window window);

}  // namespace ui::x11
