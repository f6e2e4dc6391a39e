#include "effects/compose_frame.h"

#include <vector>

#include "effects/catalogue_procs.h"
#include "effects/curl_copy.h"
#include "effects/effect_list.h"
#include "effects/frame_geometry.h"
#include "effects/rectangle_pieces.h"
#include "effects/shaped_styles.h"
#include "platform/raster/blit.h"
#include "platform/raster/region.h"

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

// A frame between the ends can be drawn in one pass, each pixel written once from the picture
// it shows, when no handler must see the old picture first and the bitmaps match.
bool CanDrawInOnePass(const FrameContext& frame) {
  const raster::Bitmap24& s = frame.ScreenBitmap;
  auto sameSize = [&](const raster::Bitmap24& b) {
    return b.Width() == s.Width() && b.Height() == s.Height();
  };
  return !frame.OnBeforeNewFrame && frame.Progress > 0 && frame.Progress < 100 &&
         sameSize(frame.OldBitmap) && sameSize(frame.NewBitmap);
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
  const int w = frame.NewBitmap.Width(), h = frame.NewBitmap.Height();
  const bool regionCopy = catalogue::IsRegionCopy(frame.Style);
  if ((regionCopy || catalogue::IsBlockMove(frame.Style)) && CanDrawInOnePass(frame)) {
    const FrameGeometry g = ComputeFrameGeometry(w, h, frame.Progress, frame.Step);
    if (regionCopy) {
      catalogue::RegionCopyFrame(frame.Style, frame.ScreenBitmap, frame.OldBitmap, frame.NewBitmap,
                                 w, h, g.X, g.Y, frame.Progress);
    } else {
      // A block move draws every pixel: the old picture is read where it is.
      catalogue::BlockMove(frame.Style, frame.ScreenBitmap, frame.OldBitmap, frame.NewBitmap, w, h,
                           g.X, g.Y);
    }
    Invalidate(frame, {0, 0, w, h});
    Fire(frame.OnAfterNewFrame, frame);
    return;
  }
  DrawWhole(frame.ScreenBitmap, frame.OldBitmap);
  Fire(frame.OnBeforeNewFrame, frame);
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

// The old picture is copied only where the new one's pieces will leave it showing: under the
// pieces the copy would be wasted. A handler that draws before the new picture sees the whole
// old picture; curled strips are not counted, the old picture stays under them.
void DrawOldPicture(FrameContext& frame, const RectanglePieces& pieces, bool shapedInOnePass) {
  if (shapedInOnePass) return;  // the shaped frame draws the old picture's part itself
  const raster::Bitmap24& screen = frame.ScreenBitmap;
  if (frame.OnBeforeNewFrame || frame.Style < kFirstRectangleStyle ||
      frame.Style > kLastRectangleStyle) {
    DrawWhole(frame.ScreenBitmap, frame.OldBitmap);
    return;
  }
  if (frame.Progress >= 100) return;  // the new picture is drawn whole
  std::vector<raster::Rect> covered;
  const int drawn = frame.Progress > 0 ? pieces.Count : pieces.Count - 1;
  for (int i = 0; i < drawn; ++i) {
    const RectanglePiece& piece = pieces.Pieces[i];
    if (piece.Kind == PieceKind::Copy)
      covered.push_back(
          raster::StretchCopyBounds(screen, piece.Dest, frame.NewBitmap, piece.Source));
  }
  const raster::Region showing =
      raster::Region::FromRect(screen.BoundsRect()).Subtracted(raster::Region::FromRects(covered));
  raster::DrawThroughRegion(frame.ScreenBitmap, 0, 0, frame.OldBitmap, showing);
}

void ComposeInlineFrame(FrameContext& frame) {
  const FrameGeometry g = ComputeFrameGeometry(frame.NewBitmap.Width(), frame.NewBitmap.Height(),
                                               frame.Progress, frame.Step);
  const bool rectangles = frame.Style >= kFirstRectangleStyle && frame.Style <= kLastRectangleStyle;
  const RectanglePieces pieces = rectangles ? RectanglePiecesOf(frame.Style, g) : RectanglePieces{};
  const bool shapedInOnePass = frame.Style >= kFirstShapedStyle &&
                               frame.Style <= kLastShapedStyle && CanDrawInOnePass(frame);
  DrawOldPicture(frame, pieces, shapedInOnePass);
  Fire(frame.OnBeforeNewFrame, frame);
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
  } else if (rectangles) {
    for (int i = 0; i + 1 < pieces.Count; ++i) DrawPiece(frame, pieces.Pieces[i]);
    last = pieces.Pieces[pieces.Count - 1];
  }

  if (frame.Progress >= 100) {
    DrawWhole(frame.ScreenBitmap, frame.NewBitmap);
  } else if (frame.Progress > 0 && !handlerDrew) {
    if (rectangles) {
      raster::StretchCopy(frame.ScreenBitmap, last.Dest, frame.NewBitmap, last.Source);
    } else if (shapedInOnePass) {
      DrawShapedFrame(frame.Style, g, frame.Progress, frame.OldBitmap, frame.NewBitmap,
                      frame.ScreenBitmap);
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
