/*
 * Turns a style number and the frame's current extents into pairs of destination and source
 * rectangles by evaluating one line of text. ReferencePieces binds the names used in the text to
 * numbers, then drives a Reader over it piece by piece. The Reader computes while it parses, in
 * int arithmetic, and keeps nothing but its position, so calls must follow the order of the text.
 * Text that does not fit the grammar ends in an exception, not in a wrong rectangle.
 */
#pragma once

#include <cctype>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/raster/rect.h"

// The rectangle styles' piece table as the drawing rules write it, read by a small expression
// reader: an account of the styles that shares nothing with the composer's own encoding.
struct ReferencePiece {
  // Only recorded here; the rectangles are read the same way with or without it.
  bool Curl = false;
  // May reach outside the picture: style 3 with W = 100 and X = 30 gives columns 70 to 170.
  raster::Rect Dest;
  // Its size may differ from Dest's: style 1 with W = 100 and X = 30 pairs all 100 columns with a
  // destination 30 wide.
  raster::Rect Source;
};

namespace reference_detail {

// "D <- S" pieces separated by ";"; "~" marks a curl piece; "full" is the whole picture and
// "same" repeats the destination. "/" truncates toward zero.
inline const char* const kTable[] = {
    "",
    "(W-X, 0, W, H) <- full",
    "(0, 0, X, H) <- full",
    "(W-X, 0, 2*W-X, H) <- full",
    "(X-W, 0, X, H) <- full",
    "(0, 0, X, H) <- (0, 0, X, H)",
    "(W-X, 0, W, H) <- (W-X, 0, W, H)",
    "(0, 0, 2*W-X, H) <- (0, 0, X, H)",
    "(X-W, 0, W, H) <- (W-X, 0, W, H)",
    "(X-W, 0, 2*W-X, H) <- ((W-X)/2, 0, (W+X)/2, H)",
    "((W-X)/2, 0, (W+X)/2, H) <- full",
    "((W-X)/2, 0, (W+X)/2, H) <- same",
    "(0, 0, hx+1, H) <- (0, 0, hx+1, H); (W-hx-1, 0, W, H) <- (W-hx-1, 0, W, H)",
    "(0, 0, hx+1, H) <- (0, 0, W/2+1, H); (W-hx-1, 0, W, H) <- (W/2, 0, W, H)",
    "~(X, 0, X+cx, H) <- (X+cx, 0, X+2*cx, H); (0, 0, X, H) <- (0, 0, X, H)",
    "~(W-X-cx, 0, W-X, H) <- (W-X-2*cx, 0, W-X-cx, H); (W-X, 0, W, H) <- (W-X, 0, W, H)",
    "(0, 0, X, H) <- (0, 0, X, H); (X, 0, W, H) <- (X, 0, X+W/20, H)",
    "(W-X, 0, W, H) <- (W-X, 0, W, H); (0, 0, W-X, H) <- (W-X-W/20, 0, W-X, H)",
    "(0, H-Y, W, H) <- full",
    "(0, 0, W, Y) <- full",
    "(0, H-Y, W, 2*H-Y) <- full",
    "(0, Y-H, W, Y) <- full",
    "(0, 0, W, Y) <- (0, 0, W, Y)",
    "(0, H-Y, W, H) <- (0, H-Y, W, H)",
    "(0, 0, W, 2*H-Y) <- (0, 0, W, Y)",
    "(0, Y-H, W, H) <- (0, H-Y, W, H)",
    "(0, Y-H, W, 2*H-Y) <- (0, (H-Y)/2, W, (H+Y)/2)",
    "(0, (H-Y)/2, W, (H+Y)/2) <- full",
    "(0, (H-Y)/2, W, (H+Y)/2) <- same",
    "(0, 0, W, hy+1) <- (0, 0, W, hy+1); (0, H-hy-1, W, H) <- (0, H-hy-1, W, H)",
    "(0, 0, W, hy+1) <- (0, 0, W, H/2+1); (0, H-hy-1, W, H) <- (0, H/2, W, H)",
    "~(0, Y, W, Y+cy) <- (0, Y+cy, W, Y+2*cy); (0, 0, W, Y) <- (0, 0, W, Y)",
    "~(0, H-Y-cy, W, H-Y) <- (0, H-Y-2*cy, W, H-Y-cy); (0, H-Y, W, H) <- (0, H-Y, W, H)",
    "(0, 0, W, Y) <- (0, 0, W, Y); (0, Y, W, H) <- (0, Y, W, Y+H/20)",
    "(0, H-Y, W, H) <- (0, H-Y, W, H); (0, 0, W, H-Y) <- (0, H-Y-H/20, W, H-Y)",
    "(W-X, H-Y, W, H) <- full",
    "(W-X, 0, W, Y) <- full",
    "(0, 0, X, Y) <- full",
    "(0, H-Y, X, H) <- full",
    "(W-X, H-Y, 2*W-X, 2*H-Y) <- full",
    "(W-X, Y-H, 2*W-X, Y) <- full",
    "(X-W, Y-H, X, Y) <- full",
    "(X-W, H-Y, X, 2*H-Y) <- full",
    "(0, 0, X, Y) <- (0, 0, X, Y)",
    "(0, H-Y, X, H) <- (0, H-Y, X, H)",
    "(W-X, H-Y, W, H) <- same",
    "(W-X, 0, W, Y) <- same",
    "(0, 0, 2*W-X, 2*H-Y) <- (0, 0, X, Y)",
    "(0, Y-H, 2*W-X, H) <- (0, H-Y, X, H)",
    "(X-W, Y-H, W, H) <- (W-X, H-Y, W, H)",
    "(X-W, 0, W, 2*H-Y) <- (W-X, 0, W, Y)",
    "(X-W, Y-H, 2*W-X, 2*H-Y) <- ((W-X)/2, (H-Y)/2, (W+X)/2, (H+Y)/2)",
    "((W-X)/2, (H-Y)/2, (W+X)/2, (H+Y)/2) <- full",
    "((W-X)/2, (H-Y)/2, (W+X)/2, (H+Y)/2) <- same",
    "(0, 0, W, hy) <- same; (0, H-hy, W, H) <- same; (0, 0, hx, H) <- same; "
    "(W-hx, 0, W, H) <- same",
    "(0, 0, hx+1, hy+1) <- same; (0, H-hy-1, hx+1, H) <- same; "
    "(W-hx-1, H-hy-1, W, H) <- same; (W-hx-1, 0, W, hy+1) <- same",
    "(0, 0, hx+1, hy+1) <- (0, 0, W/2+1, H/2+1); (0, H-hy, hx+1, H) <- (0, H/2+1, W/2+1, H); "
    "(W-hx, H-hy, W, H) <- (W/2+1, H/2+1, W, H); (W-hx, 0, W, hy+1) <- (W/2+1, 0, W, H/2+1)",
    "((X-W)/2, 0, hx+1, H/2+1) <- (0, 0, W/2+1, H/2+1); "
    "(W/2-1, (Y-H)/2, W, hy+1) <- (W/2-1, 0, W, H/2+1); "
    "(W-hx, H/2-1, W+(W-X)/2, H) <- (W/2+1, H/2-1, W, H); "
    "(0, H-hy, W/2+1, H+(H-Y)/2) <- (0, H/2+1, W/2+1, H)",
};

// A recursive descent reader: Sum calls Product, Product calls Atom, and Atom returns to Sum
// inside parentheses, which makes "*" and "/" bind tighter than "+" and "-". The text is copied
// but the names are held by reference, so the map must outlive the reader.
class Reader {
 public:
  Reader(const std::string& text, const std::map<std::string, int>& names)
      : text_(text), names_(names) {}

  bool AtEnd() {
    SkipSpaces();
    return pos_ >= text_.size();
  }
  // Moves on only when the token comes next; a miss skips spaces at most, so callers can try one
  // alternative after another.
  bool Take(const std::string& token) {
    SkipSpaces();
    if (text_.compare(pos_, token.size(), token) != 0) return false;
    pos_ += token.size();
    return true;
  }
  void Expect(const std::string& token) {
    if (!Take(token)) throw std::runtime_error("expected " + token + " in " + text_);
  }
  // Each read advances the position, so the four sides must be read in the order they are written.
  raster::Rect ReadRect() {
    Expect("(");
    raster::Rect r;
    r.Left = Sum();
    Expect(",");
    r.Top = Sum();
    Expect(",");
    r.Right = Sum();
    Expect(",");
    r.Bottom = Sum();
    Expect(")");
    return r;
  }

 private:
  void SkipSpaces() {
    while (pos_ < text_.size() && text_[pos_] == ' ') ++pos_;
  }
  // Works from left to right: "W-X-2*cx" with W = 100, X = 30 and cx = 10 is 70 - 20 = 50.
  int Sum() {
    int value = Product();
    for (;;) {
      if (Take("+")) {
        value += Product();
      } else if (Take("-")) {
        value -= Product();
      } else {
        return value;
      }
    }
  }
  // Each division truncates before the next operator applies: "(X-W)/2" with W = 100 and X = 31 is
  // -69 / 2 = -34.
  int Product() {
    int value = Atom();
    for (;;) {
      if (Take("*")) {
        value *= Atom();
      } else if (Take("/")) {
        // The table divides only by the constants 2 and 20, so the divisor cannot be zero.
        value /= Atom();
      } else {
        return value;
      }
    }
  }
  // There is no unary minus: a sign at this place leaves the word empty, and the name lookup
  // throws.
  int Atom() {
    if (Take("(")) {
      const int value = Sum();
      Expect(")");
      return value;
    }
    SkipSpaces();
    std::size_t end = pos_;
    while (end < text_.size() && std::isalnum(static_cast<unsigned char>(text_[end]))) ++end;
    const std::string word = text_.substr(pos_, end - pos_);
    pos_ = end;
    if (!word.empty() && std::isdigit(static_cast<unsigned char>(word[0]))) return std::stoi(word);
    // at() throws on an unknown name, where operator[] would not compile on a const map and could
    // otherwise add a zero.
    return names_.at(word);
  }

  std::string text_;
  std::size_t pos_ = 0;
  const std::map<std::string, int>& names_;
};

// The curl's width is a tenth of the side in mid-run and half the remaining distance near either
// end. With side 100, extents 10, 50 and 90 give 5, 10 and 5. Twice the result never exceeds side
// - extent, so a source that ends at X+2*cx stays inside the picture.
inline int Curl(int side, int extent) {
  if (extent < side / 5) return extent / 2;
  if (side < extent + side / 5) return (side - extent) / 2;
  return side / 10;
}

}  // namespace reference_detail

// Style indexes the table directly and is not checked, so it must be 1 to 57. Entry 0 only keeps
// the numbering from 1; asking for it throws at the first "(".
inline std::vector<ReferencePiece> ReferencePieces(int style, int w, int h, int x, int y) {
  using namespace reference_detail;
  const std::map<std::string, int> names = {{"W", w},           {"H", h},          {"X", x},
                                            {"Y", y},           {"hx", x / 2},     {"hy", y / 2},
                                            {"cx", Curl(w, x)}, {"cy", Curl(h, y)}};
  Reader reader(kTable[style], names);
  std::vector<ReferencePiece> pieces;
  do {
    ReferencePiece piece;
    piece.Curl = reader.Take("~");
    piece.Dest = reader.ReadRect();
    reader.Expect("<-");
    if (reader.Take("full")) {
      piece.Source = {0, 0, w, h};
    } else if (reader.Take("same")) {
      piece.Source = piece.Dest;
    } else {
      piece.Source = reader.ReadRect();
    }
    pieces.push_back(piece);
  } while (reader.Take(";"));
  // Without this check a missing ";" between two pieces would silently drop the second one.
  if (!reader.AtEnd()) throw std::runtime_error("trailing text in style " + std::to_string(style));
  return pieces;
}
