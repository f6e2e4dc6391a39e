#pragma once

#include "platform/os/win32/windows_api.h"
#include "platform/ui/message.h"

// Shared by the backend's files: the hidden window of the window thread and the message hook.
namespace ui::win32 {

// A message-only window on the window thread; it serves timers and calls from other threads.
HWND UtilityWindow();
HINSTANCE Instance();

// Runs the application's message hook for a message that reached a window procedure without
// passing the message loop (a sent message). True when the hook handled it.
bool HookSentMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Serves WM_TIMER of the utility window.
void FireTimer(UINT_PTR id);

inline HWND ToHwnd(WindowHandle handle) { return reinterpret_cast<HWND>(handle); }
inline WindowHandle ToHandle(HWND window) { return reinterpret_cast<WindowHandle>(window); }

}  // namespace ui::win32
