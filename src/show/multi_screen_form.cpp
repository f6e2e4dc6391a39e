/*
 * Mirrors the show window on the further monitors: each cover window repaints itself on a timer by
 * stretching the show window's surface over its own. Painting depends on TheShowWindow and gives
 * plain black while there is nothing to copy.
 */
#include "show/multi_screen_form.h"

#include "platform/ui/screen.h"
#include "settings/saver_setting.h"
#include "util/windows.h"

ui::Form* TheShowWindow = nullptr;
std::vector<std::unique_ptr<TMultiScreenForm>> CoverWindows;

namespace {
// Asks for at most 40 copies a second.
constexpr unsigned CopyIntervalMs = 25;
constexpr raster::Color Black = 0;
}  // namespace

TMultiScreenForm::TMultiScreenForm() {
  SetColor(Black);
  Timer1.SetInterval(CopyIntervalMs);
  Timer1.OnTimer = [this] { Timer1Timer(); };
  Timer1.SetEnabled(true);
}

void TMultiScreenForm::Timer1Timer() {
  if (!SaverSetting.ImageSameMonitor || TheShowWindow == nullptr) return;
  Invalidate();
  Update();
}

void TMultiScreenForm::OnPaint(raster::Bitmap24& surface, const raster::Rect& area) {
  if (!SaverSetting.ImageSameMonitor || TheShowWindow == nullptr || !TheShowWindow->Created()) {
    surface.FillRect(area, Black);
    return;
  }
  const raster::Bitmap24& source = TheShowWindow->Surface();
  if (source.IsEmpty()) {
    surface.FillRect(area, Black);
    return;
  }
  raster::StretchCopy(surface, surface.BoundsRect(), source, source.BoundsRect());
}

void CreateCoverWindows() {
  // A second call keeps the windows that are already there.
  if (!CoverWindows.empty()) return;
  const std::vector<raster::Rect> monitors = ui::Monitors();
  // Monitor 0 is left to the show window, so a single monitor gets no cover.
  for (std::size_t i = 1; i < monitors.size(); ++i) {
    auto cover = std::make_unique<TMultiScreenForm>();
    cover->Create();
    cover->SetBorderless(true);
    cover->SetBounds(monitors[i]);
    cover->Show();
    SetTopmost(cover->Handle(), true);
    CoverWindows.push_back(std::move(cover));
  }
}

void FreeCoverWindows() {
  for (auto& cover : CoverWindows) {
    // A window that fails to close must not keep the others from closing.
    try {
      cover->Close();
    } catch (...) {
    }
  }
  CoverWindows.clear();
}
