#pragma once

#include <memory>

#include "platform/ui/form.h"
#include "platform/ui/message.h"
#include "platform/ui/timer.h"
#include "show/pause_mark.h"

class TRunVandriscreen;
class TVandriscreen;

// Remaining mouse-move messages tolerated before a move counts as an exit request.
extern int MouseMoveCount;
constexpr int MouseMoveAllowance = 20;

// The window of the running screen saver: covers the screen, hides the cursor and ends the
// show on the configured exit conditions.
class TFullscreenForm : public ui::Form {
 public:
  TFullscreenForm();
  ~TFullscreenForm() override;

  void ApplicationEvents1Message(ui::Message& message, bool& handled);
  void MouseTimerTimer();
  void TryExit();
  static bool NoExitConditionSet();
  static int TotalMonitorWidth();
  // The show driver, from the first showing until the window closes.
  TRunVandriscreen* ShowDriver() const { return showDriver_.get(); }
  PauseMark& PausedMark() { return pauseMark_; }

 protected:
  void OnCreate() override { FormCreate(); }
  void OnShow() override { FormShow(); }
  void OnClose() override { FormClose(); }

 private:
  void FormCreate();
  void FormShow();
  void FormClose();
  void StopShow();
  // Where keys would not end the show, the steering keys step through it or hold a picture;
  // true when the key was one of them.
  bool SteerShow(int keyCode);

  ui::Timer MouseTimer;
  // The show's transition component belongs to the window; the driver goes before it.
  std::unique_ptr<TVandriscreen> vandriscreen_;
  std::unique_ptr<TRunVandriscreen> showDriver_;
  PauseMark pauseMark_;
};

// Start: tells the system a saver runs and, with cursor, hides it one step. Stop, or any call
// while running inside a host window: the reverse, showing the cursor one step.
void SetScreenSaverRunning(bool stop, bool cursor);
