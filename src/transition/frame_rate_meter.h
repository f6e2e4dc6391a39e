#pragma once

#include <chrono>
#include <deque>
#include <optional>
#include <string>

// What one transition took from its start to its last frame on screen.
struct TransitionPace {
  int Style = 0;
  int Width = 0;
  int Height = 0;
  int Frames = 0;
  double DurationMs = 0;
  // The frames spaced exactly Delay apart: (Frames - 1) x Delay.
  double NominalMs = 0;
  double SlowestComposeMs = 0;
  // From the end of a frame's composition to the frame on screen.
  double SlowestPaintMs = 0;
};

// Times the frames of a show's transitions: when each frame was composed and when it reached the
// screen. Told every step by the transition control, on the window thread.
class FrameRateMeter {
 public:
  using Clock = std::chrono::steady_clock;
  using TimePoint = Clock::time_point;

  // A transition was prepared; its time counts from start.
  void TransitionStarted(TimePoint start, int style, int width, int height, int delayMs);
  void FrameComposing(TimePoint now);
  void FrameComposed(TimePoint now);
  // The last composed frame reached the screen. True when that finished the report of a
  // transition that had already ended.
  bool FramePresented(TimePoint now);
  // The transition reached its end. True when its report is finished; else it is once its last
  // frame reaches the screen.
  bool TransitionEnded();
  // The transition was stopped before its end: it is not reported.
  void TransitionStopped();

  // Frames that reached the screen within the second before now.
  int FramesPerSecond(TimePoint now);
  // The last transition that ended by itself, once its last frame was on screen.
  const std::optional<TransitionPace>& LastTransition() const { return last_; }

 private:
  void Finish();

  bool running_ = false;
  bool ended_ = false;
  bool framePending_ = false;
  TimePoint start_{};
  TimePoint composeStart_{};
  TimePoint composeEnd_{};
  TimePoint lastPresented_{};
  int delayMs_ = 0;
  TransitionPace current_;
  std::optional<TransitionPace> last_;
  std::deque<TimePoint> presented_;
};

// The one line a transition leaves on standard error.
std::string PaceLine(const TransitionPace& pace);
