#include "platform/ui/x11/connection.h"

#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <X11/extensions/Xfixes.h>
#include <X11/extensions/Xinerama.h>

#include <atomic>

namespace ui::x11 {

namespace {

std::atomic<unsigned> Errors{0};

// Requests on windows we do not own (a host window that went away, a stale foreground
// window) fail with BadWindow or BadMatch; the default handler would end the process.
int SwallowError(Display*, XErrorEvent*) {
  ++Errors;
  return 0;
}

bool HasThirtyTwoBitPixels(Display* display, int depth) {
  int count = 0;
  XPixmapFormatValues* formats = XListPixmapFormats(display, &count);
  bool found = false;
  for (int i = 0; i < count; ++i) {
    if (formats[i].depth == depth && formats[i].bits_per_pixel == 32) found = true;
  }
  if (formats != nullptr) XFree(formats);
  return found;
}

}  // namespace

bool OpenConnection(Connection& c) {
  XSetErrorHandler(SwallowError);
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return false;
  const int screen = DefaultScreen(display);
  XVisualInfo info{};
  if (!XMatchVisualInfo(display, screen, 24, TrueColor, &info) ||
      !HasThirtyTwoBitPixels(display, 24)) {
    XCloseDisplay(display);
    return false;
  }
  c.display = display;
  c.screen = screen;
  c.root = RootWindow(display, screen);
  c.visual = info.visual;
  c.depth = info.depth;
  c.colormap = info.visual == DefaultVisual(display, screen)
                   ? DefaultColormap(display, screen)
                   : XCreateColormap(display, c.root, info.visual, AllocNone);
  c.packer = PixelPacker(info.red_mask, info.green_mask, info.blue_mask);

  int eventBase = 0, errorBase = 0;
  c.hasXFixes = XFixesQueryExtension(display, &eventBase, &errorBase);
  c.hasShm = XShmQueryExtension(display);
  c.hasXinerama =
      XineramaQueryExtension(display, &eventBase, &errorBase) && XineramaIsActive(display);

  c.wmProtocols = XInternAtom(display, "WM_PROTOCOLS", False);
  c.wmDeleteWindow = XInternAtom(display, "WM_DELETE_WINDOW", False);
  c.netWmState = XInternAtom(display, "_NET_WM_STATE", False);
  c.netWmStateAbove = XInternAtom(display, "_NET_WM_STATE_ABOVE", False);
  c.netWmStateSkipTaskbar = XInternAtom(display, "_NET_WM_STATE_SKIP_TASKBAR", False);
  c.netActiveWindow = XInternAtom(display, "_NET_ACTIVE_WINDOW", False);
  return true;
}

unsigned ErrorCount() { return Errors; }

void CloseConnection(Connection& c) {
  if (c.display == nullptr) return;
  XCloseDisplay(c.display);
  c.display = nullptr;
}

}  // namespace ui::x11
