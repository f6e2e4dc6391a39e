/*
 * Defines the run-state globals with the values they hold until start-up.
 */
#include "util/run_state.h"

std::int32_t RunMode = 1;
ui::WindowHandle HostWindow = 0;
ui::WindowHandle PreviousForeground = 0;
std::uint8_t ContentKind = 0;
bool HostedShow = false;
ui::WindowHandle HostedShowWindow = 0;
