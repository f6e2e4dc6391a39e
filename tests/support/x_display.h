#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/raster/bitmap24.h"
#include "platform/ui/message.h"

// True when a display can be reached (DISPLAY set and the application connected).
bool DisplayAvailable();

enum class DisplayLayout { OneMonitor, TwoMonitors };
// Marks a test suite as needing a display. A test process that runs one of its tests without
// DISPLAY starts a private X server first (with two monitors side by side when all its display
// tests ask for them, as a test run by ctest alone does), so these suites run under plain
// ctest; their tests fail, never skip, when no display is there.
bool NeedsDisplay(const char* suite, DisplayLayout layout = DisplayLayout::OneMonitor);
#define DISPLAY_SUITE(suite, ...) \
  [[maybe_unused]] const bool suite##NeedsDisplay = NeedsDisplay(#suite, ##__VA_ARGS__)

// Serves the application's loop until done() holds or timeoutMs passed; returns done().
bool PumpUntil(const std::function<bool()>& done, int timeoutMs = 2000);

// What the X server shows in a window, read over a connection of its own, as 0x00BBGGRR
// colours row after row; empty when the window cannot be read.
std::vector<raster::Color> ReadWindowColors(ui::WindowHandle window, int width, int height);

struct _XDisplay;

// A window of another client, as a preview host or a screen-saver daemon hands us one; it has
// a connection of its own and is mapped at (x, y).
class ForeignWindow {
 public:
  ForeignWindow(int x, int y, int width, int height);
  ~ForeignWindow();
  ForeignWindow(const ForeignWindow&) = delete;
  ForeignWindow& operator=(const ForeignWindow&) = delete;

  ui::WindowHandle Id() const { return window_; }
  void Resize(int width, int height);
  // Raises the window and takes the input focus, as an application that pops up would.
  void TakeFocus();
  // True when this client could grab the keyboard (nobody else holds it); lets it go again.
  bool CanGrabKeyboard();
  // Takes the keyboard and keeps it, as an open menu does; true when it got it.
  bool GrabKeyboard();
  void UngrabKeyboard();
  void Destroy();

 private:
  _XDisplay* display_;
  ui::WindowHandle window_ = 0;
};
