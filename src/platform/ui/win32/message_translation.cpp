/*
 * Turns raw window messages into the portable forms used elsewhere. One function describes a
 * message for the hook, the other yields a mouse event for a form and reports whether the message
 * was one.
 */
#include "platform/ui/win32/message_translation.h"

#include <windowsx.h>

namespace ui::win32 {

// A message not listed keeps the default Kind, but Window is filled in regardless.
Message TranslateNativeMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  Message result;
  result.Window = reinterpret_cast<WindowHandle>(window);
  switch (message) {
    case WM_KEYDOWN:
      result.Kind = MessageKind::KeyDown;
      result.KeyCode = static_cast<int>(wParam);
      break;
    case WM_SYSKEYDOWN:
      result.Kind = MessageKind::SysKeyDown;
      result.KeyCode = static_cast<int>(wParam);
      break;
    case WM_MOUSEMOVE:
      result.Kind = MessageKind::MouseMove;
      break;
    case WM_LBUTTONDOWN:
      result.Kind = MessageKind::LButtonDown;
      break;
    case WM_RBUTTONDOWN:
      result.Kind = MessageKind::RButtonDown;
      break;
    case WM_MBUTTONDOWN:
      result.Kind = MessageKind::MButtonDown;
      break;
    case WM_SYSCOMMAND:
      // The system uses the low four bits of wParam itself, so they are masked off before
      // comparing.
      if ((wParam & 0xFFF0) == SC_SCREENSAVE) result.Kind = MessageKind::SysCommandScreenSave;
      break;
    default:
      break;
  }
  if (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST) {
    // The coordinates are signed: a low word of 0xFFF6 gives -10, as when a captured drag passes
    // the left edge. Wheel messages in this range carry screen coordinates, the others client
    // ones.
    result.X = GET_X_LPARAM(lParam);
    result.Y = GET_Y_LPARAM(lParam);
  }
  return result;
}

bool TranslateMouseMessage(UINT message, LPARAM lParam, MouseEvent& mouse) {
  struct Entry {
    UINT Message;
    MouseAction Action;
    MouseButton Button;
  };
  // Move and Leave concern no particular button; Left merely fills the field. Messages missing
  // here, the wheel among them, make the function return false.
  static constexpr Entry kTable[] = {
      {WM_MOUSEMOVE, MouseAction::Move, MouseButton::Left},
      {WM_LBUTTONDOWN, MouseAction::Down, MouseButton::Left},
      {WM_RBUTTONDOWN, MouseAction::Down, MouseButton::Right},
      {WM_MBUTTONDOWN, MouseAction::Down, MouseButton::Middle},
      {WM_LBUTTONUP, MouseAction::Up, MouseButton::Left},
      {WM_RBUTTONUP, MouseAction::Up, MouseButton::Right},
      {WM_MBUTTONUP, MouseAction::Up, MouseButton::Middle},
      {WM_LBUTTONDBLCLK, MouseAction::DoubleClick, MouseButton::Left},
      {WM_RBUTTONDBLCLK, MouseAction::DoubleClick, MouseButton::Right},
      {WM_MBUTTONDBLCLK, MouseAction::DoubleClick, MouseButton::Middle},
      {WM_MOUSELEAVE, MouseAction::Leave, MouseButton::Left},
  };
  for (const Entry& entry : kTable) {
    if (entry.Message != message) continue;
    mouse = {entry.Action, entry.Button, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    return true;
  }
  return false;
}

}  // namespace ui::win32
