#include "effects/catalogue_procs.h"
#include "effects/frame_copy.h"
#include "platform/raster/blit.h"

namespace catalogue {

void PushRight(raster::Bitmap24& screen, const raster::Bitmap24& picture, int w, int h, int x,
               int, int) {
  raster::CopyBlock(screen, x, 0, w - x, h, screen, 0, 0);
  raster::CopyBlock(screen, 0, 0, x, h, picture, w - x, 0);
}

void PushLeft(raster::Bitmap24& screen, const raster::Bitmap24& picture, int w, int h, int x,
              int, int) {
  raster::CopyBlock(screen, 0, 0, w - x, h, screen, x, 0);
  raster::CopyBlock(screen, w - x, 0, x, h, picture, 0, 0);
}

void SqueezeRight(raster::Bitmap24& screen, const raster::Bitmap24& picture, int w, int h, int x,
                  int, int) {
  raster::StretchCopy(screen, x, 0, w - x, h, FrameCopy(screen), 0, 0, w, h);
  raster::CopyBlock(screen, 0, 0, x, h, picture, w - x, 0);
}

void SqueezeLeft(raster::Bitmap24& screen, const raster::Bitmap24& picture, int w, int h, int x,
                 int, int) {
  raster::StretchCopy(screen, 0, 0, w - x, h, FrameCopy(screen), 0, 0, w, h);
  raster::CopyBlock(screen, w - x, 0, x, h, picture, 0, 0);
}

void PushDown(raster::Bitmap24& screen, const raster::Bitmap24& picture, int w, int h, int,
              int y, int) {
  raster::CopyBlock(screen, 0, y, w, h - y, screen, 0, 0);
  raster::CopyBlock(screen, 0, 0, w, y, picture, 0, h - y);
}

void PushUp(raster::Bitmap24& screen, const raster::Bitmap24& picture, int w, int h, int, int y,
            int) {
  raster::CopyBlock(screen, 0, 0, w, h - y, screen, 0, y);
  raster::CopyBlock(screen, 0, h - y, w, y, picture, 0, 0);
}

void SqueezeDown(raster::Bitmap24& screen, const raster::Bitmap24& picture, int w, int h, int,
                 int y, int) {
  raster::StretchCopy(screen, 0, y, w, h - y, FrameCopy(screen), 0, 0, w, h);
  raster::CopyBlock(screen, 0, 0, w, y, picture, 0, h - y);
}

void SqueezeUp(raster::Bitmap24& screen, const raster::Bitmap24& picture, int w, int h, int,
               int y, int) {
  raster::StretchCopy(screen, 0, 0, w, h - y, FrameCopy(screen), 0, 0, w, h);
  raster::CopyBlock(screen, 0, h - y, w, y, picture, 0, 0);
}

}  // namespace catalogue
