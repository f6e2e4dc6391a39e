/*
 * Turns the time points it is given into a running frame rate and one pace record per transition.
 * TransitionStarted opens a record, a FrameComposing and FrameComposed pair adds a frame, and
 * FramePresented times its way to the screen. Finish closes the record once the transition has
 * ended and no frame is pending, so either FramePresented or TransitionEnded may be the call that
 * completes it.
 */
#include "transition/frame_rate_meter.h"

#include <algorithm>
#include <cstdio>

#include "effects/effect_list.h"

namespace {

double Milliseconds(FrameRateMeter::Clock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

}  // namespace

void FrameRateMeter::TransitionStarted(TimePoint start, int style, int width, int height,
                                       int delayMs) {
  running_ = true;
  ended_ = false;
  framePending_ = false;
  // With all times equal, FrameComposed ignores calls until FrameComposing sets a later time, and
  // a transition that shows no frame lasts 0 ms.
  start_ = composeStart_ = composeEnd_ = lastPresented_ = start;
  delayMs_ = delayMs;
  current_ = TransitionPace{.Style = style, .Width = width, .Height = height};
}

void FrameRateMeter::FrameComposing(TimePoint now) { composeStart_ = now; }

void FrameRateMeter::FrameComposed(TimePoint now) {
  // Once per frame: the first call ends its composition.
  if (!running_ || ended_ || composeEnd_ >= composeStart_) return;
  composeEnd_ = now;
  ++current_.Frames;
  current_.SlowestComposeMs =
      std::max(current_.SlowestComposeMs, Milliseconds(composeEnd_ - composeStart_));
  framePending_ = true;
}

bool FrameRateMeter::FramePresented(TimePoint now) {
  // A repaint without a newly composed frame must not count as another frame.
  if (!running_ || !framePending_) return false;
  framePending_ = false;
  presented_.push_back(now);
  lastPresented_ = now;
  current_.SlowestPaintMs = std::max(current_.SlowestPaintMs, Milliseconds(now - composeEnd_));
  if (!ended_) return false;
  Finish();
  return true;
}

bool FrameRateMeter::TransitionEnded() {
  if (!running_) return false;
  ended_ = true;
  if (framePending_) return false;
  Finish();
  return true;
}

void FrameRateMeter::TransitionStopped() { running_ = false; }

void FrameRateMeter::Finish() {
  running_ = false;
  current_.DurationMs = Milliseconds(lastPresented_ - start_);
  // No delay precedes the first frame: 5 frames at a delay of 40 give 4 x 40 = 160 ms.
  current_.NominalMs = static_cast<double>(std::max(current_.Frames - 1, 0)) * delayMs_;
  last_ = current_;
}

int FrameRateMeter::FramesPerSecond(TimePoint now) {
  // Times are appended as frames appear, so the oldest is in front. They are kept across
  // transitions.
  while (!presented_.empty() && now - presented_.front() >= std::chrono::seconds(1)) {
    presented_.pop_front();
  }
  return static_cast<int>(presented_.size());
}

std::string PaceLine(const TransitionPace& pace) {
  const char* name =
      pace.Style >= 1 && pace.Style <= kLastStyle ? EffectList[pace.Style - 1].Name : "no effect";
  // 200 ms taken against 160 nominal gives +25.0%; a single frame has nominal 0 and must not
  // divide.
  const double over =
      pace.NominalMs > 0 ? (pace.DurationMs - pace.NominalMs) * 100 / pace.NominalMs : 0;
  char line[320];
  std::snprintf(line, sizeof line,
                "fps: style %d (%s) %dx%d: %d frames in %.3f s, nominal %.3f s (%+.1f%%); "
                "slowest frame: compose %.1f ms, paint %.1f ms",
                pace.Style, name, pace.Width, pace.Height, pace.Frames, pace.DurationMs / 1000,
                pace.NominalMs / 1000, over, pace.SlowestComposeMs, pace.SlowestPaintMs);
  return line;
}
