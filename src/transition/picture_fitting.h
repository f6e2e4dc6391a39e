#pragma once

#include <cstdint>
#include <optional>

#include "platform/raster/bitmap24.h"

// The size of the area a picture is prepared for: the control's width and height.
struct WindowSize {
  int Width = 0;
  int Height = 0;
};

// SizeMode values.
enum : std::uint8_t { smOptimization = 0, smOriginalSize = 1, smStretchToScreen = 2 };

// The size a picture of width x height takes in the window when SizeMode scales it: the window's
// width or height, the other side in proportion and cut to whole pixels (at least one).
WindowSize ScaledSize(int width, int height, WindowSize window);

// The size FitPicture scales a picture of width x height to, or nothing when the size mode
// crops it or leaves it as it is.
std::optional<WindowSize> FittedScale(int width, int height, WindowSize window,
                                      std::uint8_t sizeMode);

// Scales the picture to the window by the size mode (Optimization only shrinks, Stretch to Screen
// always scales, Original Size crops the middle of a larger picture to the window, centred on
// colour where it is smaller). Empty when the mode leaves the picture as it is.
std::optional<raster::Bitmap24> FitPicture(const raster::Bitmap24& picture, WindowSize window,
                                           std::uint8_t sizeMode, raster::Color color);

// A window-sized bitmap of the background (colour, a tiled or a stretched background image)
// with the picture on it, centred or, with randomPosition, at a random place when the picture
// is smaller than the window. Empty when neither applies: the control centres the picture
// itself.
std::optional<raster::Bitmap24> PlaceOnBackground(const raster::Bitmap24& picture,
                                                  WindowSize window, raster::Color color,
                                                  bool randomPosition, std::uint8_t backImageMode,
                                                  const raster::Bitmap24& backImage);

// Enlarges the picture with a margin of colour so that, centred, it covers all of the previous
// picture (in preview mode: all of the window), and makes previous a copy of the picture as it
// came. Only without a background image; empty when the picture stays as it is.
std::optional<raster::Bitmap24> PadToCoverPrevious(const raster::Bitmap24& picture,
                                                   WindowSize window, raster::Color color,
                                                   bool previewMode, std::uint8_t backImageMode,
                                                   std::optional<raster::Bitmap24>& previous);
