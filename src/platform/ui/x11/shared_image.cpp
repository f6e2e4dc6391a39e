/*
 * Keeps one XImage whose pixels live in a System V shared memory segment that the X server
 * attaches too. The order is Resize, write through Pixels and Stride, Put, then FinishPuts before
 * writing again. Pixels, Stride and Put use the image without a check, so they need a Resize that
 * returned true.
 */
#include "platform/ui/x11/shared_image.h"

#include <X11/Xutil.h>
#include <sys/ipc.h>
#include <sys/shm.h>

namespace ui::x11 {

SharedImage::~SharedImage() { Release(nullptr); }

bool SharedImage::Fits(int width, int height) const {
  return image_ != nullptr && image_->width == width && image_->height == height;
}

bool SharedImage::Resize(const Connection& c, int width, int height) {
  Release(c.display);
  if (width <= 0 || height <= 0) return false;
  image_ =
      XShmCreateImage(c.display, c.visual, c.depth, ZPixmap, nullptr, &segment_, width, height);
  if (image_ == nullptr) return false;
  segment_.shmid = shmget(IPC_PRIVATE, static_cast<std::size_t>(image_->bytes_per_line) * height,
                          IPC_CREAT | 0600);
  if (image_->bits_per_pixel != 32 || segment_.shmid < 0) {
    Release(c.display);
    return false;
  }
  void* address = shmat(segment_.shmid, nullptr, 0);
  if (address == reinterpret_cast<void*>(-1)) {
    shmctl(segment_.shmid, IPC_RMID, nullptr);
    Release(c.display);
    return false;
  }
  segment_.shmaddr = image_->data = static_cast<char*>(address);
  segment_.readOnly = False;
  // Attach failures arrive later as X errors. The first sync brings in errors of earlier requests
  // so they are not counted against the attach; the second brings in the attach's own.
  XSync(c.display, False);
  const unsigned errorsBefore = ErrorCount();
  XShmAttach(c.display, &segment_);
  XSync(c.display, False);
  attached_ = ErrorCount() == errorsBefore;
  // Marked for removal once both sides hold it: it goes away with the last one to let go.
  shmctl(segment_.shmid, IPC_RMID, nullptr);
  if (!attached_) {
    Release(c.display);
    return false;
  }
  return true;
}

void SharedImage::Release(Display* display) {
  if (image_ == nullptr) return;
  if (attached_ && display != nullptr) {
    XShmDetach(display, &segment_);
    XFlush(display);
  }
  if (image_->data != nullptr) shmdt(image_->data);
  image_->data = nullptr;
  XDestroyImage(image_);
  image_ = nullptr;
  segment_ = {};
  attached_ = false;
}

std::uint32_t* SharedImage::Pixels() const {
  return reinterpret_cast<std::uint32_t*>(image_->data);
}

// Resize accepts only 32-bit pixels, so a pixel is 4 bytes: 2560 bytes per line give a stride of
// 640.
int SharedImage::Stride() const { return image_->bytes_per_line / 4; }

void SharedImage::Put(Connection& c, Window window, GC gc, const raster::Rect& area) {
  XShmPutImage(c.display, window, gc, image_, area.Left, area.Top, area.Left, area.Top,
               area.Width(), area.Height(), False);
  XFlush(c.display);
  c.putInFlight = true;
}

void FinishPuts(Connection& c) {
  // One round trip covers all puts since the last wait, and the flag saves it when there were
  // none.
  if (!c.putInFlight) return;
  c.putInFlight = false;
  // The server answers in order: its reply comes after it has read the images.
  if (c.display != nullptr && !c.lost) XSync(c.display, False);
}

}  // namespace ui::x11
