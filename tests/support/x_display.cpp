/*
 * Lets tests drive the application's loop and watch or disturb it from outside. PumpUntil runs
 * that loop, while ReadWindowColors and ForeignWindow reach the X server over connections of their
 * own. ForeignWindow follows its requests with XSync, so the server has processed them on return,
 * but the application sees resulting events only once its loop runs.
 */
#include "support/x_display.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <bit>
#include <chrono>
#include <cstdlib>

#include "platform/ui/application.h"

bool DisplayAvailable() {
  return std::getenv("DISPLAY") != nullptr && ui::Application::Instance().Available();
}

bool PumpUntil(const std::function<bool()>& done, int timeoutMs) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  // done() is tested before the deadline, so it runs at least once even with a timeout of 0.
  while (!done()) {
    if (std::chrono::steady_clock::now() >= end) return false;
    ui::Application::Instance().HandleMessage(10);
  }
  return true;
}

namespace {

std::uint32_t Channel(unsigned long pixel, unsigned long mask) {
  // Scales a colour field to 0..255. For mask 0xF800 the shift is 11 and top is 31, so a field of
  // 16 gives 16 * 255 / 31 = 131. The mask must not be zero, since top is the divisor.
  const int shift = std::countr_zero(mask);
  const unsigned long top = mask >> shift;
  return static_cast<std::uint32_t>(((pixel & mask) >> shift) * 255 / top);
}

}  // namespace

std::vector<raster::Color> ReadWindowColors(ui::WindowHandle window, int width, int height) {
  std::vector<raster::Color> colors;
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return colors;
  XImage* image =
      XGetImage(display, static_cast<Window>(window), 0, 0, width, height, AllPlanes, ZPixmap);
  if (image != nullptr) {
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        const unsigned long pixel = XGetPixel(image, x, y);
        colors.push_back(Channel(pixel, image->red_mask) |
                         (Channel(pixel, image->green_mask) << 8) |
                         (Channel(pixel, image->blue_mask) << 16));
      }
    }
    XDestroyImage(image);
  }
  XCloseDisplay(display);
  return colors;
}

ForeignWindow::ForeignWindow(int x, int y, int width, int height)
    : display_(XOpenDisplay(nullptr)) {
  window_ =
      XCreateSimpleWindow(display_, DefaultRootWindow(display_), x, y, width, height, 0, 0, 0);
  XSetWindowAttributes attributes{};
  // Keeps a window manager from placing or framing the window; it has to be set before mapping to
  // take effect.
  attributes.override_redirect = True;
  XChangeWindowAttributes(display_, window_, CWOverrideRedirect, &attributes);
  XMapRaised(display_, window_);
  XSync(display_, False);
}

ForeignWindow::~ForeignWindow() {
  Destroy();
  XCloseDisplay(display_);
}

void ForeignWindow::Resize(int width, int height) {
  XResizeWindow(display_, window_, width, height);
  XSync(display_, False);
}

void ForeignWindow::TakeFocus() {
  XRaiseWindow(display_, window_);
  XSetInputFocus(display_, window_, RevertToParent, CurrentTime);
  XSync(display_, False);
}

bool ForeignWindow::CanGrabKeyboard() {
  // Tests by really grabbing, so a grab this client already took with GrabKeyboard is released as
  // well.
  const int result =
      XGrabKeyboard(display_, window_, False, GrabModeAsync, GrabModeAsync, CurrentTime);
  XUngrabKeyboard(display_, CurrentTime);
  XSync(display_, False);
  return result == GrabSuccess;
}

bool ForeignWindow::GrabKeyboard() {
  const int result =
      XGrabKeyboard(display_, window_, False, GrabModeAsync, GrabModeAsync, CurrentTime);
  XSync(display_, False);
  return result == GrabSuccess;
}

void ForeignWindow::UngrabKeyboard() {
  XUngrabKeyboard(display_, CurrentTime);
  XSync(display_, False);
}

void ForeignWindow::Destroy() {
  // A zero window_ marks it as already destroyed, so the destructor can follow an explicit Destroy
  // without a second request for a dead window.
  if (window_ == 0) return;
  XDestroyWindow(display_, window_);
  XSync(display_, False);
  window_ = 0;
}
