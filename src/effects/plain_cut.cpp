/*
 * Draws the whole picture at the screen's origin, whatever the size and progress arguments.
 */
#include "effects/plain_cut.h"

#include "platform/raster/blit.h"

void PlainCut(raster::Bitmap24& Screen, const raster::Bitmap24& Picture, int, int, int, int, int) {
  raster::Draw(Screen, 0, 0, Picture);
}
