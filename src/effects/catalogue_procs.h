#pragma once

#include "platform/raster/bitmap24.h"

// The drawing procedures of the delegated styles 128..172. Each adds the new picture's part
// for this progress to a frame that holds the old picture.
namespace catalogue {

// Block moves.
void PushRight(raster::Bitmap24&, const raster::Bitmap24&, int, int, int, int, int);
void PushLeft(raster::Bitmap24&, const raster::Bitmap24&, int, int, int, int, int);
void SqueezeRight(raster::Bitmap24&, const raster::Bitmap24&, int, int, int, int, int);
void SqueezeLeft(raster::Bitmap24&, const raster::Bitmap24&, int, int, int, int, int);
void PushDown(raster::Bitmap24&, const raster::Bitmap24&, int, int, int, int, int);
void PushUp(raster::Bitmap24&, const raster::Bitmap24&, int, int, int, int, int);
void SqueezeDown(raster::Bitmap24&, const raster::Bitmap24&, int, int, int, int, int);
void SqueezeUp(raster::Bitmap24&, const raster::Bitmap24&, int, int, int, int, int);

// Pixel work.
void Pixelate(raster::Bitmap24&, const raster::Bitmap24&, int, int, int, int, int);
void Dissolve(raster::Bitmap24&, const raster::Bitmap24&, int, int, int, int, int);
void RandomBarsHorizontal(raster::Bitmap24&, const raster::Bitmap24&, int, int, int, int, int);
void RandomBarsVertical(raster::Bitmap24&, const raster::Bitmap24&, int, int, int, int, int);
void ChannelMix(raster::Bitmap24&, const raster::Bitmap24&, int, int, int, int, int);

// Region copies: 128 and 137..167, by style number.
void RegionCopy(int style, raster::Bitmap24& screen, const raster::Bitmap24& picture, int w, int h,
                int x, int y, int progress);

// Whether a style is one of those, and its whole frame in one pass over the screen: the same
// pixels as the old picture drawn whole and then RegionCopy. All three bitmaps have one size.
bool IsRegionCopy(int style);
void RegionCopyFrame(int style, raster::Bitmap24& screen, const raster::Bitmap24& oldPicture,
                     const raster::Bitmap24& picture, int w, int h, int x, int y, int progress);

template <int Style>
void RegionProc(raster::Bitmap24& screen, const raster::Bitmap24& picture, int w, int h, int x,
                int y, int progress) {
  RegionCopy(Style, screen, picture, w, h, x, y, progress);
}

}  // namespace catalogue
