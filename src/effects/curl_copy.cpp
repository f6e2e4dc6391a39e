/*
 * Stretches the part of source that lies inside the picture onto dest, swapping dest's edges on an
 * axis to mirror it.
 */
#include "effects/curl_copy.h"

void CurlCopy(raster::Bitmap24& screen, const raster::Rect& dest, const raster::Bitmap24& picture,
              const raster::Rect& source, bool mirrorHorizontally, bool mirrorVertically) {
  // Only the source is clipped: dest keeps its size, so what remains is stretched over all of it.
  const raster::Rect s = source.Intersected(picture.BoundsRect());
  raster::Rect d = dest;
  if (mirrorHorizontally) {
    // For dest 10..20 this gives 21 to 9.
    d.Left = dest.Right + 1;
    d.Right = dest.Left - 1;
  }
  if (mirrorVertically) {
    d.Top = dest.Bottom + 1;
    d.Bottom = dest.Top - 1;
  }
  raster::StretchCopy(screen, d, picture, s);
}
