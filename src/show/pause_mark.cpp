/*
 * Places a small label in the window's corner and lets a timer take it away again.
 */
#include "show/pause_mark.h"

namespace {

constexpr unsigned ShownMs = 2000;
constexpr int Margin = 12;
constexpr raster::Color Black = 0x000000;
constexpr raster::Color White = 0xFFFFFF;

}  // namespace

PauseMark::PauseMark() {
  label_.SetVisible(false);
  label_.SetColor(Black);
  text::Font font;
  font.Name = "Arial";
  font.Size = 14;
  font.Bold = true;
  font.Color = White;
  label_.SetFont(font);
  label_.SetCaption(" paused ");
  HideTimer.SetInterval(ShownMs);
  // Hide also turns the timer off, so it fires once for each showing.
  HideTimer.OnTimer = [this] { Hide(); };
}

void PauseMark::Show(ui::Form& window) {
  // Joining the window last puts the mark above the show's picture.
  if (label_.Parent() != &window) label_.SetParent(&window);
  // Moves the label without changing its size: one of 60 by 20 ends up spanning (12, 12) to (72,
  // 32).
  label_.SetBounds({Margin, Margin, Margin + label_.Width(), Margin + label_.Height()});
  label_.SetVisible(true);
  HideTimer.SetEnabled(true);
}

void PauseMark::Hide() {
  HideTimer.SetEnabled(false);
  label_.SetVisible(false);
}
