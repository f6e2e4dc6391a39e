/*
 * Keeps a form's state in its FormNative and passes it on to the X window when there is one.
 * Setters therefore work before Create, which builds the window from the stored values. The
 * constructor enters the form in the list the event loop walks for events and paints, and the
 * destructor takes it out. Invalidate only marks an area; the loop paints it later, or Update at
 * once.
 */
#include "platform/ui/form.h"

#include <algorithm>

#include "platform/ui/drawn_area.h"
#include "platform/ui/screen.h"
#include "platform/ui/x11/form_native.h"
#include "platform/ui/x11/resource_dpi.h"
#include "platform/ui/x11/ui_state.h"

namespace ui {

Form::Form() : native_(std::make_unique<FormNative>()) {
  x11::UiState& ui = x11::Ui();
  native_->owner = this;
  // The loop finds a form again by this number after a paint, which may have destroyed it; an
  // address could have been reused.
  native_->serial = ui.nextSerial++;
  native_->ResizeSurface();
  ui.forms.push_back(native_.get());
}

Form::~Form() {
  ReleaseControls();
  x11::UiState& ui = x11::State();
  // Run ends when it finds no main form.
  if (ui.mainForm == this) ui.mainForm = nullptr;
  native_->DestroyWindow();
  std::erase(ui.forms, native_.get());
}

void Form::Create(WindowHandle parent) {
  if (native_->createCalled) return;
  // Set first, so a Create from within OnCreate does nothing. OnCreate runs even when no window
  // could be made.
  native_->createCalled = true;
  native_->CreateWindow(static_cast<Window>(parent));
  OnCreate();
}

void Form::Show() {
  if (native_->closed || native_->visible) return;
  if (!native_->createCalled) Create();
  native_->visible = true;
  OnShow();
  // OnShow may have hidden or closed the form; mapping it now would bring it back.
  if (!native_->visible || native_->closed) return;
  native_->MapAndWait();
  native_->AddDirty(ClientRect());
}

void Form::Hide() {
  if (!native_->visible) return;
  native_->visible = false;
  native_->Unmap();
}

void Form::Close() {
  if (native_->closed) return;
  // Set before the handler runs, so a Close from within OnClose returns at once. It stays set, and
  // a later Show does nothing.
  native_->closed = true;
  try {
    OnClose();
  } catch (...) {
    // The form closes whatever its handler ran into.
  }
  Hide();
  native_->DestroyWindow();
}

bool Form::Visible() const { return native_->visible; }

bool Form::Created() const { return native_->window != 0; }

WindowHandle Form::Handle() const { return native_->window; }

void Form::SetColor(raster::Color color) {
  native_->color = color;
  Display* d = x11::LiveDisplay();
  if (d == nullptr || native_->window == 0) return;
  const x11::Connection& c = x11::State().connection;
  // Changes only what the server fills exposed parts with; nothing is marked for painting here.
  XSetWindowBackground(
      d, native_->window,
      c.packer.Pack(raster::RedOf(color), raster::GreenOf(color), raster::BlueOf(color)));
}

raster::Color Form::Color() const { return native_->color; }

void Form::SetCaption(const std::string& caption) {
  native_->caption = caption;
  Display* d = x11::LiveDisplay();
  if (d == nullptr || native_->window == 0 || native_->parent != 0) return;
  XStoreName(d, native_->window, caption.c_str());
  XFlush(d);
}

const std::string& Form::Caption() const { return native_->caption; }

void Form::SetBorderless(bool borderless) {
  native_->borderless = borderless;
  Display* d = x11::LiveDisplay();
  if (d == nullptr || native_->window == 0 || native_->parent != 0) return;
  // Unmanaged, so no window manager frames or moves it; takes effect at the next map.
  XSetWindowAttributes attributes{};
  attributes.override_redirect = borderless;
  XChangeWindowAttributes(d, native_->window, CWOverrideRedirect, &attributes);
  // Both calls depend on borderless: the taskbar entry is dropped, and the input grabbed, only for
  // a form that is topmost too.
  native_->ApplyWindowState();
  native_->UpdateGrab();
}

void Form::SetBounds(const raster::Rect& bounds) {
  native_->bounds = bounds;
  native_->MoveResize();
  // Moved so that it no longer covers the first monitor, the form gives up a grab it holds.
  native_->UpdateGrab();
}

void Form::Maximize() {
  const std::vector<raster::Rect> monitors = Monitors();
  if (!monitors.empty()) SetBounds(monitors.front());
}

raster::Rect Form::BoundsRect() const { return native_->bounds; }

int Form::PixelsPerInch() const {
  Display* d = x11::LiveDisplay();
  return x11::ResourceDpi(d != nullptr ? XResourceManagerString(d) : nullptr);
}

raster::Rect Form::ClientRect() const {
  // The same calculation sizes the surface, so this rectangle covers all of it.
  return DrawnArea(native_->bounds.Width(), native_->bounds.Height());
}

bool Form::SetTopmost(bool topmost) {
  native_->topmost = topmost;
  native_->ApplyWindowState();
  native_->UpdateGrab();
  // True even without a window: the wish is kept, and MapAndWait applies it.
  return true;
}

void Form::BringToFront() {
  Display* d = x11::LiveDisplay();
  if (d == nullptr || native_->window == 0) return;
  XRaiseWindow(d, native_->window);
  XFlush(d);
}

void Form::Invalidate() { native_->AddDirty(ClientRect()); }

void Form::Invalidate(const raster::Rect& area) { native_->AddDirty(area); }

void Form::Update() { native_->PaintDirty(); }

const raster::Bitmap24& Form::Surface() const { return native_->surface; }

void Form::OnPaint(raster::Bitmap24& surface, const raster::Rect& area) {
  surface.FillRect(area, native_->color);
}

}  // namespace ui
