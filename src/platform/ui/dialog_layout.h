#pragma once

#include <string>

#include "platform/raster/rect.h"
#include "platform/ui/dialog.h"

namespace ui {

// What a toolkit tells the layout about its fonts and frames.
class DialogMetrics {
 public:
  virtual ~DialogMetrics() = default;
  // Width of a control's text as the toolkit shows it (accelerator marks taken out).
  virtual int TextWidth(const ControlFont& font, const std::string& text) const = 0;
  virtual int LineHeight(const ControlFont& font) const = 0;
  // Where the pages of a tab control lie, given the tab control's place.
  virtual raster::Rect PageArea(const raster::Rect& pages) const = 0;
  // A check box or radio button sized by its text: its width beside the text, its height.
  virtual int ChoiceExtraWidth() const = 0;
  virtual int ChoiceHeight() const = 0;
};

// What a panel's bevels and border take on each side from a control that fills it.
constexpr int PanelInset = 4;

// The control's place in the dialog's client area: its bounds moved by its parents, a control
// that fills its parent taking the parent's inside, a control that follows its text sized by
// it (a right-aligned label keeping its right edge), a label that comes after another moved
// right as far as it takes to leave a space between them.
raster::Rect PlaceControl(const Dialog& dialog, const DialogControl& control,
                          const DialogMetrics& metrics);

}  // namespace ui
