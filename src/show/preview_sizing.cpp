#include "show/preview_sizing.h"

#include "platform/ui/screen.h"
#include "util/run_state.h"
#include "util/windows.h"

namespace {
constexpr int SparePixels = 10;
}  // namespace

void SizePreviewInsideHost(ui::Form& form) {
  if (HostWindow == 0) return;
  const raster::Rect window = form.BoundsRect();
  const raster::Rect client = form.ClientRect();
  // Both are 0 or negative: the size of the frame and caption, if the window has them.
  const int top = RectHeight(client) - RectHeight(window);
  const int left = RectWidth(client) - RectWidth(window);
  const raster::Rect host = ui::WindowRect(HostWindow);
  const int width = RectWidth(host) - left + SparePixels;
  const int height = RectHeight(host) - top + SparePixels;
  form.SetBounds({left, top, left + width, top + height});
}
