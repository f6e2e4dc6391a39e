/*
 * Starts and stops the show driver of one window, halting its timers and display before destroying
 * it.
 */
#include "show/window_show.h"

#include "show/run_vandriscreen.h"
#include "transition/vandriscreen.h"

namespace {
constexpr int FirstEffect = 1;
}  // namespace

WindowShow::WindowShow() = default;

// Defined here, where the types held by the two unique_ptr members are complete.
WindowShow::~WindowShow() { Stop(); }

void WindowShow::Start(ui::Form& window, bool isPreview) {
  // A second Start without a Stop between keeps the running driver.
  if (driver_) return;
  driver_ = std::make_unique<TRunVandriscreen>(window, vandriscreen_, false, FirstEffect, false,
                                               isPreview);
}

void WindowShow::Stop() {
  if (!driver_) return;
  try {
    driver_->IntervalTimer.SetEnabled(false);
    driver_->LoadTimer.SetEnabled(false);
    if (driver_->Display) driver_->Display->Stop();
  } catch (...) {
    // The driver goes all the same.
  }
  driver_.reset();
}
