#pragma once

#include <X11/Xlib.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/raster/bitmap24.h"
#include "platform/ui/form.h"
#include "platform/ui/x11/mouse_input.h"
#include "platform/ui/x11/shared_image.h"

namespace ui {

// One form's window and its painting state.
struct FormNative {
  Form* owner = nullptr;
  std::uint64_t serial = 0;
  Window window = 0;
  Window parent = 0;  // 0 for a top-level window
  int parentWidth = 0;  // the parent's size as last seen
  int parentHeight = 0;
  std::string caption;
  GC gc = nullptr;
  raster::Rect bounds{0, 0, 320, 240};
  raster::Bitmap24 surface;
  raster::Rect dirty;
  raster::Color color = 0;
  x11::SharedImage shared;            // the surface packed for the visual, when shareable
  x11::MouseInput mouseInput;
  std::vector<std::uint32_t> pixels;  // else the last put area, packed for the visual

  bool createCalled = false;
  bool closed = false;
  bool visible = false;
  bool mapped = false;
  bool borderless = false;
  bool topmost = false;
  bool grabbed = false;

  void CreateWindow(Window parentWindow);
  void DestroyWindow();
  void MapAndWait();
  void Unmap();
  void MoveResize();
  void FollowParent(int width, int height);
  void ResizeSurface();
  void AddDirty(const raster::Rect& area);
  void PaintDirty();
  void PutArea(const raster::Rect& area);
  bool PutShared(const raster::Rect& area);
  void ApplyWindowState();
  void UpdateGrab();
  void HandleEvent(const XEvent& event);

 private:
  bool CoversPrimaryMonitor() const;
  void ReleaseGrab();
};

namespace x11 {

// Paints every form with an invalid area; a paint may create or destroy forms.
void PaintInvalidForms();
// Hands a window event to the form it belongs to (or to the children of a host window).
void DispatchToForms(const XEvent& event);

}  // namespace x11

}  // namespace ui
