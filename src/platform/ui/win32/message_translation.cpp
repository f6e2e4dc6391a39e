#include "platform/ui/win32/message_translation.h"

#include <windowsx.h>

namespace ui::win32 {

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
      if ((wParam & 0xFFF0) == SC_SCREENSAVE) result.Kind = MessageKind::SysCommandScreenSave;
      break;
    default:
      break;
  }
  if (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST) {
    result.X = GET_X_LPARAM(lParam);
    result.Y = GET_Y_LPARAM(lParam);
  }
  return result;
}

}  // namespace ui::win32
