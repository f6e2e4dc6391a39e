/*
 * Runs one pass of the window thread's loop: it sleeps until there is something to do, then
 * empties the wake pipe, serves calls from other threads, dispatches X events, fires due timers
 * and paints. Painting comes last, so areas the earlier steps made invalid are drawn in the same
 * pass. Keys and mouse input go to the message hook before a form can see them. The queue of calls
 * is shared with other threads and is touched only under callMutex.
 */
#include "platform/ui/x11/event_loop.h"

#include <X11/Xutil.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>

#include "platform/os/posix/stop_requests.h"
#include "platform/ui/x11/form_native.h"
#include "platform/ui/x11/key_map.h"
#include "platform/ui/x11/timer_native.h"
#include "platform/ui/x11/ui_state.h"

namespace ui::x11 {

namespace {

// The pipe does not block, so the read after the last byte fails and ends the loop. It is emptied
// before the calls are served: a wake-up written later stays in the pipe and ends the next poll.
void DrainWakePipe() {
  char buffer[64];
  while (read(State().wakeRead, buffer, sizeof buffer) > 0) {
  }
}

bool TranslateInput(const XEvent& event, Message& message) {
  message.Window = event.xany.window;
  switch (event.type) {
    case KeyPress: {
      XKeyEvent key = event.xkey;
      // Index 0 takes the key's unshifted symbol, so A and Shift+A give the same key code.
      message.KeyCode = VirtualKeyFromKeySym(XLookupKeysym(&key, 0));
      message.Kind = KeyMessageKind(message.KeyCode, key.state);
      message.X = key.x;
      message.Y = key.y;
      return true;
    }
    case ButtonPress:
      switch (event.xbutton.button) {
        case Button1:
          message.Kind = MessageKind::LButtonDown;
          break;
        case Button2:
          message.Kind = MessageKind::MButtonDown;
          break;
        case Button3:
          message.Kind = MessageKind::RButtonDown;
          break;
        default:
          message.Kind = MessageKind::Other;  // wheel and extra buttons
          break;
      }
      message.X = event.xbutton.x;
      message.Y = event.xbutton.y;
      return true;
    case MotionNotify:
      message.Kind = MessageKind::MouseMove;
      message.X = event.xmotion.x;
      message.Y = event.xmotion.y;
      return true;
    default:
      return false;
  }
}

void Dispatch(const XEvent& event) {
  Message message;
  if (TranslateInput(event, message)) {
    // A copy: the hook may replace itself.
    const MessageHook hook = State().hook;
    bool handled = false;
    if (hook) {
      try {
        hook(message, handled);
      } catch (...) {
        // A failing handler drops nothing else.
      }
    }
    // Keys end with the hook; the mouse goes on to the form's graphic controls.
    if (handled || event.type == KeyPress) return;
  }
  DispatchToForms(event);
}

void DispatchEvents() {
  Display* d = LiveDisplay();
  while (d != nullptr && XPending(d) > 0) {
    XEvent event;
    XNextEvent(d, &event);
    Dispatch(event);
    d = LiveDisplay();
  }
}

// Rounded up: 0.4 ms left gives 1, where 0 would make the loop spin until the deadline. A passed
// deadline gives 0, no timer gives -1.
int MillisecondsUntil(TimerNative::Clock::time_point deadline) {
  if (deadline == TimerNative::Clock::time_point::max()) return -1;
  const auto left =
      std::chrono::ceil<std::chrono::milliseconds>(deadline - TimerNative::Clock::now());
  return static_cast<int>(std::clamp<long long>(left.count(), 0, 1 << 30));
}

bool WorkPending() {
  UiState& ui = State();
  {
    std::lock_guard lock(ui.callMutex);
    if (!ui.calls.empty()) return true;
  }
  for (const FormNative* form : ui.forms) {
    if (!form->dirty.IsEmpty()) return true;
  }
  Display* d = ui.connection.display;
  // XPending also counts events Xlib has already read into its queue, which a poll on the socket
  // would not notice.
  return d != nullptr && XPending(d) > 0;
}

void Wait(int timeoutMs) {
  // Idle once the server has shown what was painted, so what a window shows is settled.
  FinishPuts(State().connection);
  if (timeoutMs == 0 || WorkPending()) return;
  const int timerMs = MillisecondsUntil(NextTimerDeadline());
  int waitMs = timeoutMs;
  // A negative wait has no limit: -1 with a timer due in 40 ms becomes 40, and so does 100.
  if (timerMs >= 0) waitMs = waitMs < 0 ? timerMs : std::min(waitMs, timerMs);
  pollfd fds[3] = {{State().wakeRead, POLLIN, 0},
                   {os::posix::StopRequestFd(), POLLIN, 0},
                   {-1, POLLIN, 0}};
  const Connection& c = State().connection;
  // While this stays -1, poll skips the entry.
  if (c.display != nullptr && !c.lost) fds[2].fd = ConnectionNumber(c.display);
  poll(fds, 3, waitMs);
}

}  // namespace

void ServeCalls() {
  UiState& ui = State();
  for (;;) {
    PendingCall* call = nullptr;
    {
      std::lock_guard lock(ui.callMutex);
      if (ui.calls.empty()) return;
      call = ui.calls.front();
      ui.calls.pop_front();
    }
    try {
      (*call->fn)();
    } catch (...) {
      // The caller only waits for the call to have run.
    }
    {
      std::lock_guard lock(ui.callMutex);
      // Once this is set and the lock released, the caller may return and its call leaves the
      // stack, so the call is not touched again.
      call->done = true;
    }
    ui.callDone.notify_all();
  }
}

void WaitAndDispatch(int timeoutMs) {
  Wait(timeoutMs);
  DrainWakePipe();
  ServeCalls();
  DispatchEvents();
  FireDueTimers();
  PaintInvalidForms();
}

}  // namespace ui::x11
