/*
 * Keeps a caption and its font and measures them again when either is set, so the control's size
 * follows the text it paints.
 */
#include "show/text_label.h"

void TextLabel::SetCaption(const std::string& caption) {
  caption_ = caption;
  FitText();
}

void TextLabel::SetFont(const text::Font& font) {
  font_ = font;
  FitText();
}

void TextLabel::FitText() {
  const text::TextExtent extent = text::MeasureText(font_, caption_);
  SetClientSize(extent.Width, extent.Height);
  Invalidate();
}

void TextLabel::Paint(ui::ControlCanvas& canvas) {
  canvas.Surface.FillRect(canvas.Clip, Color());
  text::PaintText(canvas.Surface, canvas.Bounds.Left, canvas.Bounds.Top, font_, caption_);
}
