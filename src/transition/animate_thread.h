#pragma once

#include "platform/ui/thread.h"

class TCustomVandriscreen;

// Times the frames of one transition: hands each frame advance to the window thread and sleeps
// what is left of the control's Delay.
class TAnimateThread : public ui::Thread {
 public:
  explicit TAnimateThread(TCustomVandriscreen& control);
  ~TAnimateThread() override;

 protected:
  void Execute() override;

 private:
  TCustomVandriscreen& control_;
};
