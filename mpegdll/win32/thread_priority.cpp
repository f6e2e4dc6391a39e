/*
 * Limits the requested priority to the range from idle (-15) to time critical (15) and applies it
 * to the calling thread.
 */
#include <windows.h>

#include "mpegdll/thread_priority.h"

namespace mpegdll {

void ApplyThreadPriority(int priority) {
  if (priority < THREAD_PRIORITY_IDLE) priority = THREAD_PRIORITY_IDLE;
  if (priority > THREAD_PRIORITY_TIME_CRITICAL) priority = THREAD_PRIORITY_TIME_CRITICAL;
  SetThreadPriority(GetCurrentThread(), priority);
}

}  // namespace mpegdll
