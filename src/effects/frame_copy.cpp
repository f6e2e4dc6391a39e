/*
 * Copies the screen into a bitmap kept per thread and resized only when the dimensions differ.
 */
#include "effects/frame_copy.h"

#include "platform/raster/blit.h"

const raster::Bitmap24& FrameCopy(const raster::Bitmap24& screen) {
  thread_local raster::Bitmap24 copy;
  if (copy.Width() != screen.Width() || copy.Height() != screen.Height())
    copy.SetSize(screen.Width(), screen.Height());
  raster::CopyBlock(copy, 0, 0, screen.Width(), screen.Height(), screen, 0, 0);
  // The next call on this thread overwrites these pixels.
  return copy;
}
