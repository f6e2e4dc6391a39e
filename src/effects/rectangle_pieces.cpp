/*
 * Turns a style number and the frame's geometry into up to four destination and source rectangles,
 * without drawing anything. Each edge in the style table is a formula, stored as integer factors
 * over a fixed list of terms. For a frame, the terms are computed once from the geometry, the
 * style's row is looked up, and each edge becomes the sum of its factors times those terms. The
 * enum, the term values and the named formulas therefore have to agree.
 */
#include "effects/rectangle_pieces.h"

#include <array>

namespace {

// Every edge of the table is a sum of these quantities with small integer factors. The halves
// and twentieths are quantities of their own because ÷ truncates before the sum is taken.
// clang-format off
enum Term {
  // Carries the constant part of a formula; its value is 1 in each frame.
  kOne, kW, kH, kX, kY,
  kHx, kHy,             // X ÷ 2, Y ÷ 2
  kCx, kCy,             // the unroll styles' curl widths
  kHalfW, kHalfH,       // W ÷ 2, H ÷ 2
  kTwentiethW, kTwentiethH,
  // W − X and W + X are both even or both odd, so the two halves lie exactly X apart: W = 101, X =
  // 50 gives 25 and 75.
  kWmX2, kWpX2,         // (W − X) ÷ 2, (W + X) ÷ 2
  kHmY2, kHpY2,         // (H − Y) ÷ 2, (H + Y) ÷ 2
  kXmW2, kYmH2,         // (X − W) ÷ 2, (Y − H) ÷ 2
  // Has to stay last, since it sizes both the factor and the value arrays.
  kTermCount
};
// clang-format on

struct Expr {
  // A linear formula over the terms, indexed by Term. Terms that a formula does not use keep
  // factor 0.
  std::array<int, kTermCount> factor{};

  constexpr Expr() = default;
  // Implicit on purpose: the 1 in hx + 1 converts to a formula, so the operators below need no
  // overloads for int.
  constexpr Expr(int constant) { factor[kOne] = constant; }  // NOLINT: literals read as edges
  static constexpr Expr Of(Term term) {
    Expr e(0);
    e.factor[term] = 1;
    return e;
  }
  // For 2 * W - X the factors are 2 and -1, so W = 100 and X = 30 give 200 - 30 = 170.
  int Value(const std::array<int, kTermCount>& terms) const {
    int sum = 0;
    for (int i = 0; i < kTermCount; ++i) sum += factor[i] * terms[i];
    return sum;
  }
};

constexpr Expr operator+(Expr a, const Expr& b) {
  for (int i = 0; i < kTermCount; ++i) a.factor[i] += b.factor[i];
  return a;
}
constexpr Expr operator-(Expr a, const Expr& b) {
  for (int i = 0; i < kTermCount; ++i) a.factor[i] -= b.factor[i];
  return a;
}
// The integer has to stand on the left: 2 * W compiles, W * 2 does not.
constexpr Expr operator*(int k, Expr a) {
  for (int& f : a.factor) f *= k;
  return a;
}

struct RectExpr {
  Expr Left, Top, Right, Bottom;
};

struct PieceExpr {
  PieceKind Kind;
  RectExpr Dest, Source;
};

// Only the first Count pieces are meaningful; the rest of the array is value-initialised filler.
struct StyleRow {
  int Count;
  std::array<PieceExpr, 4> Pieces;
};

// These names are formulas, not pixel counts, so the table can be written once for every picture
// size. They get numbers only in Evaluate.
constexpr Expr W = Expr::Of(kW), H = Expr::Of(kH), X = Expr::Of(kX), Y = Expr::Of(kY);
constexpr Expr hx = Expr::Of(kHx), hy = Expr::Of(kHy), cx = Expr::Of(kCx), cy = Expr::Of(kCy);
constexpr Expr W_2 = Expr::Of(kHalfW), H_2 = Expr::Of(kHalfH);
constexpr Expr W_20 = Expr::Of(kTwentiethW), H_20 = Expr::Of(kTwentiethH);
constexpr Expr WmX_2 = Expr::Of(kWmX2), WpX_2 = Expr::Of(kWpX2);
constexpr Expr HmY_2 = Expr::Of(kHmY2), HpY_2 = Expr::Of(kHpY2);
constexpr Expr XmW_2 = Expr::Of(kXmW2), YmH_2 = Expr::Of(kYmH2);
constexpr RectExpr Full{0, 0, W, H};

constexpr PieceExpr Piece(const RectExpr& dest, const RectExpr& source) {
  return {PieceKind::Copy, dest, source};
}
// Destination and source coincide, so the new picture is uncovered in place, neither moved nor
// scaled.
constexpr PieceExpr Same(const RectExpr& r) { return Piece(r, r); }
constexpr PieceExpr CurlH(const RectExpr& dest, const RectExpr& source) {
  return {PieceKind::CurlHorizontal, dest, source};
}
constexpr PieceExpr CurlV(const RectExpr& dest, const RectExpr& source) {
  return {PieceKind::CurlVertical, dest, source};
}
// Count comes from the number of arguments, so it cannot drift from the list; a fifth piece would
// not compile.
template <typename... P>
constexpr StyleRow Row(const P&... pieces) {
  return {sizeof...(pieces), {pieces...}};
}

// One row per style, pieces as "destination, source" in drawing order.
// clang-format off
const std::array<StyleRow, kLastRectangleStyle> kRows = {{
    /*  1 */ Row(Piece({W - X, 0, W, H}, Full)),
    /*  2 */ Row(Piece({0, 0, X, H}, Full)),
    /*  3 */ Row(Piece({W - X, 0, 2 * W - X, H}, Full)),
    /*  4 */ Row(Piece({X - W, 0, X, H}, Full)),
    /*  5 */ Row(Same({0, 0, X, H})),
    /*  6 */ Row(Same({W - X, 0, W, H})),
    /*  7 */ Row(Piece({0, 0, 2 * W - X, H}, {0, 0, X, H})),
    /*  8 */ Row(Piece({X - W, 0, W, H}, {W - X, 0, W, H})),
    /*  9 */ Row(Piece({X - W, 0, 2 * W - X, H}, {WmX_2, 0, WpX_2, H})),
    /* 10 */ Row(Piece({WmX_2, 0, WpX_2, H}, Full)),
    /* 11 */ Row(Same({WmX_2, 0, WpX_2, H})),
    /* 12 */ Row(Same({0, 0, hx + 1, H}), Same({W - hx - 1, 0, W, H})),
    /* 13 */ Row(Piece({0, 0, hx + 1, H}, {0, 0, W_2 + 1, H}),
                 Piece({W - hx - 1, 0, W, H}, {W_2, 0, W, H})),
    /* 14 */ Row(CurlH({X, 0, X + cx, H}, {X + cx, 0, X + 2 * cx, H}), Same({0, 0, X, H})),
    /* 15 */ Row(CurlH({W - X - cx, 0, W - X, H}, {W - X - 2 * cx, 0, W - X - cx, H}),
                 Same({W - X, 0, W, H})),
    /* 16 */ Row(Same({0, 0, X, H}), Piece({X, 0, W, H}, {X, 0, X + W_20, H})),
    /* 17 */ Row(Same({W - X, 0, W, H}), Piece({0, 0, W - X, H}, {W - X - W_20, 0, W - X, H})),
    /* 18 */ Row(Piece({0, H - Y, W, H}, Full)),
    /* 19 */ Row(Piece({0, 0, W, Y}, Full)),
    /* 20 */ Row(Piece({0, H - Y, W, 2 * H - Y}, Full)),
    /* 21 */ Row(Piece({0, Y - H, W, Y}, Full)),
    /* 22 */ Row(Same({0, 0, W, Y})),
    /* 23 */ Row(Same({0, H - Y, W, H})),
    /* 24 */ Row(Piece({0, 0, W, 2 * H - Y}, {0, 0, W, Y})),
    /* 25 */ Row(Piece({0, Y - H, W, H}, {0, H - Y, W, H})),
    /* 26 */ Row(Piece({0, Y - H, W, 2 * H - Y}, {0, HmY_2, W, HpY_2})),
    /* 27 */ Row(Piece({0, HmY_2, W, HpY_2}, Full)),
    /* 28 */ Row(Same({0, HmY_2, W, HpY_2})),
    /* 29 */ Row(Same({0, 0, W, hy + 1}), Same({0, H - hy - 1, W, H})),
    /* 30 */ Row(Piece({0, 0, W, hy + 1}, {0, 0, W, H_2 + 1}),
                 Piece({0, H - hy - 1, W, H}, {0, H_2, W, H})),
    /* 31 */ Row(CurlV({0, Y, W, Y + cy}, {0, Y + cy, W, Y + 2 * cy}), Same({0, 0, W, Y})),
    /* 32 */ Row(CurlV({0, H - Y - cy, W, H - Y}, {0, H - Y - 2 * cy, W, H - Y - cy}),
                 Same({0, H - Y, W, H})),
    /* 33 */ Row(Same({0, 0, W, Y}), Piece({0, Y, W, H}, {0, Y, W, Y + H_20})),
    /* 34 */ Row(Same({0, H - Y, W, H}), Piece({0, 0, W, H - Y}, {0, H - Y - H_20, W, H - Y})),
    /* 35 */ Row(Piece({W - X, H - Y, W, H}, Full)),
    /* 36 */ Row(Piece({W - X, 0, W, Y}, Full)),
    /* 37 */ Row(Piece({0, 0, X, Y}, Full)),
    /* 38 */ Row(Piece({0, H - Y, X, H}, Full)),
    /* 39 */ Row(Piece({W - X, H - Y, 2 * W - X, 2 * H - Y}, Full)),
    /* 40 */ Row(Piece({W - X, Y - H, 2 * W - X, Y}, Full)),
    /* 41 */ Row(Piece({X - W, Y - H, X, Y}, Full)),
    /* 42 */ Row(Piece({X - W, H - Y, X, 2 * H - Y}, Full)),
    /* 43 */ Row(Same({0, 0, X, Y})),
    /* 44 */ Row(Same({0, H - Y, X, H})),
    /* 45 */ Row(Same({W - X, H - Y, W, H})),
    /* 46 */ Row(Same({W - X, 0, W, Y})),
    /* 47 */ Row(Piece({0, 0, 2 * W - X, 2 * H - Y}, {0, 0, X, Y})),
    /* 48 */ Row(Piece({0, Y - H, 2 * W - X, H}, {0, H - Y, X, H})),
    /* 49 */ Row(Piece({X - W, Y - H, W, H}, {W - X, H - Y, W, H})),
    /* 50 */ Row(Piece({X - W, 0, W, 2 * H - Y}, {W - X, 0, W, Y})),
    /* 51 */ Row(Piece({X - W, Y - H, 2 * W - X, 2 * H - Y}, {WmX_2, HmY_2, WpX_2, HpY_2})),
    /* 52 */ Row(Piece({WmX_2, HmY_2, WpX_2, HpY_2}, Full)),
    /* 53 */ Row(Same({WmX_2, HmY_2, WpX_2, HpY_2})),
    /* 54 */ Row(Same({0, 0, W, hy}), Same({0, H - hy, W, H}), Same({0, 0, hx, H}),
                 Same({W - hx, 0, W, H})),
    /* 55 */ Row(Same({0, 0, hx + 1, hy + 1}), Same({0, H - hy - 1, hx + 1, H}),
                 Same({W - hx - 1, H - hy - 1, W, H}), Same({W - hx - 1, 0, W, hy + 1})),
    /* 56 */ Row(Piece({0, 0, hx + 1, hy + 1}, {0, 0, W_2 + 1, H_2 + 1}),
                 Piece({0, H - hy, hx + 1, H}, {0, H_2 + 1, W_2 + 1, H}),
                 Piece({W - hx, H - hy, W, H}, {W_2 + 1, H_2 + 1, W, H}),
                 Piece({W - hx, 0, W, hy + 1}, {W_2 + 1, 0, W, H_2 + 1})),
    /* 57 */ Row(Piece({XmW_2, 0, hx + 1, H_2 + 1}, {0, 0, W_2 + 1, H_2 + 1}),
                 Piece({W_2 - 1, YmH_2, W, hy + 1}, {W_2 - 1, 0, W, H_2 + 1}),
                 Piece({W - hx, H_2 - 1, W + WmX_2, H}, {W_2 + 1, H_2 - 1, W, H}),
                 Piece({0, H - hy, W_2 + 1, H + HmY_2}, {0, H_2 + 1, W_2 + 1, H})),
}};
// clang-format on

// The curl is as wide as half the extent near the start, half the rest near the end, and a
// tenth of the side in between.
int CurlWidth(int side, int extent) {
  // With side 100, extent 10 gives 5, extent 50 gives 10 and extent 90 gives (100 - 90) / 2 = 5.
  // For extents from 0 to side, extent plus twice the width never exceeds side, which keeps the
  // curl's source strip, lying one width beyond the leading edge, inside the picture.
  if (extent < side / 5) return extent / 2;
  if (side < extent + side / 5) return (side - extent) / 2;
  return side / 10;
}

std::array<int, kTermCount> TermValues(const FrameGeometry& g) {
  // Starts at zero, so a term added to the enum but not assigned here would silently drop out of
  // every formula using it.
  std::array<int, kTermCount> t{};
  t[kOne] = 1;
  t[kW] = g.W;
  t[kH] = g.H;
  t[kX] = g.X;
  t[kY] = g.Y;
  t[kHx] = g.X / 2;
  t[kHy] = g.Y / 2;
  t[kCx] = CurlWidth(g.W, g.X);
  t[kCy] = CurlWidth(g.H, g.Y);
  t[kHalfW] = g.W / 2;
  t[kHalfH] = g.H / 2;
  t[kTwentiethW] = g.W / 20;
  t[kTwentiethH] = g.H / 20;
  t[kWmX2] = (g.W - g.X) / 2;
  t[kWpX2] = (g.W + g.X) / 2;
  t[kHmY2] = (g.H - g.Y) / 2;
  t[kHpY2] = (g.H + g.Y) / 2;
  // Zero or negative while X is at most W. Division truncates toward zero, so X − W = -51 gives
  // -25, the exact opposite of kWmX2; a shift would give -26.
  t[kXmW2] = (g.X - g.W) / 2;
  t[kYmH2] = (g.Y - g.H) / 2;
  return t;
}

// Edges are not clipped and may lie outside the picture: style 3 with W = 100 and X = 30 yields a
// destination from 70 to 170.
raster::Rect Evaluate(const RectExpr& r, const std::array<int, kTermCount>& terms) {
  return {r.Left.Value(terms), r.Top.Value(terms), r.Right.Value(terms), r.Bottom.Value(terms)};
}

}  // namespace

// Traced for style 9 with W = 100 and X = 30: the destination runs from -70 to 170 and the source
// from 35 to 65, so the middle 30 columns appear eight times as wide. As X nears W, both approach
// the full picture.
RectanglePieces RectanglePiecesOf(int style, const FrameGeometry& geometry) {
  RectanglePieces result;
  // A style outside the table returns the default-constructed result.
  if (style < kFirstRectangleStyle || style > kLastRectangleStyle) return result;
  // The lookup is by position, so the rows have to stay in style order without gaps.
  const StyleRow& row = kRows[style - kFirstRectangleStyle];
  const std::array<int, kTermCount> terms = TermValues(geometry);
  result.Count = row.Count;
  // Keeps the table's order, which is the drawing order.
  for (int i = 0; i < row.Count; ++i) {
    const PieceExpr& piece = row.Pieces[i];
    result.Pieces[i] = {piece.Kind, Evaluate(piece.Dest, terms), Evaluate(piece.Source, terms)};
  }
  return result;
}
