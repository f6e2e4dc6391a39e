#pragma once

// Process-wide run state: set once by start-up, read by settings, show and dialogs.

#include <cstdint>

#include "platform/ui/message.h"

extern std::int32_t RunMode;
extern ui::WindowHandle HostWindow;
extern ui::WindowHandle PreviousForeground;
extern std::uint8_t ContentKind;
