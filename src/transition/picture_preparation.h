#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/raster/bitmap24.h"
#include "platform/text/font.h"
#include "transition/picture_fitting.h"

// How the control prepares each picture it is given for the screen; the show driver sets it.
struct TPicturePreparation {
  std::uint8_t SizeMode = smOptimization;
  // (0, 0, width, height) of the last picture after fitting; captions are placed by it.
  raster::Rect PictureBounds;
  // The last prepared picture before it was enlarged to cover its predecessor.
  std::optional<raster::Bitmap24> PreviousPicture;
  bool PreviewMode = false;
  bool RandomPosition = false;
  // 0 none, 1 BackImage tiled, 2 BackImage stretched.
  std::uint8_t BackImageMode = 0;
  raster::Bitmap24 BackImage;
  std::string CaptionText;
  text::Font CaptionFont;
  std::uint8_t CaptionPosition = 0;
  int CaptionX = 0;
  int CaptionY = 0;
};

// The first step of the preparation: the loaded picture fitted to the window by the size mode.
// It reads no control state, so it may run on another thread ahead of the picture's turn.
raster::Bitmap24 FitLoadedPicture(const raster::Bitmap24& loaded, WindowSize window,
                                  std::uint8_t sizeMode, raster::Color color);

// The steps after fitting, on the control's state: placed on the background, captioned, and
// enlarged to cover the previous picture. Returns what the control shows next.
raster::Bitmap24 FinishPreparation(TPicturePreparation& state, raster::Bitmap24 fitted,
                                   WindowSize window, raster::Color color);

// Prepares a freshly loaded picture for a window of the given size on the control's colour:
// fitted by the size mode, placed on the background, captioned, and enlarged to cover the
// previous picture. Returns what the control shows next.
raster::Bitmap24 PreparePicture(TPicturePreparation& state, const raster::Bitmap24& loaded,
                                WindowSize window, raster::Color color);
