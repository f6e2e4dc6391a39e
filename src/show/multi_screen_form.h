#pragma once

#include <memory>
#include <vector>

#include "platform/ui/form.h"
#include "platform/ui/timer.h"

// A black window on a further monitor that mirrors the show window, scaled.
class TMultiScreenForm : public ui::Form {
 public:
  TMultiScreenForm();
  void Timer1Timer();

 protected:
  void OnPaint(raster::Bitmap24& surface, const raster::Rect& area) override;

 private:
  ui::Timer Timer1;
};

// The show window that cover windows mirror; none when there is one monitor.
extern ui::Form* TheShowWindow;
extern std::vector<std::unique_ptr<TMultiScreenForm>> CoverWindows;

void CreateCoverWindows();
void FreeCoverWindows();
