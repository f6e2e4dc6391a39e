#pragma once

#include "effects/frame_geometry.h"
#include "platform/raster/bitmap24.h"

inline constexpr int kFirstShapedStyle = 58;
inline constexpr int kLastShapedStyle = 127;

// Adds the new picture's part of a region or pixel style (58..127) to a frame between the ends
// of the transition.
void DrawShapedStyle(int style, const FrameGeometry& geometry, int progress,
                     const raster::Bitmap24& picture, raster::Bitmap24& screen);
// The whole frame of such a style in one pass over the screen: the same pixels as drawing the
// old picture whole and then DrawShapedStyle. All three bitmaps have one size.
void DrawShapedFrame(int style, const FrameGeometry& geometry, int progress,
                     const raster::Bitmap24& oldPicture, const raster::Bitmap24& picture,
                     raster::Bitmap24& screen);
