#pragma once

#include "platform/ui/form.h"
#include "platform/ui/timer.h"
#include "show/text_label.h"

// The small "paused" mark in the top-left corner of a held show: it shows for two seconds,
// then goes, so that the held picture is seen whole.
class PauseMark {
 public:
  PauseMark();
  // Shows the mark on the window, above what the window already holds, for two seconds.
  void Show(ui::Form& window);
  void Hide();
  bool Visible() const { return label_.Visible(); }
  raster::Rect BoundsRect() const { return label_.BoundsRect(); }

  ui::Timer HideTimer;

 private:
  TextLabel label_;
};
