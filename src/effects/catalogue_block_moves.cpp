/*
 * Draws one frame of a transition in which the new picture drives the old one out along one axis.
 * BlockMove makes two copies per style: the first shifts or shrinks the old picture into the space
 * left to it, the second fills the freed strip from the new picture. That strip is x columns or y
 * rows deep.
 */
#include "effects/catalogue_procs.h"
#include "platform/raster/blit.h"

namespace catalogue {

bool IsBlockMove(int style) { return style >= 129 && style <= 136; }

void BlockMove(int style, raster::Bitmap24& screen, const raster::Bitmap24& shown,
               const raster::Bitmap24& picture, int w, int h, int x, int y) {
  // The old picture goes first in each case: shown may be screen, and the new strip would
  // overwrite pixels still to be moved.
  switch (style) {
    case 129:  // push right
      // With w = 100 and x = 30, old columns 0..69 land on 30..99.
      raster::CopyBlock(screen, x, 0, w - x, h, shown, 0, 0);
      raster::CopyBlock(screen, 0, 0, x, h, picture, w - x, 0);
      break;
    case 130:  // push left
      raster::CopyBlock(screen, 0, 0, w - x, h, shown, x, 0);
      raster::CopyBlock(screen, w - x, 0, x, h, picture, 0, 0);
      break;
    case 131:  // squeeze right
      raster::StretchCopy(screen, x, 0, w - x, h, shown, 0, 0, w, h);
      raster::CopyBlock(screen, 0, 0, x, h, picture, w - x, 0);
      break;
    case 132:  // squeeze left
      raster::StretchCopy(screen, 0, 0, w - x, h, shown, 0, 0, w, h);
      raster::CopyBlock(screen, w - x, 0, x, h, picture, 0, 0);
      break;
    case 133:  // push down
      raster::CopyBlock(screen, 0, y, w, h - y, shown, 0, 0);
      raster::CopyBlock(screen, 0, 0, w, y, picture, 0, h - y);
      break;
    case 134:  // push up
      raster::CopyBlock(screen, 0, 0, w, h - y, shown, 0, y);
      raster::CopyBlock(screen, 0, h - y, w, y, picture, 0, 0);
      break;
    case 135:  // squeeze down
      raster::StretchCopy(screen, 0, y, w, h - y, shown, 0, 0, w, h);
      raster::CopyBlock(screen, 0, 0, w, y, picture, 0, h - y);
      break;
    case 136:  // squeeze up
      raster::StretchCopy(screen, 0, 0, w, h - y, shown, 0, 0, w, h);
      raster::CopyBlock(screen, 0, h - y, w, y, picture, 0, 0);
      break;
    default:
      break;
  }
}

}  // namespace catalogue
