#pragma once

#include <functional>
#include <memory>

namespace ui {

struct TimerNative;

// Fires OnTimer on the window thread every Interval milliseconds while enabled. Enabling or
// changing the interval starts the period again.
class Timer {
 public:
  Timer();
  ~Timer();
  Timer(const Timer&) = delete;
  Timer& operator=(const Timer&) = delete;

  void SetInterval(unsigned milliseconds);
  unsigned Interval() const;
  void SetEnabled(bool enabled);
  bool Enabled() const;

  std::function<void()> OnTimer;

 private:
  std::unique_ptr<TimerNative> native_;
};

}  // namespace ui
