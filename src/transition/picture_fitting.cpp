/*
 * Prepares a picture for the window in steps that return a new bitmap, or nothing when the picture
 * can stay as it is. FitPicture scales or crops, PlaceOnBackground sets the picture on a
 * window-sized background, and PadToCoverPrevious adds a margin that hides the picture before it.
 * FittedScale decides on scaling from sizes alone, so the result can be known before any pixels
 * exist. Only PadToCoverPrevious changes an argument: it records the picture in previous for its
 * next call.
 */
#include "transition/picture_fitting.h"

#include <algorithm>

#include "platform/raster/blit.h"
#include "platform/raster/resample.h"
#include "util/random.h"

namespace {

bool IsEmpty(WindowSize window) { return window.Width <= 0 || window.Height <= 0; }

// Where a length sits centred in a larger (or smaller) one, division truncating toward zero.
int Centred(int outer, int inner) { return (outer - inner) / 2; }

}  // namespace

// Both sizes must be positive, which FittedScale checks before calling. The side with the larger
// ratio fills the window: 1600x600 in 800x600 has ratios 2 and 1 and becomes 800x300. At 4000x3
// the height would be 3 / 5, cut to 0, so it is raised to 1.
WindowSize ScaledSize(int width, int height, WindowSize window) {
  const double widthRatio = static_cast<double>(width) / window.Width;
  const double heightRatio = static_cast<double>(height) / window.Height;
  // A picture far wider or higher than the window would otherwise lose its other side
  // altogether, and an empty picture never starts a transition.
  if (widthRatio > heightRatio) {
    return {window.Width, std::max(1, static_cast<int>(height / widthRatio))};
  }
  return {std::max(1, static_cast<int>(width / heightRatio)), window.Height};
}

std::optional<WindowSize> FittedScale(int width, int height, WindowSize window,
                                      std::uint8_t sizeMode) {
  if (width <= 0 || height <= 0 || IsEmpty(window) || sizeMode == smOriginalSize) {
    return std::nullopt;
  }
  const bool larger = width > window.Width || height > window.Height;
  // A 400x300 picture in an 800x600 window stays as it is under smOptimization but grows to
  // 800x600 under smStretchToScreen.
  if (sizeMode != smStretchToScreen && !larger) return std::nullopt;
  return ScaledSize(width, height, window);
}

std::optional<raster::Bitmap24> FitPicture(const raster::Bitmap24& picture, WindowSize window,
                                           std::uint8_t sizeMode, raster::Color color) {
  const int w = picture.Width(), h = picture.Height();
  if (picture.IsEmpty() || IsEmpty(window)) return std::nullopt;
  const bool larger = w > window.Width || h > window.Height;
  if (sizeMode == smOriginalSize) {
    if (!larger) return std::nullopt;
    raster::Bitmap24 cropped(window.Width, window.Height);
    cropped.Fill(color);
    // Each axis is either cropped or centred on its own. For 1000x400 in 800x600, srcX is 100 and
    // dstX 0, while srcY is 0 and dstY 100, and 800x400 pixels are copied.
    const int srcX = w > window.Width ? Centred(w, window.Width) : 0;
    const int dstX = w > window.Width ? 0 : Centred(window.Width, w);
    const int srcY = h > window.Height ? Centred(h, window.Height) : 0;
    const int dstY = h > window.Height ? 0 : Centred(window.Height, h);
    raster::CopyBlock(cropped, dstX, dstY, std::min(w, window.Width), std::min(h, window.Height),
                      picture, srcX, srcY);
    return cropped;
  }
  const std::optional<WindowSize> size = FittedScale(w, h, window, sizeMode);
  if (!size) return std::nullopt;
  raster::Bitmap24 scaled(size->Width, size->Height);
  // The whole bitmap is covered by the picture, so its colour fill would never show.
  raster::ResampleTo(scaled, picture);
  return scaled;
}

std::optional<raster::Bitmap24> PlaceOnBackground(const raster::Bitmap24& picture,
                                                  WindowSize window, raster::Color color,
                                                  bool randomPosition, std::uint8_t backImageMode,
                                                  const raster::Bitmap24& backImage) {
  const int w = picture.Width(), h = picture.Height();
  // A picture that fills the window both ways has no room to move, so it is centred even when a
  // random position is asked for.
  const bool random = randomPosition && (w < window.Width || h < window.Height);
  if ((!random && backImageMode == 0) || IsEmpty(window)) return std::nullopt;
  raster::Bitmap24 placed(window.Width, window.Height);
  placed.Fill(color);
  // A mode set without an image still yields a window-sized bitmap, with plain colour behind the
  // picture.
  if (!backImage.IsEmpty()) {
    if (backImageMode == 1) {
      raster::DrawTiled(placed, placed.BoundsRect(), backImage);
    } else if (backImageMode == 2) {
      raster::ResampleTo(placed, backImage);
    }
  }
  int x, y;
  if (random) {
    x = Random(window.Width - w);
    y = Random(window.Height - h);
  } else {
    x = Centred(window.Width, w);
    y = Centred(window.Height, h);
  }
  raster::Draw(placed, x, y, picture);
  return placed;
}

std::optional<raster::Bitmap24> PadToCoverPrevious(const raster::Bitmap24& picture,
                                                   WindowSize window, raster::Color color,
                                                   bool previewMode, std::uint8_t backImageMode,
                                                   std::optional<raster::Bitmap24>& previous) {
  if (backImageMode != 0) return std::nullopt;
  const int w = picture.Width(), h = picture.Height();
  int pw = window.Width, ph = window.Height;
  // Without a previous picture both sizes are 0, so the first one is not enlarged outside preview
  // mode.
  if (!previewMode) {
    pw = previous ? previous->Width() : 0;
    ph = previous ? previous->Height() : 0;
  }
  const bool enlarge = previewMode || w < pw || h < ph;
  std::optional<raster::Bitmap24> padded;
  if (enlarge) {
    // 400x300 after 640x480 gives 643x483 with the picture at 122, 92. Centred in an 800x600
    // window, the padded bitmap starts at 78, 58, which puts the picture at 200, 150, just where
    // it would sit without the margin.
    padded.emplace(std::max(w, pw) + 3, std::max(h, ph) + 3);
    padded->Fill(color);
    raster::Draw(*padded, 1 + (padded->Width() - w) / 2, 1 + (padded->Height() - h) / 2, picture);
  }
  // The picture is stored without its margin. Storing the padded one would make a row of equally
  // large pictures grow by 3 pixels each time.
  previous = picture;
  return padded;
}
