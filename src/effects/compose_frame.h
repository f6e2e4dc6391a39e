#pragma once

#include <functional>

#include "platform/raster/bitmap24.h"
#include "platform/raster/rect.h"

// What the composer reads from the transition control and what it does to it. The three
// bitmaps have the size of the new picture.
struct FrameContext {
  using CustomDrawEvent =
      std::function<void(const raster::Bitmap24& picture, raster::Bitmap24& screen)>;

  int Style = 0;
  int Progress = 0;  // 0..100; style 0 without OnCustomDraw sets it to 100, ending the transition
  int Step = 4;
  const raster::Bitmap24& OldBitmap;
  const raster::Bitmap24& NewBitmap;
  raster::Bitmap24& ScreenBitmap;
  bool Painting = false;  // the control is inside its paint: no immediate repaint then
  // Empty means not assigned.
  CustomDrawEvent OnBeforeNewFrame = {};
  CustomDrawEvent OnAfterNewFrame = {};
  CustomDrawEvent OnCustomDraw = {};
  std::function<void(const raster::Rect&)> InvalidatePictureRect = {};
  std::function<void()> RepaintNow = {};  // the control's synchronous repaint
};

// Draws the frame of Style at Progress into ScreenBitmap: the old picture plus the part of the
// new picture this progress shows; invalidates what changed.
void ComposeFrame(FrameContext& frame);
