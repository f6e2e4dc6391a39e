/*
 * Translates X pointer events into mouse events, one call per event, and keeps the last single
 * press between calls to spot double-clicks. Calls must therefore come in event order, and the
 * remembered position only makes sense for presses in the same window.
 */
#include "platform/ui/x11/mouse_input.h"

#include <cstdlib>

namespace ui::x11 {

namespace {

bool ButtonOf(unsigned button, MouseButton& result) {
  switch (button) {
    case Button1:
      result = MouseButton::Left;
      return true;
    case Button2:
      result = MouseButton::Middle;
      return true;
    case Button3:
      result = MouseButton::Right;
      return true;
    default:
      return false;
  }
}

}  // namespace

bool MouseInput::Translate(const XEvent& event, MouseEvent& mouse) {
  switch (event.type) {
    case MotionNotify:
      mouse = {MouseAction::Move, MouseButton::Left, event.xmotion.x, event.xmotion.y};
      return true;
    case LeaveNotify:
      if (event.xcrossing.mode != NotifyNormal || event.xcrossing.detail == NotifyInferior)
        return false;
      mouse = {MouseAction::Leave, MouseButton::Left, event.xcrossing.x, event.xcrossing.y};
      return true;
    case ButtonRelease:
      mouse = {MouseAction::Up, MouseButton::Left, event.xbutton.x, event.xbutton.y};
      // The action and position are already written when an extra button makes this false, so the
      // caller must check the result before using the event.
      return ButtonOf(event.xbutton.button, mouse.Button);
    case ButtonPress: {
      const XButtonEvent& press = event.xbutton;
      mouse = {MouseAction::Down, MouseButton::Left, press.x, press.y};
      if (!ButtonOf(press.button, mouse.Button)) return false;
      // A stored button of 0 equals no button ButtonOf accepts, so neither the very first press
      // nor the one after a double-click can count as a second.
      const bool doubled = lastPressButton_ == press.button &&
                           press.time - lastPressTime_ <= kDoubleClickMilliseconds &&
                           std::abs(press.x - lastPressX_) <= kDoubleClickDistance &&
                           std::abs(press.y - lastPressY_) <= kDoubleClickDistance;
      if (doubled) {
        mouse.Action = MouseAction::DoubleClick;
        lastPressButton_ = 0;  // a third press starts over
      } else {
        lastPressButton_ = press.button;
        lastPressTime_ = press.time;
        lastPressX_ = press.x;
        lastPressY_ = press.y;
      }
      return true;
    }
    default:
      return false;
  }
}

}  // namespace ui::x11
