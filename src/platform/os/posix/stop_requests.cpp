#include "platform/os/posix/stop_requests.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

#include "platform/os/system.h"

namespace os {

namespace {

std::atomic<bool> Requested{false};
int WakeRead = -1;
int WakeWrite = -1;

// Only what is safe inside a signal handler: an atomic flag and a write to a pipe.
void OnStopSignal(int) {
  const int savedErrno = errno;
  Requested = true;
  const char byte = 1;
  [[maybe_unused]] const ssize_t written = ::write(WakeWrite, &byte, 1);
  errno = savedErrno;
}

}  // namespace

void CatchStopRequests() {
  if (WakeRead >= 0) return;
  int fds[2];
  if (::pipe2(fds, O_NONBLOCK | O_CLOEXEC) != 0) return;
  WakeRead = fds[0];
  WakeWrite = fds[1];
  struct sigaction action {};
  action.sa_handler = OnStopSignal;
  sigemptyset(&action.sa_mask);
  // The handler runs once; a second request takes the default way and ends the process.
  action.sa_flags = SA_RESETHAND | SA_RESTART;
  for (int signal : {SIGTERM, SIGHUP, SIGINT}) {
    // A signal ignored by whoever started us (nohup, a background job) stays ignored.
    struct sigaction previous {};
    if (::sigaction(signal, nullptr, &previous) == 0 && previous.sa_handler == SIG_IGN) continue;
    ::sigaction(signal, &action, nullptr);
  }
}

bool StopRequested() { return Requested; }

namespace posix {

int StopRequestFd() { return WakeRead; }

}  // namespace posix

}  // namespace os
