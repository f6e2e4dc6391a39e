#pragma once

#include <X11/Xlib.h>
#include <X11/extensions/XShm.h>

#include <cstdint>

#include "platform/raster/rect.h"
#include "platform/ui/x11/connection.h"

namespace ui::x11 {

// An image in memory shared with the X server, so a paint is not copied through the socket.
class SharedImage {
 public:
  SharedImage() = default;
  ~SharedImage();
  SharedImage(const SharedImage&) = delete;
  SharedImage& operator=(const SharedImage&) = delete;

  bool Fits(int width, int height) const;
  // Makes the image width x height; false when the server cannot share memory with us.
  bool Resize(const Connection& c, int width, int height);
  // Gives the memory back; the server is told only while the display is open.
  void Release(Display* display);

  std::uint32_t* Pixels() const;
  int Stride() const;  // pixels from one row to the next
  // Shows the area of the image at the same place in the window. Returns at once: the server
  // copies while the show composes or sleeps, and FinishPuts waits for it before the memory is
  // written again.
  void Put(Connection& c, Window window, GC gc, const raster::Rect& area);

 private:
  XImage* image_ = nullptr;
  XShmSegmentInfo segment_{};
  bool attached_ = false;
};

// Returns once the server has read every image put so far.
void FinishPuts(Connection& c);

}  // namespace ui::x11
