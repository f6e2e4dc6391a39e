#pragma once

#include "platform/raster/bitmap24.h"

// The drawing procedures of the delegated styles 128..172. Each adds the new picture's part
// for this progress to a frame that holds the old picture.
namespace catalogue {

// Block moves, 129..136: the old picture pushed or squeezed aside by the new one. Every pixel of
// the frame is drawn, so the old picture may come from a bitmap of its own (shown) instead of
// the frame; shown may be screen.
bool IsBlockMove(int style);
void BlockMove(int style, raster::Bitmap24& screen, const raster::Bitmap24& shown,
               const raster::Bitmap24& picture, int w, int h, int x, int y);

template <int Style>
void BlockMoveProc(raster::Bitmap24& screen, const raster::Bitmap24& picture, int w, int h, int x,
                   int y, int) {
  BlockMove(Style, screen, screen, picture, w, h, x, y);
}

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
