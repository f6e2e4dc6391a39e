/*
 * Finds a control's place by recursion: the parent's place comes first, the control's bounds are
 * moved into it, then pushed right past the control it follows, and last fitted to its text.
 * Nothing is stored between calls, so a changed text or font counts at the next call. The chains
 * of Parent and After must end, or the recursion would not.
 */
#include "platform/ui/dialog_layout.h"

#include <algorithm>

namespace ui {

namespace {

// The inside of a parent, where its children's bounds start.
raster::Rect ClientArea(const Dialog& dialog, const DialogControl* parent,
                        const DialogMetrics& metrics) {
  if (parent == nullptr) return {0, 0, dialog.ClientWidth, dialog.ClientHeight};
  const raster::Rect place = PlaceControl(dialog, *parent, metrics);
  if (parent->Kind == ControlKind::Pages) return metrics.PageArea(place);
  return place;
}

}  // namespace

raster::Rect PlaceControl(const Dialog& dialog, const DialogControl& control,
                          const DialogMetrics& metrics) {
  const raster::Rect area = ClientArea(dialog, control.Parent, metrics);
  if (control.FillParent) {
    if (control.Parent != nullptr && control.Parent->Kind == ControlKind::Panel) {
      return {area.Left + PanelInset, area.Top + PanelInset, area.Right - PanelInset,
              area.Bottom - PanelInset};
    }
    return area;
  }
  raster::Rect place = control.Bounds.Translated(area.Left, area.Top);
  if (control.After != nullptr) {
    const int earliest = PlaceControl(dialog, *control.After, metrics).Right +
                         metrics.TextWidth(control.After->Font, " ");
    // The shift is never negative: with place.Left at 50 and earliest at 64 it is 14, and with
    // place.Left at 80 the control stays put.
    place = place.Translated(std::max(earliest - place.Left, 0), 0);
  }
  if (!control.AutoSize) return place;
  const int textWidth = metrics.TextWidth(control.Font, control.Text);
  if (control.Kind == ControlKind::Label) {
    if (control.Align == TextAlign::Right) {
      place.Left = place.Right - textWidth;
    } else {
      place.Right = place.Left + textWidth;
    }
    place.Bottom = place.Top + metrics.LineHeight(control.Font);
  } else {
    place.Right = place.Left + metrics.ChoiceExtraWidth() + textWidth;
    place.Bottom = place.Top + metrics.ChoiceHeight();
  }
  return place;
}

}  // namespace ui
