/*
 * Gives portable access to monitors, cursor, screen-saver state and window placement, turning
 * handles and rectangles between the system's types and the program's own. Apart from one flag it
 * keeps no state and asks the system on each call.
 */
#include "platform/ui/screen.h"

#include "platform/ui/win32/window_thread.h"

namespace ui {
namespace {

// The program's own record of the last SetScreenSaverRunning call, not a query of the system.
bool screenSaverRunning = false;

BOOL CALLBACK AddMonitor(HMONITOR monitor, HDC, LPRECT, LPARAM data) {
  auto* monitors = reinterpret_cast<std::vector<raster::Rect>*>(data);
  MONITORINFO info{};
  info.cbSize = sizeof info;
  // Returning TRUE goes on to the next monitor, so one that cannot be read is merely left out.
  if (!GetMonitorInfoA(monitor, &info)) return TRUE;
  raster::Rect rect{info.rcMonitor.left, info.rcMonitor.top, info.rcMonitor.right,
                    info.rcMonitor.bottom};
  // The primary monitor goes to the front, where Form::Maximize takes it from.
  if (info.dwFlags & MONITORINFOF_PRIMARY) {
    monitors->insert(monitors->begin(), rect);
  } else {
    monitors->push_back(rect);
  }
  return TRUE;
}

}  // namespace

std::vector<raster::Rect> Monitors() {
  std::vector<raster::Rect> monitors;
  EnumDisplayMonitors(nullptr, nullptr, AddMonitor, reinterpret_cast<LPARAM>(&monitors));
  // Keeps the list from being empty when no monitor was reported.
  if (monitors.empty()) {
    monitors.push_back({0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)});
  }
  return monitors;
}

// Returns the system's display counter: the cursor shows while it is 0 or more, so two hides need
// two shows.
int ShowCursor(bool show) { return ::ShowCursor(show ? TRUE : FALSE); }

void SetScreenSaverRunning(bool running) {
  BOOL previous = FALSE;
  SystemParametersInfoA(SPI_SETSCREENSAVERRUNNING, running ? 1 : 0, &previous, 0);
  screenSaverRunning = running;
}

bool ScreenSaverRunning() { return screenSaverRunning; }

WindowHandle ForegroundWindow() { return win32::ToHandle(GetForegroundWindow()); }

void SetForegroundWindow(WindowHandle window) { ::SetForegroundWindow(win32::ToHwnd(window)); }

// Windows hands a saver no window to draw the whole screen on; its show is the full-screen window.
WindowHandle SaverRootWindow() { return 0; }

raster::Rect WindowRect(WindowHandle window) {
  RECT rect{};
  if (!window || !GetWindowRect(win32::ToHwnd(window), &rect)) return {};
  return {rect.left, rect.top, rect.right, rect.bottom};
}

bool SetWindowTopmost(WindowHandle window, bool topmost) {
  if (!window) return false;
  return SetWindowPos(win32::ToHwnd(window), topmost ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
                      SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE) != 0;
}

}  // namespace ui
