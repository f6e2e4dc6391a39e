#pragma once

#include <cstdint>

#include "platform/ui/message.h"

// Asks the system to verify the screen-saver password for the window; true lets the show end.
// Whatever goes wrong on the way lets the show end too: a user is never locked out.
bool VerifySaverPassword(ui::WindowHandle window);

// Runs the system's password change for HostWindow. The answer of the system, or -1 when its
// library or the export is missing.
std::int32_t ChangeSaverPassword();
