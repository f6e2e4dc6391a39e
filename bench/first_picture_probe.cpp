// Starts a command and prints how many milliseconds pass until one pixel of the screen shows a
// given colour: the time from starting a saver to its first painted picture, as a user sees it.
//   first_picture_probe X Y RRGGBB -- COMMAND [ARGS...]
// Exits 1 when the colour does not appear within ten seconds. The command is ended after.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace {

constexpr int kTolerance = 6;  // JPEG leaves a plain colour a step or two off
constexpr auto kLimit = std::chrono::seconds(10);

bool Near(unsigned long pixel, unsigned long wanted) {
  for (int shift = 0; shift <= 16; shift += 8) {
    const int a = static_cast<int>((pixel >> shift) & 0xFF), b = static_cast<int>((wanted >> shift) & 0xFF);
    if (std::abs(a - b) > kTolerance) return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 6 || std::strcmp(argv[4], "--") != 0) {
    std::fprintf(stderr, "usage: first_picture_probe X Y RRGGBB -- COMMAND [ARGS...]\n");
    return 2;
  }
  const int x = std::atoi(argv[1]), y = std::atoi(argv[2]);
  const unsigned long wanted = std::strtoul(argv[3], nullptr, 16);
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "first_picture_probe: no display\n");
    return 2;
  }
  const Window root = DefaultRootWindow(display);

  const auto start = std::chrono::steady_clock::now();
  const pid_t child = fork();
  if (child == 0) {
    execvp(argv[5], argv + 5);
    _exit(127);
  }
  int result = 1;
  while (std::chrono::steady_clock::now() - start < kLimit) {
    XImage* image = XGetImage(display, root, x, y, 1, 1, AllPlanes, ZPixmap);
    if (image != nullptr) {
      const unsigned long pixel = XGetPixel(image, 0, 0);
      XDestroyImage(image);
      if (Near(pixel, wanted)) {
        const auto elapsed = std::chrono::steady_clock::now() - start;
        std::printf("%lld\n", static_cast<long long>(
                                  std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count()));
        result = 0;
        break;
      }
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  kill(child, SIGTERM);
  waitpid(child, nullptr, 0);
  XCloseDisplay(display);
  return result;
}
