#pragma once

#include "platform/raster/bitmap24.h"
#include "platform/raster/rect.h"

namespace raster {

// Copies the w x h block at (sx, sy) of src to (dx, dy) of dst, clipped to both bitmaps.
// dst may be src: overlapping blocks are copied as if through a temporary.
void CopyBlock(Bitmap24& dst, int dx, int dy, int w, int h, const Bitmap24& src, int sx, int sy);

// Draws all of src with its top-left corner at (x, y) of dst.
void Draw(Bitmap24& dst, int x, int y, const Bitmap24& src);

// Draws src at (x, y) leaving out every pixel of the colour transparent.
void DrawMasked(Bitmap24& dst, int x, int y, const Bitmap24& src, Color transparent);

// Covers area with copies of tile laid from its top-left corner: whole tiles at
// (left + j * tile width, top + i * tile height) for i = 0 .. height / tile height and
// j = 0 .. width / tile width, both inclusive. Tiles are clipped to dst only, so the last row
// and column may reach past the area's right and bottom edges, as a canvas tiles; an area
// without width or height still gets the tile at its corner.
void DrawTiled(Bitmap24& dst, const Rect& area, const Bitmap24& tile);

}  // namespace raster
