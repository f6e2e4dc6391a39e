#include "transition/animate_thread.h"

#include <cstdint>

#include "platform/os/system.h"
#include "transition/vandriscreen.h"

TAnimateThread::TAnimateThread(TCustomVandriscreen& control) : control_(control) {}

TAnimateThread::~TAnimateThread() { TerminateAndWait(); }

void TAnimateThread::Execute() {
  while (!Terminated() && !control_.manual_ && !control_.stopping_) {
    try {
      const std::uint32_t start = os::TickCount();
      bool ended = false;
      Synchronize([this, &ended] { ended = control_.AdvanceFrame(); });
      // Unsigned, so a wrap of the tick count still gives the right difference.
      const std::uint32_t elapsed = os::TickCount() - start;
      const std::uint32_t delay = control_.delay_;
      if (ended) {
        Terminate();
      } else if (elapsed < delay) {
        Sleep(delay - elapsed);
      }
    } catch (...) {
      // One failed pass does not end the transition.
    }
  }
}
