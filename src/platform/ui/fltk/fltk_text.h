#pragma once

#include <FL/Enumerations.H>

#include <string>

#include "platform/raster/bitmap24.h"
#include "platform/ui/dialog.h"

namespace ui::fltk {

// The toolkit's colour for a Windows colour value.
Fl_Color ToFlColor(raster::Color color);
// The dialog's face: the colour behind every control.
constexpr raster::Color FaceColor = 0xF0F0F0;
// The border of the flat controls (RGB 143,143,143).
constexpr raster::Color FlatBorder = 9408399;

// A text as the toolkit shows it: UTF-8 without accelerator marks. "&x" underlines x (its
// position in bytes goes to underlineAt, -1 when none) and "&&" is one "&".
std::string DisplayText(const std::string& text, int* underlineAt = nullptr);

// Selects the font for measuring and drawing; a family the system lacks falls back to the
// nearest one it has.
void UseFont(const ControlFont& font);
// Width of the displayed text in the font set by UseFont.
int TextWidth(const std::string& displayed);
// Line height of the font set by UseFont.
int LineHeight();

// Draws the displayed text with its top-left at (x, y) in the font set by UseFont, underlined
// whole when the font says so, or only at underlineAt.
void DrawText(const std::string& displayed, int x, int y, const ControlFont& font, Fl_Color color,
              int underlineAt = -1);

}  // namespace ui::fltk
