#include "platform/ui/x11/form_native.h"

#include <X11/Xutil.h>
#include <poll.h>

#include <algorithm>
#include <bit>
#include <chrono>

#include "platform/ui/drawn_area.h"
#include "platform/ui/screen.h"
#include "platform/ui/x11/ui_state.h"
#include "platform/ui/x11/window_state.h"

namespace ui {

namespace {

constexpr long FormEvents = KeyPressMask | ButtonPressMask | ButtonReleaseMask |
                            PointerMotionMask | LeaveWindowMask | ExposureMask |
                            StructureNotifyMask;
// A child of another client's window leaves the input to that window: selecting nothing, it
// lets keys and clicks pass up to the host.
constexpr long ChildEvents = ExposureMask | StructureNotifyMask;
// How long Show waits for the server to report the window mapped.
constexpr auto MapWait = std::chrono::milliseconds(1000);
// How long Show tries to take the keyboard and the pointer from another client.
constexpr auto GrabWait = std::chrono::milliseconds(1000);
constexpr int GrabRetryMs = 20;

unsigned long BackgroundPixel(raster::Color color) {
  return x11::State().connection.packer.Pack(raster::RedOf(color), raster::GreenOf(color),
                                             raster::BlueOf(color));
}

}  // namespace

void FormNative::CreateWindow(Window parentWindow) {
  Display* d = x11::LiveDisplay();
  if (d == nullptr) return;
  const x11::Connection& c = x11::State().connection;
  if (parentWindow != 0) {
    XWindowAttributes host;
    if (!XGetWindowAttributes(d, parentWindow, &host)) return;
    parent = parentWindow;
    parentWidth = host.width;
    parentHeight = host.height;
    bounds = {0, 0, host.width, host.height};
    // Follow the host's size; keep whatever else this client already selects there.
    XSelectInput(d, parent, host.your_event_mask | StructureNotifyMask);
  }
  XSetWindowAttributes attributes{};
  attributes.colormap = c.colormap;
  attributes.border_pixel = 0;
  attributes.background_pixel = BackgroundPixel(color);
  attributes.event_mask = parent != 0 ? ChildEvents : FormEvents;
  // Standing in for the root window, a child of it is no application window for a window
  // manager to frame.
  attributes.override_redirect = (borderless && parent == 0) || parent == c.root;
  window = XCreateWindow(
      d, parent != 0 ? parent : c.root, bounds.Left, bounds.Top, std::max(bounds.Width(), 1),
      std::max(bounds.Height(), 1), 0, c.depth, InputOutput, c.visual,
      CWColormap | CWBorderPixel | CWBackPixel | CWEventMask | CWOverrideRedirect, &attributes);
  gc = XCreateGC(d, window, 0, nullptr);
  if (parent == 0) {
    Atom protocols[] = {c.wmDeleteWindow};
    XSetWMProtocols(d, window, protocols, 1);
    XStoreName(d, window, caption.c_str());
  }
  ResizeSurface();
  XFlush(d);
}

void FormNative::DestroyWindow() {
  Display* d = x11::LiveDisplay();
  shared.Release(d);
  if (d != nullptr && window != 0) {
    ReleaseGrab();
    XFreeGC(d, gc);
    XDestroyWindow(d, window);
    XFlush(d);
  }
  window = 0;
  gc = nullptr;
  mapped = false;
  grabbed = false;
}

void FormNative::MapAndWait() {
  Display* d = x11::LiveDisplay();
  if (d == nullptr || window == 0) return;
  ApplyWindowState();
  if (parent != 0 && parent == x11::State().connection.root) {
    // Drawn on the root, the window stays beneath every other one, as the desktop does.
    XMapWindow(d, window);
    XLowerWindow(d, window);
  } else {
    XMapRaised(d, window);
  }
  XFlush(d);
  // Wait for the map, so input sent right after Show finds the window; other events stay
  // queued for the loop.
  const auto end = std::chrono::steady_clock::now() + MapWait;
  XEvent event;
  while (!XCheckTypedWindowEvent(d, window, MapNotify, &event)) {
    if (std::chrono::steady_clock::now() >= end) break;
    pollfd fd{ConnectionNumber(d), POLLIN, 0};
    poll(&fd, 1, 10);
  }
  mapped = true;
  UpdateGrab();
}

void FormNative::Unmap() {
  Display* d = x11::LiveDisplay();
  if (d == nullptr || window == 0) return;
  ReleaseGrab();
  XUnmapWindow(d, window);
  XFlush(d);
  mapped = false;
}

void FormNative::MoveResize() {
  Display* d = x11::LiveDisplay();
  if (d != nullptr && window != 0) {
    XMoveResizeWindow(d, window, bounds.Left, bounds.Top, std::max(bounds.Width(), 1),
                      std::max(bounds.Height(), 1));
    XFlush(d);
  }
  ResizeSurface();
}

// Keeps what the form adds to the host's size or takes from it, as a preview's spare pixels.
void FormNative::FollowParent(int width, int height) {
  if (width == parentWidth && height == parentHeight) return;
  bounds.Right += width - parentWidth;
  bounds.Bottom += height - parentHeight;
  parentWidth = width;
  parentHeight = height;
  MoveResize();
}

void FormNative::ResizeSurface() {
  const raster::Rect drawn = DrawnArea(bounds.Width(), bounds.Height());
  const int width = drawn.Width(), height = drawn.Height();
  if (surface.Width() == width && surface.Height() == height) return;
  surface.SetSize(width, height);
  dirty = surface.BoundsRect();
}

void FormNative::AddDirty(const raster::Rect& area) {
  dirty = dirty.United(area.Intersected(surface.BoundsRect()));
}

void FormNative::PaintDirty() {
  if (dirty.IsEmpty()) return;
  const raster::Rect area = dirty;
  dirty = {};
  try {
    owner->PaintArea(surface, area);
  } catch (...) {
    // A failed paint shows what the surface holds.
  }
  PutArea(area);
}

void FormNative::PutArea(const raster::Rect& area) {
  Display* d = x11::LiveDisplay();
  if (d == nullptr || window == 0 || !visible) return;
  const raster::Rect r = area.Intersected(surface.BoundsRect());
  if (r.IsEmpty()) return;
  if (PutShared(r)) return;
  const x11::Connection& c = x11::State().connection;
  const int width = r.Width(), height = r.Height();
  pixels.resize(static_cast<std::size_t>(width) * height);
  c.packer.PackArea(surface, r, pixels.data(), width);
  XImage* image =
      XCreateImage(d, c.visual, c.depth, ZPixmap, 0, reinterpret_cast<char*>(pixels.data()), width,
                   height, 32, width * 4);
  if (image == nullptr) return;
  image->byte_order = std::endian::native == std::endian::little ? LSBFirst : MSBFirst;
  XPutImage(d, window, gc, image, 0, 0, r.Left, r.Top, width, height);
  image->data = nullptr;  // the pixels belong to this form
  XDestroyImage(image);
  XFlush(d);
}

bool FormNative::PutShared(const raster::Rect& area) {
  x11::Connection& c = x11::State().connection;
  if (!c.hasShm) return false;
  if (!shared.Fits(surface.Width(), surface.Height()) &&
      !shared.Resize(c, surface.Width(), surface.Height())) {
    // A server on another machine cannot map our memory: put every image through the socket.
    c.hasShm = false;
    return false;
  }
  FinishPuts(c);
  const int stride = shared.Stride();
  c.packer.PackArea(surface, area, shared.Pixels() + area.Top * stride + area.Left, stride);
  shared.Put(c, window, gc, area);
  return true;
}

void FormNative::ApplyWindowState() {
  Display* d = x11::LiveDisplay();
  if (d == nullptr || window == 0 || parent != 0) return;
  const x11::Connection& c = x11::State().connection;
  x11::SetNetWmState(c, window, c.netWmStateAbove, topmost);
  x11::SetNetWmState(c, window, c.netWmStateSkipTaskbar, topmost && borderless);
  if (topmost) XRaiseWindow(d, window);
  XFlush(d);
}

bool FormNative::CoversPrimaryMonitor() const {
  const std::vector<raster::Rect> monitors = Monitors();
  return !monitors.empty() && bounds.Intersected(monitors.front()) == monitors.front();
}

// A full-screen saver window takes the keyboard and the pointer, as a screen saver on X does,
// so input reaches it whatever window manager runs.
void FormNative::UpdateGrab() {
  Display* d = x11::LiveDisplay();
  if (d == nullptr) return;
  const bool wanted = window != 0 && parent == 0 && visible && mapped && borderless && topmost &&
                      CoversPrimaryMonitor();
  if (wanted == grabbed) return;
  if (!wanted) {
    ReleaseGrab();
    return;
  }
  XSetInputFocus(d, window, RevertToParent, CurrentTime);
  // Another client (an open menu, the launcher that started us) may hold the keyboard or the
  // pointer for a moment when the show starts: try again for a short while rather than run a
  // show that keys cannot end.
  const auto end = std::chrono::steady_clock::now() + GrabWait;
  bool keyboard = false, pointer = false;
  for (;;) {
    keyboard = keyboard ||
               XGrabKeyboard(d, window, True, GrabModeAsync, GrabModeAsync, CurrentTime) ==
                   GrabSuccess;
    pointer = pointer || XGrabPointer(d, window, True, ButtonPressMask | PointerMotionMask,
                                      GrabModeAsync, GrabModeAsync, None, None,
                                      CurrentTime) == GrabSuccess;
    if ((keyboard && pointer) || std::chrono::steady_clock::now() >= end) break;
    poll(nullptr, 0, GrabRetryMs);
  }
  XSync(d, False);
  grabbed = true;
}

void FormNative::ReleaseGrab() {
  Display* d = x11::LiveDisplay();
  if (d == nullptr || !grabbed) return;
  XUngrabKeyboard(d, CurrentTime);
  XUngrabPointer(d, CurrentTime);
  // Done before returning, so a window shown next (a password dialog) can take the input.
  XSync(d, False);
  grabbed = false;
}

void FormNative::HandleEvent(const XEvent& event) {
  switch (event.type) {
    case Expose:
      AddDirty({event.xexpose.x, event.xexpose.y, event.xexpose.x + event.xexpose.width,
                event.xexpose.y + event.xexpose.height});
      break;
    case ConfigureNotify: {
      int x = event.xconfigure.x, y = event.xconfigure.y;
      if (parent == 0) {
        // A window manager reports positions inside its frame; ask for the screen position.
        Window child = 0;
        const x11::Connection& c = x11::State().connection;
        XTranslateCoordinates(c.display, window, c.root, 0, 0, &x, &y, &child);
      }
      bounds = {x, y, x + event.xconfigure.width, y + event.xconfigure.height};
      ResizeSurface();
      break;
    }
    case MapNotify:
      mapped = true;
      break;
    case UnmapNotify:
      mapped = false;
      break;
    case DestroyNotify:
      // The host window went away and took this child with it.
      shared.Release(x11::State().connection.display);
      XFreeGC(x11::State().connection.display, gc);
      gc = nullptr;
      window = 0;
      mapped = false;
      visible = false;
      grabbed = false;
      break;
    case ButtonPress:
    case ButtonRelease:
    case MotionNotify:
    case LeaveNotify: {
      MouseEvent mouse;
      if (mouseInput.Translate(event, mouse)) owner->RouteMouse(mouse);
      break;
    }
    case ClientMessage:
      if (static_cast<Atom>(event.xclient.data.l[0]) == x11::State().connection.wmDeleteWindow) {
        owner->Close();
      }
      break;
    default:
      break;
  }
}

namespace x11 {

void PaintInvalidForms() {
  std::vector<std::uint64_t> waiting;
  for (const FormNative* form : State().forms) {
    if (!form->dirty.IsEmpty()) waiting.push_back(form->serial);
  }
  for (std::uint64_t serial : waiting) {
    const auto& forms = State().forms;
    auto it = std::find_if(forms.begin(), forms.end(),
                           [serial](const FormNative* f) { return f->serial == serial; });
    if (it != forms.end()) (*it)->PaintDirty();
  }
}

void DispatchToForms(const XEvent& event) {
  const Window target = event.xany.window;
  FormNative* owner = nullptr;
  for (FormNative* form : State().forms) {
    if (form->window != 0 && form->window == target) owner = form;
    if (event.type == ConfigureNotify && form->parent == target && form->window != 0) {
      form->FollowParent(event.xconfigure.width, event.xconfigure.height);
    }
  }
  if (owner != nullptr) owner->HandleEvent(event);
}

}  // namespace x11

}  // namespace ui
