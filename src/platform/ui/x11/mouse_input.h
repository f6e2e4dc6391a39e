#pragma once

#include <X11/Xlib.h>

#include "platform/ui/mouse.h"

namespace ui::x11 {

// Turns a window's pointer events into the mouse events forms pass on. X reports no double
// clicks: a second press of the same button soon after the first and near it is one, as the
// Windows defaults have it.
class MouseInput {
 public:
  // False for events that are no mouse event of a form (wheel and extra buttons, a pointer
  // leaving into a child window or for a grab).
  bool Translate(const XEvent& event, MouseEvent& mouse);

 private:
  Time lastPressTime_ = 0;
  unsigned lastPressButton_ = 0;
  int lastPressX_ = 0;
  int lastPressY_ = 0;
};

}  // namespace ui::x11
