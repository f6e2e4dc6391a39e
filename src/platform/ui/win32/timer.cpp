/*
 * Runs timers on the system timers of one shared utility window. Each timer registers under its
 * own id, and FireTimer finds it by that id and calls its handler.
 */
#include "platform/ui/timer.h"

#include <map>

#include "platform/ui/win32/window_thread.h"

namespace ui {

struct TimerNative {
  Timer* Owner = nullptr;
  UINT_PTR Id = 0;
  unsigned Interval = 1000;
  bool Enabled = true;

  // Kills the system timer and starts it again with the current settings.
  void Restart() {
    HWND window = win32::UtilityWindow();
    KillTimer(window, Id);
    // A disabled timer or an interval of 0 stays stopped.
    if (Enabled && Interval > 0) SetTimer(window, Id, Interval, nullptr);
  }
};

namespace {

std::map<UINT_PTR, TimerNative*>& Timers() {
  static std::map<UINT_PTR, TimerNative*> timers;
  return timers;
}

}  // namespace

namespace win32 {

void FireTimer(UINT_PTR id) {
  // A tick already queued can arrive after its timer was destroyed; it finds no entry and is
  // dropped.
  auto found = Timers().find(id);
  if (found == Timers().end() || !found->second->Owner->OnTimer) return;
  // A copy: the handler may free its own timer.
  std::function<void()> handler = found->second->Owner->OnTimer;
  handler();
}

}  // namespace win32

Timer::Timer() : native_(std::make_unique<TimerNative>()) {
  static UINT_PTR nextId = 1;
  native_->Owner = this;
  // Ids count up and are not handed out again, so a late tick cannot reach a newer timer.
  native_->Id = nextId++;
  Timers()[native_->Id] = native_.get();
  native_->Restart();
}

Timer::~Timer() {
  KillTimer(win32::UtilityWindow(), native_->Id);
  Timers().erase(native_->Id);
}

void Timer::SetInterval(unsigned milliseconds) {
  // Setting the same interval again does not restart the period under way.
  if (native_->Interval == milliseconds) return;
  native_->Interval = milliseconds;
  native_->Restart();
}

unsigned Timer::Interval() const { return native_->Interval; }

void Timer::SetEnabled(bool enabled) {
  if (native_->Enabled == enabled) return;
  native_->Enabled = enabled;
  native_->Restart();
}

bool Timer::Enabled() const { return native_->Enabled; }

}  // namespace ui
