#pragma once

#include <memory>

#include "platform/ui/form.h"

class TRunVandriscreen;
class TVandriscreen;

// The picture show of a window that only shows it (the preview, a window handed over by a
// screen-saver host): the show driver, and the transition component that the driver makes and
// the window keeps. A member of the window, so the component goes with the window.
class WindowShow {
 public:
  WindowShow();
  ~WindowShow();
  WindowShow(const WindowShow&) = delete;
  WindowShow& operator=(const WindowShow&) = delete;

  // Makes the driver for the window: the first picture comes 100 ms later.
  void Start(ui::Form& window, bool isPreview);
  // No further picture starts, a running transition ends at its current frame, and the driver
  // goes; failures are swallowed, as a window closes regardless.
  void Stop();
  TRunVandriscreen* Driver() const { return driver_.get(); }
  TVandriscreen* Display() const { return vandriscreen_.get(); }

 private:
  // Declared first, so the driver goes before the component it uses.
  std::unique_ptr<TVandriscreen> vandriscreen_;
  std::unique_ptr<TRunVandriscreen> driver_;
};
