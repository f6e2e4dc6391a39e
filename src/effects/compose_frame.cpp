#include "effects/compose_frame.h"

#include "effects/curl_copy.h"
#include "effects/effect_list.h"
#include "effects/frame_geometry.h"
#include "effects/rectangle_pieces.h"
#include "effects/shaped_styles.h"
#include "platform/raster/blit.h"

namespace {

void Fire(const FrameContext::CustomDrawEvent& event, FrameContext& frame) {
  if (event) event(frame.NewBitmap, frame.ScreenBitmap);
}

void Invalidate(FrameContext& frame, const raster::Rect& rect) {
  if (frame.InvalidatePictureRect) frame.InvalidatePictureRect(rect);
}

void DrawWhole(raster::Bitmap24& screen, const raster::Bitmap24& picture) {
  raster::Draw(screen, 0, 0, picture);
}

void DrawPiece(FrameContext& frame, const RectanglePiece& piece) {
  if (piece.Kind == PieceKind::Copy) {
    raster::StretchCopy(frame.ScreenBitmap, piece.Dest, frame.NewBitmap, piece.Source);
  } else {
    CurlCopy(frame.ScreenBitmap, piece.Dest, frame.NewBitmap, piece.Source,
             piece.Kind == PieceKind::CurlHorizontal, piece.Kind == PieceKind::CurlVertical);
  }
  Invalidate(frame, piece.Dest);
}

// Styles whose catalogue entry draws the frame. The frame is only invalidated: the window
// paints it with its other paint work.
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
  Invalidate(frame, {0, 0, w, h});
  Fire(frame.OnAfterNewFrame, frame);
}

void ComposeInlineFrame(FrameContext& frame) {
  DrawWhole(frame.ScreenBitmap, frame.OldBitmap);
  Fire(frame.OnBeforeNewFrame, frame);
  const FrameGeometry g = ComputeFrameGeometry(frame.NewBitmap.Width(), frame.NewBitmap.Height(),
                                               frame.Progress, frame.Step);
  if (frame.Style < 0 || frame.Style > kLastStyle) return;

  // The last rectangle piece is left for the finish, which draws it only between the ends.
  RectanglePiece last{PieceKind::Copy, {0, 0, g.W, g.H}, {0, 0, g.W, g.H}};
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
  } else if (frame.Style <= kLastRectangleStyle) {
    const RectanglePieces pieces = RectanglePiecesOf(frame.Style, g);
    for (int i = 0; i + 1 < pieces.Count; ++i) DrawPiece(frame, pieces.Pieces[i]);
    last = pieces.Pieces[pieces.Count - 1];
  }

  if (frame.Progress >= 100) {
    DrawWhole(frame.ScreenBitmap, frame.NewBitmap);
  } else if (frame.Progress > 0 && !handlerDrew) {
    if (frame.Style >= kFirstRectangleStyle && frame.Style <= kLastRectangleStyle) {
      raster::StretchCopy(frame.ScreenBitmap, last.Dest, frame.NewBitmap, last.Source);
    } else if (frame.Style >= kFirstShapedStyle) {
      DrawShapedStyle(frame.Style, g, frame.Progress, frame.NewBitmap, frame.ScreenBitmap);
    }
  }
  Invalidate(frame, last.Dest);
  Fire(frame.OnAfterNewFrame, frame);
  // The frame reaches the screen before the next one is composed.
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
