/*
 * Answers questions about monitors, the cursor, the screen saver flag and windows, mostly by
 * asking the X server. The public functions reach the shared state through Ui(), which makes the
 * application and its connection first, and they do without the server when there is no display.
 * Monitor areas come from Xinerama; RandR only tells which of them goes first.
 */
#include "platform/ui/screen.h"

#include <X11/extensions/Xfixes.h>
#include <X11/extensions/Xinerama.h>
#include <X11/extensions/Xrandr.h>

#include <cerrno>
#include <cstdlib>

#include "platform/ui/x11/form_native.h"
#include "platform/ui/x11/monitor_order.h"
#include "platform/ui/x11/server_saver.h"
#include "platform/ui/x11/ui_state.h"
#include "platform/ui/x11/window_state.h"

namespace ui {

namespace {

// Without a display, forms still have a size to draw into.
constexpr raster::Rect HeadlessMonitor{0, 0, 640, 480};

// Reads State() directly, as its caller has already gone through Ui(). Gives null for another
// program's window and for handle 0, so a form whose window is 0 is never matched.
FormNative* OwnForm(WindowHandle window) {
  for (FormNative* form : x11::State().forms) {
    if (window != 0 && form->window == window) return form;
  }
  return nullptr;
}

// Where the server's primary output shows, when it names one (RandR 1.3 and later).
std::optional<raster::Rect> PrimaryOutput(const x11::Connection& c) {
  if (!c.hasRandrPrimary) return std::nullopt;
  const RROutput output = XRRGetOutputPrimary(c.display, c.root);
  if (output == 0) return std::nullopt;
  XRRScreenResources* resources = XRRGetScreenResourcesCurrent(c.display, c.root);
  if (resources == nullptr) return std::nullopt;
  std::optional<raster::Rect> area;
  if (XRROutputInfo* info = XRRGetOutputInfo(c.display, resources, output)) {
    // An output without a CRTC is showing nothing and so has no area.
    if (info->crtc != 0) {
      if (XRRCrtcInfo* crtc = XRRGetCrtcInfo(c.display, resources, info->crtc)) {
        area = raster::Rect{crtc->x, crtc->y, crtc->x + static_cast<int>(crtc->width),
                            crtc->y + static_cast<int>(crtc->height)};
        XRRFreeCrtcInfo(crtc);
      }
    }
    XRRFreeOutputInfo(info);
  }
  XRRFreeScreenResources(resources);
  return area;
}

}  // namespace

std::vector<raster::Rect> Monitors() {
  const x11::Connection& c = x11::Ui().connection;
  if (c.display == nullptr) return {HeadlessMonitor};
  std::vector<raster::Rect> monitors;
  if (c.hasXinerama) {
    int count = 0;
    XineramaScreenInfo* screens = XineramaQueryScreens(c.display, &count);
    for (int i = 0; i < count; ++i) {
      const XineramaScreenInfo& s = screens[i];
      monitors.push_back({s.x_org, s.y_org, s.x_org + s.width, s.y_org + s.height});
    }
    if (screens != nullptr) XFree(screens);
    monitors = x11::PrimaryFirst(std::move(monitors), PrimaryOutput(c));
  }
  // XineramaQueryScreens gives null and a count of 0 when Xinerama is inactive, so the list can
  // still be empty here. The whole X screen then counts as one monitor, and callers get at least
  // one rectangle.
  if (monitors.empty()) {
    monitors.push_back(
        {0, 0, DisplayWidth(c.display, c.screen), DisplayHeight(c.display, c.screen)});
  }
  return monitors;
}

// Works as a counter, not a switch: the cursor shows while the count is 0 or more. From 0, two
// hides give -2 and only the first reaches the server; two shows are then needed, and the second,
// from -1 to 0, brings the cursor back.
int ShowCursor(bool show) {
  x11::UiState& ui = x11::Ui();
  const bool wasVisible = ui.cursorCount >= 0;
  ui.cursorCount += show ? 1 : -1;
  const bool visible = ui.cursorCount >= 0;
  const x11::Connection& c = ui.connection;
  if (visible != wasVisible && c.display != nullptr && c.hasXFixes) {
    if (visible) {
      XFixesShowCursor(c.display, c.root);
    } else {
      XFixesHideCursor(c.display, c.root);
    }
    XFlush(c.display);
  }
  return ui.cursorCount;
}

// X has no system-wide flag for this; the process keeps it, and holds off the server's own
// saver and power saving while it is set.
void SetScreenSaverRunning(bool running) {
  x11::UiState& ui = x11::Ui();
  ui.saverRunning = running;
  if (running) {
    x11::SuspendServerSaver(ui.connection);
  } else {
    x11::ResumeServerSaver(ui.connection);
  }
}

bool ScreenSaverRunning() { return x11::Ui().saverRunning; }

WindowHandle ForegroundWindow() {
  const x11::Connection& c = x11::Ui().connection;
  if (c.display == nullptr) return 0;
  return x11::ActiveWindow(c);
}

void SetForegroundWindow(WindowHandle window) {
  const x11::Connection& c = x11::Ui().connection;
  if (c.display == nullptr || window == 0) return;
  x11::Activate(c, static_cast<Window>(window));
}

WindowHandle SaverRootWindow() {
  const x11::Connection& c = x11::Ui().connection;
  if (const char* handed = std::getenv("XSCREENSAVER_WINDOW")) {
    // The daemon writes it in hexadecimal with 0x, some hosts in decimal.
    char* end = nullptr;
    // strtoul reports overflow through errno and leaves it alone on success, so it is cleared
    // first. Base 0 reads 0x1A and 26 as the same window; an empty value, trailing text or 0 falls
    // through to the root window.
    errno = 0;
    const unsigned long window = std::strtoul(handed, &end, 0);
    if (errno == 0 && end != handed && *end == '\0' && window != 0) return window;
  }
  return c.display != nullptr ? c.root : 0;
}

raster::Rect WindowRect(WindowHandle window) {
  const x11::Connection& c = x11::Ui().connection;
  if (c.display == nullptr || window == 0) return {};
  XWindowAttributes attributes;
  if (!XGetWindowAttributes(c.display, static_cast<Window>(window), &attributes)) return {};
  // The position in the attributes is relative to the parent, which can be a window manager's
  // frame, so the window's own corner is translated to root coordinates instead.
  int x = 0, y = 0;
  Window child = 0;
  XTranslateCoordinates(c.display, static_cast<Window>(window), c.root, 0, 0, &x, &y, &child);
  return {x, y, x + attributes.width, y + attributes.height};
}

bool SetWindowTopmost(WindowHandle window, bool topmost) {
  const x11::Connection& c = x11::Ui().connection;
  if (c.display == nullptr) return false;
  // A form of this process is changed through its owner; only other windows have their state atom
  // set from here.
  if (FormNative* form = OwnForm(window)) return form->owner->SetTopmost(topmost);
  const Window w = static_cast<Window>(window);
  if (!x11::SetNetWmState(c, w, c.netWmStateAbove, topmost)) return false;
  if (topmost) XRaiseWindow(c.display, w);
  XFlush(c.display);
  return true;
}

}  // namespace ui
