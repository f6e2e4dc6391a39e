// A host for the preview, as the display settings make one: a borderless window at (100, 100)
// holding a white 152 x 112 child at (20, 20). Prints the child's handle (decimal), then
// destroys everything after the number of seconds given as its argument (default 60).
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr UINT_PTR CloseTimer = 1;

LRESULT CALLBACK FrameProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_TIMER:
      DestroyWindow(window);
      return 0;
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
    default:
      return DefWindowProcA(window, message, wParam, lParam);
  }
}

HWND Make(const char* className, WNDPROC proc, DWORD style, int x, int y, int width, int height,
          HWND parent, int brush) {
  WNDCLASSA windowClass{};
  windowClass.lpfnWndProc = proc;
  windowClass.hInstance = GetModuleHandleA(nullptr);
  windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(brush));
  windowClass.lpszClassName = className;
  RegisterClassA(&windowClass);
  return CreateWindowA(className, "vandri preview host", style, x, y, width, height, parent,
                       nullptr, windowClass.hInstance, nullptr);
}

}  // namespace

int main(int argc, char** argv) {
  const int seconds = argc > 1 ? std::atoi(argv[1]) : 60;
  HWND frame = Make("VandriHostFrame", FrameProc, WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 100,
                    100, 192, 152, nullptr, GRAY_BRUSH);
  HWND host = Make("VandriHost", DefWindowProcA, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 20, 20,
                   152, 112, frame, WHITE_BRUSH);
  if (!frame || !host) return 1;
  std::printf("%llu\n", static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(host)));
  std::fflush(stdout);
  SetTimer(frame, CloseTimer, static_cast<UINT>(seconds) * 1000, nullptr);
  MSG message;
  while (GetMessageA(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
  return 0;
}
