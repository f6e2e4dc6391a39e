#pragma once

#include <string>

#include "platform/text/font.h"
#include "platform/ui/graphic_control.h"

// A line of text on the control's colour, sized to fit the text as a label of a window class
// library is by default.
class TextLabel : public ui::GraphicControl {
 public:
  void SetCaption(const std::string& caption);
  const std::string& Caption() const { return caption_; }
  void SetFont(const text::Font& font);
  const text::Font& Font() const { return font_; }

 protected:
  void Paint(ui::ControlCanvas& canvas) override;

 private:
  void FitText();

  std::string caption_;
  text::Font font_;
};
