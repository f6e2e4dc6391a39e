#pragma once

namespace os::posix {

// Readable from the first stop request on (and never drained), so a loop that polls it wakes
// at once and every later wait returns; -1 until CatchStopRequests has run.
int StopRequestFd();

}  // namespace os::posix
