/*
 * Tells whether a child placed in a host window would stay unpainted, and where the host's client
 * area lies on the screen.
 */
#include "platform/ui/win32/foreign_host.h"

namespace ui::win32 {

namespace {

bool RunsUnderWine() {
  static const bool wine = [] {
    HMODULE ntdll = GetModuleHandleA("ntdll.dll");
    // Wine's ntdll exports this name and the one in Windows does not, so finding it settles the
    // question.
    return ntdll && GetProcAddress(ntdll, "wine_get_version") != nullptr;
  }();
  return wine;
}

}  // namespace

bool ChildOfHostStaysUnpainted(HWND host) {
  DWORD process = 0;
  GetWindowThreadProcessId(host, &process);
  return process != GetCurrentProcessId() && RunsUnderWine();
}

raster::Rect HostClientOnScreen(HWND host) {
  RECT client{};
  if (!IsWindow(host) || !GetClientRect(host, &client)) return {};
  POINT origin{0, 0};
  ClientToScreen(host, &origin);
  return {origin.x, origin.y, origin.x + client.right, origin.y + client.bottom};
}

}  // namespace ui::win32
