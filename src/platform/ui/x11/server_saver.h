#pragma once

#include "platform/ui/x11/connection.h"

namespace ui::x11 {

// The X server's own screen saver and its monitor power saving (DPMS): held off while our
// show runs, so neither blanks nor powers down the screen under it, and given back after.
// Suspending twice or resuming what was never suspended does nothing.
void SuspendServerSaver(Connection& c);
void ResumeServerSaver(Connection& c);

}  // namespace ui::x11
