#pragma once

#include "effects/frame_geometry.h"
#include "platform/raster/rect.h"

inline constexpr int kFirstRectangleStyle = 1;
inline constexpr int kLastRectangleStyle = 57;

// How a piece is drawn: a plain stretching copy, or the unroll styles' mirrored strip.
enum class PieceKind { Copy, CurlHorizontal, CurlVertical };

// Source rectangle of the new picture stretched onto a destination rectangle of the frame.
struct RectanglePiece {
  PieceKind Kind = PieceKind::Copy;
  raster::Rect Dest;
  raster::Rect Source;
};

struct RectanglePieces {
  int Count = 0;
  RectanglePiece Pieces[4];
};

// The pieces of a rectangle style (1..57) at this frame, in drawing order. The last piece is the
// one the frame's progress shows; the earlier ones are drawn whatever the progress.
RectanglePieces RectanglePiecesOf(int style, const FrameGeometry& geometry);
