#pragma once

#include <string>
#include <vector>

#include "platform/raster/bitmap24.h"
#include "platform/ui/graphic_control.h"
#include "platform/ui/timer.h"
#include "transition/frame_rate_meter.h"

// The frame-rate readout of a show, as X screen-saver hacks give with -fps: frames per second
// over the last second and the last transition's style, frames and duration against its
// nominal duration, drawn in the lower left corner over what the control paints (never into
// its frames), and one line per transition on standard error.
class FrameRateReadout {
 public:
  explicit FrameRateReadout(ui::GraphicControl& control);

  FrameRateMeter& Meter() { return meter_; }
  const FrameRateMeter& Meter() const { return meter_; }
  // The last composed frame is on screen.
  void FramePresented();
  // The transition reached its end by itself.
  void TransitionEnded();
  // Draws the readout onto the surface the control paints on, inside clip only.
  void Draw(raster::Bitmap24& surface, const raster::Rect& bounds, const raster::Rect& clip);
  // The readout's text as it is drawn now.
  const std::vector<std::string>& Lines() const { return lines_; }
  // Where the readout goes, in the control's client coordinates.
  raster::Rect Place() const;

 private:
  void Report();
  // Takes the meter's figures into the text; repaints the readout when they changed.
  void Refresh();
  void Render();

  ui::GraphicControl& control_;
  FrameRateMeter meter_;
  ui::Timer timer_;
  std::vector<std::string> lines_;
  raster::Bitmap24 image_;
};
