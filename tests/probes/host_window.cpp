// A window of another client for the saver to run in, as the display settings or an X
// screen-saver host make one: host_window WIDTH HEIGHT. It prints its window id, then a line for
// every key ("key NAME") and button ("button N") that reaches it, until it is killed.
#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: host_window WIDTH HEIGHT\n");
    return 2;
  }
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return 1;
  const Window window = XCreateSimpleWindow(
      display, DefaultRootWindow(display), 20, 20, std::atoi(argv[1]), std::atoi(argv[2]), 0,
      BlackPixel(display, DefaultScreen(display)), WhitePixel(display, DefaultScreen(display)));
  XStoreName(display, window, "vandri host");
  XSelectInput(display, window, KeyPressMask | ButtonPressMask);
  XMapRaised(display, window);
  XSync(display, False);
  std::printf("0x%lx\n", window);
  std::fflush(stdout);
  for (;;) {
    XEvent event;
    XNextEvent(display, &event);
    if (event.type == KeyPress) {
      const char* name = XKeysymToString(XLookupKeysym(&event.xkey, 0));
      std::printf("key %s\n", name != nullptr ? name : "?");
    } else if (event.type == ButtonPress) {
      std::printf("button %u\n", event.xbutton.button);
    }
    std::fflush(stdout);
  }
}
