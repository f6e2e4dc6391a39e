#include "platform/ui/x11/connection.h"

#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <X11/extensions/Xfixes.h>
#include <X11/extensions/Xinerama.h>
#include <X11/extensions/Xrandr.h>
#include <X11/extensions/dpms.h>
#include <X11/extensions/scrnsaver.h>

#include <atomic>

#include "platform/ui/x11/server_saver.h"

namespace ui::x11 {

namespace {

std::atomic<unsigned> Errors{0};

// Requests on windows we do not own (a host window that went away, a stale foreground
// window) fail with BadWindow or BadMatch; the default handler would end the process.
int SwallowError(Display*, XErrorEvent*) {
  ++Errors;
  return 0;
}

// Xlib would print a message and end the process when the server goes away; this process
// ends its run itself.
int QuietIOError(Display*) { return 0; }

void MarkLost(Display*, void* connection) { static_cast<Connection*>(connection)->lost = true; }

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
  XSetIOErrorHandler(QuietIOError);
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
  c.lost = false;
  XSetIOErrorExitHandler(display, MarkLost, &c);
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
  int randrMajor = 0, randrMinor = 0;
  c.hasRandrPrimary = XRRQueryExtension(display, &eventBase, &errorBase) &&
                      XRRQueryVersion(display, &randrMajor, &randrMinor) &&
                      (randrMajor > 1 || (randrMajor == 1 && randrMinor >= 3));
  c.hasScreenSaver = XScreenSaverQueryExtension(display, &eventBase, &errorBase);
  c.hasDpms = DPMSQueryExtension(display, &eventBase, &errorBase) && DPMSCapable(display);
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
  // A run that ends without closing its show still gives the server its saver back.
  ResumeServerSaver(c);
  XCloseDisplay(c.display);
  c.display = nullptr;
}

}  // namespace ui::x11
