/*
 * Keeps the readout as a finished image, so that Draw only copies pixels and measures no text.
 * Calls about frames and ends go to the meter, and when one completes a record, Report prints it
 * and refreshes at once. The timer refreshes in between, which lets the rate fall to 0 after
 * frames stop coming. Refresh renders and invalidates only when the text differs from lines_.
 */
#include "transition/frame_rate_readout.h"

#include <algorithm>
#include <cstdio>

#include "platform/raster/blit.h"
#include "platform/text/font.h"

namespace {

constexpr int Margin = 8;
constexpr int Padding = 4;
// Often enough to follow the rate, seldom enough to read it.
constexpr unsigned RefreshMs = 500;
constexpr raster::Color Black = 0x000000;

text::Font ReadoutFont() {
  text::Font font;
  font.Name = "Courier New";
  font.Size = 11;
  font.Color = 0xFFFFFF;
  font.Bold = true;
  return font;
}

std::vector<std::string> LinesOf(int framesPerSecond, const std::optional<TransitionPace>& last) {
  std::vector<std::string> lines;
  char line[160];
  std::snprintf(line, sizeof line, "%d fps", framesPerSecond);
  lines.emplace_back(line);
  if (last) {
    std::snprintf(line, sizeof line, "style %d: %d frames, %.2f s / %.2f s", last->Style,
                  last->Frames, last->DurationMs / 1000, last->NominalMs / 1000);
    lines.emplace_back(line);
  }
  return lines;
}

}  // namespace

FrameRateReadout::FrameRateReadout(ui::GraphicControl& control) : control_(control) {
  // The callback holds this, so the readout must stay at one address while the timer runs.
  timer_.OnTimer = [this] { Refresh(); };
  timer_.SetInterval(RefreshMs);
  timer_.SetEnabled(true);
  lines_ = LinesOf(0, std::nullopt);
  Render();
}

void FrameRateReadout::FramePresented() {
  if (meter_.FramePresented(FrameRateMeter::Clock::now())) Report();
}

void FrameRateReadout::TransitionEnded() {
  if (meter_.TransitionEnded()) Report();
}

void FrameRateReadout::Report() {
  // LastTransition has a value here, since both callers wait for the meter to return true, which
  // it does only after Finish.
  std::fprintf(stderr, "%s\n", PaceLine(*meter_.LastTransition()).c_str());
  std::fflush(stderr);
  Refresh();
}

void FrameRateReadout::Refresh() {
  std::vector<std::string> lines =
      LinesOf(meter_.FramesPerSecond(FrameRateMeter::Clock::now()), meter_.LastTransition());
  if (lines == lines_) return;
  // Taken before Render, which resizes image_ and so changes what Place returns.
  const raster::Rect before = Place();
  lines_ = std::move(lines);
  Render();
  // Both areas are repainted, as a shorter text would otherwise leave the edge of the wider image
  // behind. The control's offset turns its coordinates into the parent's.
  control_.InvalidateParentRect(before.United(Place()).Translated(control_.Left(), control_.Top()));
}

void FrameRateReadout::Render() {
  const text::Font font = ReadoutFont();
  int width = 0, lineHeight = 0;
  for (const std::string& line : lines_) {
    const text::TextExtent extent = text::MeasureText(font, line);
    width = std::max(width, extent.Width);
    lineHeight = std::max(lineHeight, extent.Height);
  }
  image_.SetSize(width + 2 * Padding, lineHeight * static_cast<int>(lines_.size()) + 2 * Padding);
  image_.Fill(Black);
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    text::PaintText(image_, Padding, Padding + lineHeight * static_cast<int>(i), font, lines_[i]);
  }
}

raster::Rect FrameRateReadout::Place() const {
  const int bottom = control_.Height() - Margin;
  return {Margin, bottom - image_.Height(), Margin + image_.Width(), bottom};
}

void FrameRateReadout::Draw(raster::Bitmap24& surface, const raster::Rect& bounds,
                            const raster::Rect& clip) {
  const raster::Rect place = Place().Translated(bounds.Left, bounds.Top);
  const raster::Rect area = place.Intersected(clip).Intersected(bounds);
  if (area.IsEmpty()) return;
  // If the clip begins 10 pixels right of place.Left, copying begins at column 10 of image_.
  raster::CopyBlock(surface, area.Left, area.Top, area.Width(), area.Height(), image_,
                    area.Left - place.Left, area.Top - place.Top);
}
