// Placement, invalidation and painting of the transition control.
#include "platform/raster/blit.h"
#include "platform/ui/application.h"
#include "transition/fit_rect.h"
#include "transition/vandriscreen.h"

namespace {

// Scales one edge of the shown picture to the stretched target: multiply, then divide.
int ScaleEdge(int edge, int targetSize, int pictureSize) {
  return static_cast<int>(static_cast<long long>(edge) * targetSize / pictureSize);
}

}  // namespace

void TCustomVandriscreen::UpdatePlacement() {
  if (screenBitmap_.IsEmpty()) return;
  pictureRect_ = screenBitmap_.BoundsRect();
  if (center_) {
    pictureRect_ = pictureRect_.Translated((Width() - pictureRect_.Width()) / 2,
                                           (Height() - pictureRect_.Height()) / 2);
  }
}

raster::Rect TCustomVandriscreen::StretchTarget() const {
  return stretchFine_ ? FitRect(pictureRect_, ClientRect()) : ClientRect();
}

void TCustomVandriscreen::InvalidatePictureRect(const raster::Rect& rect) {
  raster::Rect r = rect;
  if (stretch_) {
    const raster::Rect target = StretchTarget();
    const int pictureWidth = pictureRect_.Width(), pictureHeight = pictureRect_.Height();
    if (pictureWidth <= 0 || pictureHeight <= 0) return;
    r = {target.Left + ScaleEdge(rect.Left, target.Width(), pictureWidth),
         target.Top + ScaleEdge(rect.Top, target.Height(), pictureHeight),
         target.Left + ScaleEdge(rect.Right, target.Width(), pictureWidth),
         target.Top + ScaleEdge(rect.Bottom, target.Height(), pictureHeight)};
  } else {
    if (center_) r = r.Translated(pictureRect_.Left, pictureRect_.Top);
    r = r.Intersected(pictureRect_);
  }
  if (destroying_) return;
  InvalidateParentRect(r.Translated(Left(), Top()));
}

void TCustomVandriscreen::HandleSize() {
  if (picture_.HasGraphic()) UpdatePlacement();
  if (!screenBitmap_.IsEmpty() && !painting_) Invalidate();
}

void TCustomVandriscreen::HandlePaint(ui::ControlCanvas& canvas) {
  if (painting_ || !ui::Application::Instance().IsWindowThread()) return;
  painting_ = true;
  try {
    Paint(canvas);
  } catch (...) {
    painting_ = false;
    throw;
  }
  painting_ = false;
}

// The buffer always holds what the screen shows: the next transition takes its old picture from
// there. Only the part being painted is composed again, as the rest of the buffer already holds
// it, unless the picture moved or the buffer changed size since the last paint, or a background
// picture, a stretched picture or a transparent colour takes the whole area.
void TCustomVandriscreen::Paint(ui::ControlCanvas& canvas) {
  const raster::Rect client = ClientRect();
  raster::Rect area =
      canvas.Clip.Translated(-canvas.Bounds.Left, -canvas.Bounds.Top).Intersected(client);
  const bool background = bgPicture_.HasGraphic() && bgMode_ != bmNone;
  if (paintBuffer_.Width() != client.Width() || paintBuffer_.Height() != client.Height() ||
      pictureRect_ != paintedPictureRect_ || stretch_ || background || transparentMode_) {
    paintBuffer_.SetSize(client.Width(), client.Height());
    area = client;
  }
  paintedPictureRect_ = pictureRect_;
  // The picture overwrites every pixel it covers: a transition frame needs no fill first.
  const bool pictureCovers = !screenBitmap_.IsEmpty() && !stretch_ && !background &&
                             !transparentMode_ && pictureRect_.Intersected(area) == area;
  if (!pictureCovers) paintBuffer_.FillRect(area, Color());
  PaintBackground();
  PaintPicture(area);

  if (transparentMode_) {
    // The whole buffer: outside the clip it repeats what the surface shows already.
    raster::DrawMasked(canvas.Surface, canvas.Bounds.Left, canvas.Bounds.Top, paintBuffer_,
                       transparentColor_);
  } else {
    const raster::Rect shown = canvas.Clip.Intersected(canvas.Bounds);
    raster::CopyBlock(canvas.Surface, shown.Left, shown.Top, shown.Width(), shown.Height(),
                      paintBuffer_, shown.Left - canvas.Bounds.Left, shown.Top - canvas.Bounds.Top);
  }
  // Over the painted output only: the buffer, and so the next transition, never holds it.
  if (frameRate_) {
    frameRate_->Draw(canvas.Surface, canvas.Bounds, transparentMode_ ? canvas.Bounds : canvas.Clip);
  }
}

void TCustomVandriscreen::PaintBackground() {
  if (!bgPicture_.HasGraphic()) return;
  const raster::Bitmap24& background = bgPicture_.Graphic();
  const raster::Rect client = ClientRect();
  switch (bgMode_) {
    case bmTiled:
      raster::DrawTiled(paintBuffer_, client, background);
      break;
    case bmStretched:
      raster::StretchCopy(paintBuffer_, client, background, background.BoundsRect());
      break;
    case bmCentered:
      raster::Draw(paintBuffer_, (client.Width() - background.Width()) / 2,
                   (client.Height() - background.Height()) / 2, background);
      break;
    case bmNone:
      break;
  }
}

void TCustomVandriscreen::PaintPicture(const raster::Rect& area) {
  if (screenBitmap_.IsEmpty()) return;
  if (!stretch_) {
    const raster::Rect r = pictureRect_.Intersected(area);
    raster::CopyBlock(paintBuffer_, r.Left, r.Top, r.Width(), r.Height(), screenBitmap_,
                      r.Left - pictureRect_.Left, r.Top - pictureRect_.Top);
  } else {
    raster::StretchCopy(paintBuffer_, StretchTarget(), screenBitmap_, screenBitmap_.BoundsRect());
  }
}
