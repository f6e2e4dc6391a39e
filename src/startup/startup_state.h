/*
 * Declares the run-wide values that ParseCommandLine sets from the program's path and arguments.
 */
#pragma once

#include <cstdint>

#include "platform/ui/message.h"

extern std::int32_t RunMode;
extern ui::WindowHandle HostWindow;
extern ui::WindowHandle PreviousForeground;
extern std::uint8_t ContentKind;
