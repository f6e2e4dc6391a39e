/*
 * Computes the largest rectangle of the source's shape that the target holds. The side with the
 * smaller scale ratio takes the target's full length, and the other follows from it.
 */
#include "transition/fit_rect.h"

#include "platform/raster/mul_div.h"

raster::Rect FitRect(const raster::Rect& source, const raster::Rect& target) {
  const int sourceWidth = source.Width(), sourceHeight = source.Height();
  const int targetWidth = target.Width(), targetHeight = target.Height();
  int width = 0, height = 0;
  // An empty source has no aspect ratio: it shrinks to nothing at the target's centre.
  if (sourceWidth > 0 && sourceHeight > 0) {
    const double heightRatio = static_cast<double>(targetHeight) / sourceHeight;
    const double widthRatio = static_cast<double>(targetWidth) / sourceWidth;
    // 400x300 into 800x800 gives ratios 2.67 and 2: the width takes all 800, the height becomes
    // 300 x 800 / 400 = 600, and top moves down by 100.
    if (heightRatio > widthRatio) {
      width = targetWidth;
      height = raster::MulDiv(sourceHeight, targetWidth, sourceWidth);
    } else {
      height = targetHeight;
      width = raster::MulDiv(sourceWidth, targetHeight, sourceHeight);
    }
  }
  const int left = target.Left + (targetWidth - width) / 2;
  const int top = target.Top + (targetHeight - height) / 2;
  return {left, top, left + width, top + height};
}
