#pragma once

#include "platform/ui/message.h"

// Asks the system to verify the screen-saver password for the window; true lets the show end.
bool VerifySaverPassword(ui::WindowHandle window);
