#pragma once

#include "platform/raster/bitmap24.h"
#include "platform/ui/graphic_control.h"

// A picture control that stretches its picture over all of its area, aspect ratio or not, by
// nearest neighbour as the platform's stretching copy does. Without a picture it paints
// nothing, and the window's colour shows.
class StretchedImage : public ui::GraphicControl {
 public:
  void SetPicture(raster::Bitmap24 picture);
  const raster::Bitmap24& Picture() const { return picture_; }

 protected:
  void Paint(ui::ControlCanvas& canvas) override;

 private:
  raster::Bitmap24 picture_;
};
