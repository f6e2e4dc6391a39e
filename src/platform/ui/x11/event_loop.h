#pragma once

namespace ui::x11 {

// Waits until an X event, a wake-up or the next timer arrives, at most timeoutMs (negative:
// no limit), then dispatches everything pending: calls from other threads, X events, due
// timers and paints.
void WaitAndDispatch(int timeoutMs);

// Runs the calls other threads wait on, one at a time, so a call that pumps messages itself
// serves the rest.
void ServeCalls();

}  // namespace ui::x11
