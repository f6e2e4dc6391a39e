#pragma once

#include <chrono>
#include <cstdint>

namespace ui {

class Timer;

// One timer's schedule, kept in the application's timer list while the timer exists.
struct TimerNative {
  using Clock = std::chrono::steady_clock;

  Timer* owner = nullptr;
  std::uint64_t serial = 0;
  unsigned interval = 1000;
  bool enabled = true;
  Clock::time_point deadline;

  bool Armed() const { return enabled && interval > 0; }
  void Restart() { deadline = Clock::now() + std::chrono::milliseconds(interval); }
};

namespace x11 {

// The deadline of the timer due first, or time_point::max() when none is armed.
TimerNative::Clock::time_point NextTimerDeadline();
// Fires every timer due now, earliest deadline first. A handler may stop, restart or destroy
// any timer, its own included.
void FireDueTimers();

}  // namespace x11

}  // namespace ui
