#include "effects/plain_cut.h"

void PlainCut(raster::Bitmap24& Screen, const raster::Bitmap24& Picture, int W, int H, int, int,
              int) {
  const raster::Rect all{0, 0, W, H};
  raster::StretchCopy(Screen, all, Picture, all);
}
