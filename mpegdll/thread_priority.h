#pragma once

namespace mpegdll {

// Gives the calling thread the Windows thread priority number (-15 idle ... 15 time critical),
// or the nearest the system allows; a priority that cannot be had leaves the thread as it is.
void ApplyThreadPriority(int priority);

}  // namespace mpegdll
