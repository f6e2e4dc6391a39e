#include "effects/compose_frame.h"

#include "effects/effect_list.h"
#include "effects/frame_geometry.h"
#include "effects/plain_cut.h"

namespace {

void Fire(const FrameContext::CustomDrawEvent& event, FrameContext& frame) {
  if (event) event(frame.NewBitmap, frame.ScreenBitmap);
}

void DrawWhole(raster::Bitmap24& screen, const raster::Bitmap24& picture) {
  PlainCut(screen, picture, picture.Width(), picture.Height(), 0, 0, 100);
}

// Styles whose catalogue entry draws the frame: the frame is invalidated and painted later,
// with the window's other paint work.
void ComposeCatalogueFrame(FrameContext& frame) {
  DrawWhole(frame.ScreenBitmap, frame.OldBitmap);
  Fire(frame.OnBeforeNewFrame, frame);
  const int w = frame.NewBitmap.Width(), h = frame.NewBitmap.Height();
  if (frame.Progress >= 100) {
    DrawWhole(frame.ScreenBitmap, frame.NewBitmap);
  } else if (frame.Progress > 0) {
    const FrameGeometry g = ComputeFrameGeometry(w, h, frame.Progress, frame.Step);
    EffectList[frame.Style - 1].Proc(frame.ScreenBitmap, frame.NewBitmap, w, h, g.X, g.Y,
                                     frame.Progress);
  }
  if (frame.InvalidatePictureRect) frame.InvalidatePictureRect({0, 0, w, h});
  Fire(frame.OnAfterNewFrame, frame);
}

void ComposeInlineFrame(FrameContext& frame) {
  DrawWhole(frame.ScreenBitmap, frame.OldBitmap);
  Fire(frame.OnBeforeNewFrame, frame);
  const int w = frame.NewBitmap.Width(), h = frame.NewBitmap.Height();
  const raster::Rect all{0, 0, w, h};
  bool handlerDrew = false;
  if (frame.Style == 0) {
    if (frame.OnCustomDraw) {
      Fire(frame.OnCustomDraw, frame);
      handlerDrew = true;
    } else {
      // No effect: the new picture at once, and the transition ends with this frame.
      DrawWhole(frame.ScreenBitmap, frame.NewBitmap);
      frame.Progress = 100;
    }
  }
  if (frame.Progress >= 100) {
    DrawWhole(frame.ScreenBitmap, frame.NewBitmap);
  } else if (frame.Progress > 0 && !handlerDrew) {
    DrawWhole(frame.ScreenBitmap, frame.NewBitmap);
  }
  if (frame.InvalidatePictureRect) frame.InvalidatePictureRect(all);
  Fire(frame.OnAfterNewFrame, frame);
  if (!frame.Painting && frame.RepaintNow) frame.RepaintNow();
}

}  // namespace

void ComposeFrame(FrameContext& frame) {
  if (frame.Style >= kFirstCatalogueStyle && frame.Style <= kLastStyle) {
    ComposeCatalogueFrame(frame);
  } else {
    ComposeInlineFrame(frame);
  }
}
