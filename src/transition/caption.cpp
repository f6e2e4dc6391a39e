#include "transition/caption.h"

#include <algorithm>
#include <climits>

#include "platform/raster/blit.h"

namespace {

// A length chosen on a 96-dot-per-inch screen, on one of the given resolution.
int AtResolution(int length, int pixelsPerInch) {
  return static_cast<int>(
      std::clamp<long long>(static_cast<long long>(length) * pixelsPerInch / 96, INT_MIN, INT_MAX));
}

}  // namespace

std::string_view DrawnCaptionText(std::string_view text) {
  if (text.size() <= kMaxCaptionBytes) return text;
  std::size_t end = kMaxCaptionBytes;
  // Back over continuation bytes, so no character is cut in half.
  for (int back = 0; back < 3 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80; ++back) {
    --end;
  }
  return text.substr(0, end);
}

text::Font DrawnCaptionFont(const text::Font& font, int windowHeight) {
  // Points at 96 dots per inch: three quarters of the pixels.
  const int maxPoints = std::max(windowHeight, 1) * 3 / 4;
  text::Font drawn = font;
  if (font.Size > maxPoints) drawn.Size = std::max(maxPoints, 1);
  if (font.Size < -maxPoints) drawn.Size = -std::max(maxPoints, 1);
  return drawn;
}

TextOrigin CaptionOrigin(const TCaption& caption, text::TextExtent extent, WindowSize window,
                         int pictureHeight) {
  const int W = window.Width, H = window.Height;
  if (caption.Position == cpAtXY) {
    // X and Y were chosen on a 96-dot-per-inch screen; they scale with the font.
    const int ppi = caption.Font.PixelsPerInch;
    TextOrigin origin{std::max(AtResolution(caption.X, ppi), 0),
                      std::max(AtResolution(caption.Y, ppi), 0)};
    if (origin.X > W) origin.X = W - extent.Width;
    if (origin.Y > H) origin.Y = H - extent.Height;
    return origin;
  }
  const int band = extent.Height + 10;
  const int top = (H - pictureHeight) / 2;
  int y = 10;
  switch (caption.Position) {
    case cpBelowPicture:
      y = top + pictureHeight + 10;
      break;
    case cpAbovePicture:
      y = top - band;
      break;
    case cpWindowBottom:
      y = H - band;
      break;
    default:
      break;
  }
  // Never above 10 pixels from the top; and never past the bottom band, which wins.
  y = std::min(std::max(y, 10), H - band);
  return {std::max((W - extent.Width) / 2, 0), y};
}

void DrawCaption(raster::Bitmap24& canvas, const TCaption& caption, int pictureHeight) {
  const text::Font font = DrawnCaptionFont(caption.Font, canvas.Height());
  const std::string_view line = DrawnCaptionText(caption.Text);
  const text::TextExtent extent = text::MeasureText(font, line);
  const TextOrigin origin =
      CaptionOrigin(caption, extent, {canvas.Width(), canvas.Height()}, pictureHeight);
  text::PaintText(canvas, origin.X, origin.Y, font, line);
}

std::optional<raster::Bitmap24> DrawCaptionLayer(const raster::Bitmap24& picture, WindowSize window,
                                                 raster::Color color, const TCaption& caption,
                                                 int pictureHeight) {
  if (caption.Text.empty() || caption.Position == cpNone) return std::nullopt;
  if (window.Width <= 0 || window.Height <= 0) return std::nullopt;
  raster::Bitmap24 layer(window.Width, window.Height);
  layer.Fill(color);
  raster::Draw(layer, (window.Width - picture.Width()) / 2, (window.Height - picture.Height()) / 2,
               picture);
  DrawCaption(layer, caption, pictureHeight);
  return layer;
}
