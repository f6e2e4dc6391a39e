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

// The whole client area is composed in the buffer, which so always holds what the screen
// shows: the next transition takes its old picture from there.
void TCustomVandriscreen::Paint(ui::ControlCanvas& canvas) {
  const raster::Rect client = ClientRect();
  if (paintBuffer_.Width() != client.Width() || paintBuffer_.Height() != client.Height()) {
    paintBuffer_.SetSize(client.Width(), client.Height());
  }
  paintBuffer_.Fill(Color());
  PaintBackground();
  PaintPicture();

  if (transparentMode_) {
    // The whole buffer: outside the clip it repeats what the surface shows already.
    raster::DrawMasked(canvas.Surface, canvas.Bounds.Left, canvas.Bounds.Top, paintBuffer_,
                       transparentColor_);
  } else {
    const raster::Rect area = canvas.Clip.Intersected(canvas.Bounds);
    raster::CopyBlock(canvas.Surface, area.Left, area.Top, area.Width(), area.Height(),
                      paintBuffer_, area.Left - canvas.Bounds.Left, area.Top - canvas.Bounds.Top);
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

void TCustomVandriscreen::PaintPicture() {
  if (screenBitmap_.IsEmpty()) return;
  if (!stretch_) {
    raster::Draw(paintBuffer_, pictureRect_.Left, pictureRect_.Top, screenBitmap_);
  } else {
    raster::StretchCopy(paintBuffer_, StretchTarget(), screenBitmap_, screenBitmap_.BoundsRect());
  }
}
