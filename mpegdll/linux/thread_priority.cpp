#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "mpegdll/thread_priority.h"

namespace mpegdll {

namespace {

// Windows thread priority numbers as nice values of the thread.
int NiceValue(int priority) {
  if (priority <= -15) return 19;
  if (priority <= -2) return 10;
  if (priority == -1) return 5;
  if (priority == 0) return 0;
  if (priority == 1) return -5;
  if (priority < 15) return -10;
  return -20;
}

}  // namespace

// Linux keeps a nice value per thread. Raising it needs a privilege most users lack; then the
// thread keeps the priority it has.
void ApplyThreadPriority(int priority) {
  ::setpriority(PRIO_PROCESS, static_cast<id_t>(::syscall(SYS_gettid)), NiceValue(priority));
}

}  // namespace mpegdll
