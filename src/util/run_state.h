#pragma once

// Process-wide run state: set once by start-up, read by settings, show and dialogs.

#include <cstdint>

#include "platform/ui/message.h"

extern std::int32_t RunMode;
extern ui::WindowHandle HostWindow;
extern ui::WindowHandle PreviousForeground;
extern std::uint8_t ContentKind;
// A show drawn into a window that a screen-saver host hands over (X conventions: --root,
// --window-id): HostedShow is set, and HostedShowWindow is that window, 0 when none was usable.
extern bool HostedShow;
extern ui::WindowHandle HostedShowWindow;
