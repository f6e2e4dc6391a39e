/*
 * Runs timers from a shared list: each Timer registers its schedule when made and takes it out
 * when destroyed. A waiting loop can sleep until NextTimerDeadline and then call FireDueTimers,
 * which runs the OnTimer handlers on the calling thread. The list is used without a lock here.
 */
#include "platform/ui/timer.h"

#include <algorithm>
#include <utility>

#include "platform/ui/x11/timer_native.h"
#include "platform/ui/x11/ui_state.h"

namespace ui {

namespace x11 {

namespace {

TimerNative* FindTimer(std::uint64_t serial) {
  for (TimerNative* timer : State().timers) {
    if (timer->serial == serial) return timer;
  }
  return nullptr;
}

}  // namespace

TimerNative::Clock::time_point NextTimerDeadline() {
  auto next = TimerNative::Clock::time_point::max();
  for (const TimerNative* timer : State().timers) {
    if (timer->Armed()) next = std::min(next, timer->deadline);
  }
  return next;
}

void FireDueTimers() {
  const auto now = TimerNative::Clock::now();
  // Serials are collected instead of pointers because a handler can change the timer list or free
  // a timer. Each new timer takes the next serial, so one made at an old address is not mistaken
  // for the old timer.
  std::vector<std::pair<TimerNative::Clock::time_point, std::uint64_t>> due;
  for (const TimerNative* timer : State().timers) {
    if (timer->Armed() && timer->deadline <= now) due.emplace_back(timer->deadline, timer->serial);
  }
  std::sort(due.begin(), due.end());
  for (const auto& [deadline, serial] : due) {
    // An earlier handler may have destroyed, stopped or restarted this timer.
    TimerNative* timer = FindTimer(serial);
    if (timer == nullptr || !timer->Armed() || timer->deadline > now) continue;
    // Restarted before the handler runs, so changes the handler makes to the timer stand. The
    // deadline counts from now: a 1000 ms timer that is 3500 ms late fires once and is due again
    // 1000 ms later.
    timer->Restart();
    // A copy: the handler may destroy the timer that owns the function.
    const std::function<void()> handler = timer->owner->OnTimer;
    if (!handler) continue;
    try {
      handler();
    } catch (...) {
      // A failing tick is dropped; the timer keeps running.
    }
  }
}

}  // namespace x11

Timer::Timer() : native_(std::make_unique<TimerNative>()) {
  x11::UiState& ui = x11::Ui();
  native_->owner = this;
  native_->serial = ui.nextSerial++;
  native_->Restart();
  ui.timers.push_back(native_.get());
}

Timer::~Timer() { std::erase(x11::State().timers, native_.get()); }

void Timer::SetInterval(unsigned milliseconds) {
  if (native_->interval == milliseconds) return;
  native_->interval = milliseconds;
  native_->Restart();
}

unsigned Timer::Interval() const { return native_->interval; }

void Timer::SetEnabled(bool enabled) {
  if (native_->enabled == enabled) return;
  native_->enabled = enabled;
  native_->Restart();
}

bool Timer::Enabled() const { return native_->enabled; }

}  // namespace ui
