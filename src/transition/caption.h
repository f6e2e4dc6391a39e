#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/raster/bitmap24.h"
#include "platform/text/font.h"
#include "transition/picture_fitting.h"

// CaptionPosition values.
enum : std::uint8_t {
  cpNone = 0,
  cpBelowPicture = 1,
  cpAbovePicture = 2,
  cpWindowBottom = 3,
  cpWindowTop = 4,
  cpAtXY = 5
};

struct TCaption {
  std::string Text;
  text::Font Font;
  std::uint8_t Position = cpNone;
  int X = 0;
  int Y = 0;
};

struct TextOrigin {
  int X = 0;
  int Y = 0;
};

// A caption is one line: text past this length could never be seen on a screen, and only
// costs time to measure and draw.
constexpr std::size_t kMaxCaptionBytes = 1024;

// The text drawn of a caption: at most kMaxCaptionBytes, cut before a UTF-8 sequence.
std::string_view DrawnCaptionText(std::string_view text);

// The caption's font with its em no taller than the window (a size of either sign keeps it).
text::Font DrawnCaptionFont(const text::Font& font, int windowHeight);

// Where a caption of the text extent goes in the window. pictureHeight is the height of the
// fitted picture, which the window shows centred.
TextOrigin CaptionOrigin(const TCaption& caption, text::TextExtent extent, WindowSize window,
                         int pictureHeight);

// Draws the caption's glyphs on the window-sized canvas.
void DrawCaption(raster::Bitmap24& canvas, const TCaption& caption, int pictureHeight);

// A window-sized bitmap of colour with the picture centred and the caption drawn on it; empty
// when there is no caption to draw.
std::optional<raster::Bitmap24> DrawCaptionLayer(const raster::Bitmap24& picture, WindowSize window,
                                                 raster::Color color, const TCaption& caption,
                                                 int pictureHeight);
